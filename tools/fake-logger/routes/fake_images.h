#pragma once

#include <QByteArray>

// Small real JPEG pictures that the fake logger serves as its photos.
namespace FakeImages {

QByteArray photo(int number);
QByteArray capturedPhoto();
// Not a real video: the client takes a stored file's bytes as they come.
QByteArray video();

} // namespace FakeImages
