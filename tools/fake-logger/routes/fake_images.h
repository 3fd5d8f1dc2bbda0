#pragma once

#include <QByteArray>

// Small real JPEG pictures and a short real video that the fake logger serves as its photos and videos.
namespace FakeImages {

QByteArray photo(int number);
QByteArray capturedPhoto();
// A second of a 64 x 48 test pattern in WebM (VP8), whatever name the logger gives it.
QByteArray video();

} // namespace FakeImages
