// Feeds arbitrary bytes, cut into arbitrary chunks, to the MJPEG frame cutter under a small size
// cap, and checks every picture it gives against a plain reading of the whole stream, which walks
// it by index: between pictures, header lines (a Content-Length and the blank line after it take
// that many bytes as one part, a picture when it begins with a start marker) and start markers;
// inside a picture, from marker to marker, skipping each segment by its length. However the chunks
// fall, the cutter gives the newest picture each chunk completes, and counts the same.
//
// Input: two bytes of cap (0 to 4095), one byte that seeds the chunk lengths, then the stream.

#include "helpers/mjpeg_frame_cutter.h"

#include <QByteArray>
#include <QList>
#include <QRegularExpression>

#include <cstdint>
#include <cstdlib>

namespace mjpegFrameCutterFuzz {

struct Pictures
{
    QList<QByteArray> completed;
    int oversized = 0;
};

// The pictures of the whole stream, read as the cutter's contract says.
Pictures plainReading(QByteArrayView stream, qsizetype cap)
{
    static const QRegularExpression contentLength(
        QStringLiteral("\\Acontent-length[ \\t]*:[ \\t]*([0-9]+)[ \\t]*\\z"), QRegularExpression::CaseInsensitiveOption);
    constexpr qint64 largestLength = 1'000'000'000'000'000;
    const qsizetype size = stream.size();
    const auto at = [&](qsizetype index) { return static_cast<unsigned char>(stream.at(index)); };
    Pictures pictures;
    // Where a picture that ends at `last` goes, by its size.
    const auto picture = [&](qsizetype start, qsizetype last, bool ended) {
        const qsizetype length = last - start + 1;
        if (length > cap) {
            ++pictures.oversized;
        } else if (ended) {
            pictures.completed.append(stream.sliced(start, length).toByteArray());
        }
    };

    qsizetype index = 0;
    // Where the bytes between pictures, and the current header line, began.
    qsizetype betweenFrom = 0;
    qsizetype lineStart = 0;
    qint64 announced = -1;
    while (index < size) {
        if (index - 1 >= betweenFrom && at(index - 1) == 0xFF && at(index) == 0xD8) {
            // A picture, from marker to marker.
            qsizetype start = index - 1;
            qsizetype position = index + 1;
            qsizetype next = -1;
            while (next < 0) {
                while (position < size && at(position) != 0xFF) {
                    ++position;
                }
                qsizetype code = position + 1;
                while (code < size && at(code) == 0xFF) {
                    ++code;
                }
                if (code >= size) {
                    picture(start, size - 1, false);
                    return pictures;
                }
                if (at(code) == 0xD8) {
                    picture(start, code - 1, false);
                    start = code - 1;
                    position = code + 1;
                } else if (at(code) == 0xD9) {
                    picture(start, code, true);
                    next = code + 1;
                } else if (at(code) <= 0x01 || (at(code) >= 0xD0 && at(code) <= 0xD7)) {
                    position = code + 1;
                } else if (code + 2 >= size) {
                    picture(start, size - 1, false);
                    return pictures;
                } else if (const int length = (at(code + 1) << 8) | at(code + 2); length < 2) {
                    picture(start, code + 2, false);
                    next = code + 3;
                } else {
                    position = code + 1 + length;
                    if (position > size) {
                        picture(start, size - 1, false);
                        return pictures;
                    }
                }
            }
            index = betweenFrom = lineStart = next;
            announced = -1;
            continue;
        }
        if (at(index) == '\n') {
            if (index - lineStart <= MjpegFrameCutter::maximumHeaderLineBytes) {
                QByteArrayView line = stream.sliced(lineStart, index - lineStart);
                if (line.endsWith('\r')) {
                    line.chop(1);
                }
                if (line.isEmpty() && announced >= 0) {
                    const qsizetype body = index + 1;
                    if (announced > cap) {
                        ++pictures.oversized;
                    }
                    if (announced > size - body) {
                        return pictures;
                    }
                    const QByteArrayView part = stream.sliced(body, qsizetype(announced));
                    if (announced <= cap && part.startsWith("\xFF\xD8")) {
                        pictures.completed.append(part.toByteArray());
                    }
                    index = betweenFrom = lineStart = body + qsizetype(announced);
                    announced = -1;
                    continue;
                }
                const QRegularExpressionMatch match = contentLength.match(QString::fromLatin1(line));
                if (match.hasMatch()) {
                    bool parsed = false;
                    const qint64 value = match.capturedView(1).toLongLong(&parsed);
                    announced = parsed ? std::min(value, largestLength) : largestLength;
                }
            }
            lineStart = index + 1;
        }
        ++index;
    }
    return pictures;
}

void require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

int run(const std::uint8_t *data, std::size_t size)
{
    if (size < 3) {
        return 0;
    }
    const qsizetype cap = (data[0] | (data[1] << 8)) & 0x0FFF;
    std::uint32_t seed = data[2];
    const QByteArrayView stream(reinterpret_cast<const char *>(data + 3), static_cast<qsizetype>(size - 3));
    const Pictures expected = plainReading(stream, cap);

    MjpegFrameCutter cutter(cap);
    qsizetype offset = 0;
    while (offset < stream.size()) {
        // Chunks of 1 to 64 bytes, as a network read may give them.
        seed = seed * 1103515245u + 12345u;
        const qsizetype length = std::min<qsizetype>(1 + (seed >> 16) % 64, stream.size() - offset);
        const int before = cutter.completedFrames();
        const QByteArray picture = cutter.feed(stream.sliced(offset, length));
        offset += length;
        const int after = cutter.completedFrames();
        require(after >= before && after <= expected.completed.size());
        if (after == before) {
            require(picture.isEmpty());
        } else {
            require(picture == expected.completed.at(after - 1));
            require(picture.size() <= cap);
        }
    }
    require(cutter.completedFrames() == expected.completed.size());
    require(cutter.oversizedFrames() == expected.oversized);
    return 0;
}

} // namespace mjpegFrameCutterFuzz

#ifndef STELVANE_FUZZ_BODIES_ONLY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return mjpegFrameCutterFuzz::run(data, size);
}
#endif
