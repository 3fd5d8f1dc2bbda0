/*
 * Compresses a byte array in one deflate call at zlib's highest level, picking the wrapper through
 * the window bits, and gives an empty array when zlib cannot start or finish.
 */
#include "compressed.h"

#include <zlib.h>

QByteArray compressed(const QByteArray &data, Compression compression)
{
    // MAX_WBITS plus 16 asks zlib for a gzip wrapper, MAX_WBITS alone for zlib's own, and the
    // negative value for raw deflate with no wrapper.
    const int windowBits = compression == Compression::Gzip ? MAX_WBITS + 16
        : compression == Compression::Zlib                  ? MAX_WBITS
                                                            : -MAX_WBITS;
    z_stream stream {};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return {};
    }
    // Sized to deflateBound's worst case plus slack, so the single Z_FINISH call can end the
    // stream.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))) + 64, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return result == Z_STREAM_END ? out : QByteArray();
}
