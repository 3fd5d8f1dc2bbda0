#pragma once

#include <QByteArray>

// `data` as a server compresses a body: in gzip, in zlib's wrapper (what "deflate" names), or as
// raw deflate, which some servers send under that name.
enum class Compression { Gzip, Zlib, RawDeflate };
QByteArray compressed(const QByteArray &data, Compression compression);
