// Feeds arbitrary bytes, cut into arbitrary chunks, to the MJPEG frame cutter under a small size
// cap, and checks every picture it gives against a plain reading of the whole stream, which walks
// it by index: between pictures, header lines (a delimiter line beginning with "--", a
// Content-Length and the blank line after it, which begins a part of that length) and start
// markers; inside a picture, from marker to marker, skipping each segment by its length. A part of
// announced length is one picture from its first byte to its end marker, line ends after it, or it
// is broken; broken parts and parts past the cap are left at the next delimiter line. However the
// chunks fall, the cutter gives the newest picture each chunk completes, and counts the same.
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
    int broken = 0;
};

// How a walk through a picture ended.
enum class Walk {
    // At its end marker.
    Ended,
    // At another start marker, which begins a picture two bytes before `next`.
    Restarted,
    // At a segment length below 2.
    BadLength,
    // At `end`, the picture unfinished.
    RanOut,
};

struct WalkEnd
{
    Walk how;
    // The first byte after what the walk took.
    qsizetype next;
};

// The pictures of the whole stream, read as the cutter's contract says.
class PlainReading
{
public:
    PlainReading(QByteArrayView stream, qsizetype cap)
        : m_stream(stream)
        , m_cap(cap)
    { }

    Pictures read()
    {
        qsizetype index = 0;
        while (index >= 0 && index < m_stream.size()) {
            index = between(index);
        }
        return m_pictures;
    }

private:
    unsigned char at(qsizetype index) const { return static_cast<unsigned char>(m_stream.at(index)); }
    qsizetype size() const { return m_stream.size(); }

    // From the byte after a start marker, up to `end`.
    WalkEnd walk(qsizetype position, qsizetype end) const
    {
        while (true) {
            while (position < end && at(position) != 0xFF) {
                ++position;
            }
            qsizetype code = position + 1;
            while (code < end && at(code) == 0xFF) {
                ++code;
            }
            if (code >= end) {
                return { Walk::RanOut, end };
            }
            if (at(code) == 0xD8) {
                return { Walk::Restarted, code + 1 };
            }
            if (at(code) == 0xD9) {
                return { Walk::Ended, code + 1 };
            }
            if (at(code) <= 0x01 || (at(code) >= 0xD0 && at(code) <= 0xD7)) {
                position = code + 1;
                continue;
            }
            if (code + 2 >= end) {
                return { Walk::RanOut, end };
            }
            const int length = (at(code + 1) << 8) | at(code + 2);
            if (length < 2) {
                return { Walk::BadLength, code + 3 };
            }
            position = code + 1 + length;
            if (position > end) {
                return { Walk::RanOut, end };
            }
        }
    }

    // A picture of the bytes from `start` to before `next`, as the cutter counts it.
    void picture(qsizetype start, qsizetype next, bool ended)
    {
        if (next - start > m_cap) {
            ++m_pictures.oversized;
        } else if (ended) {
            m_pictures.completed.append(m_stream.sliced(start, next - start).toByteArray());
        }
    }

    // Bytes between pictures from `index` on; gives where reading goes on, -1 at the stream's end.
    qsizetype between(qsizetype index)
    {
        static const QRegularExpression contentLength(QStringLiteral("\\Acontent-length[ \\t]*:[ \\t]*([0-9]+)[ \\t]*\\z"),
            QRegularExpression::CaseInsensitiveOption);
        constexpr qint64 largestLength = 1'000'000'000'000'000;
        const qsizetype betweenFrom = index;
        qsizetype lineStart = index;
        qint64 announced = -1;
        for (; index < size(); ++index) {
            if (index - 1 >= betweenFrom && at(index - 1) == 0xFF && at(index) == 0xD8) {
                return unannounced(index - 1);
            }
            if (at(index) != '\n') {
                continue;
            }
            if (index - lineStart <= MjpegFrameCutter::maximumHeaderLineBytes) {
                QByteArrayView line = m_stream.sliced(lineStart, index - lineStart);
                if (line.endsWith('\r')) {
                    line.chop(1);
                }
                if (line.isEmpty() && announced >= 0) {
                    if (announced > m_cap && !m_delimiter.isEmpty()) {
                        ++m_pictures.oversized;
                        return toDelimiter(index + 1);
                    }
                    if (announced > m_cap) {
                        // Read on as if it announced nothing.
                        return index + 1;
                    }
                    if (announced > 0) {
                        return part(index + 1, qsizetype(announced));
                    }
                    announced = -1;
                } else if (line.startsWith("--")) {
                    m_delimiter = trimmed(line).toByteArray();
                } else {
                    const QRegularExpressionMatch match = contentLength.match(QString::fromLatin1(line));
                    if (match.hasMatch()) {
                        bool parsed = false;
                        const qint64 value = match.capturedView(1).toLongLong(&parsed);
                        announced = parsed ? std::min(value, largestLength) : largestLength;
                    }
                }
            }
            lineStart = index + 1;
        }
        return -1;
    }

    static QByteArrayView trimmed(QByteArrayView line)
    {
        while (!line.isEmpty() && (line.back() == ' ' || line.back() == '\t')) {
            line.chop(1);
        }
        return line;
    }

    // A picture whose start marker stands at `start`, with no length announced.
    qsizetype unannounced(qsizetype start)
    {
        while (true) {
            const WalkEnd end = walk(start + 2, size());
            switch (end.how) {
            case Walk::Ended:
                picture(start, end.next, true);
                return end.next;
            case Walk::Restarted:
                // The unfinished picture holds the new start marker's prefix and any fill bytes.
                picture(start, end.next - 1, false);
                start = end.next - 2;
                continue;
            case Walk::BadLength:
                picture(start, end.next, false);
                return end.next;
            case Walk::RanOut:
                picture(start, size(), false);
                return -1;
            }
        }
    }

    // A part of `length` bytes, within the cap, from `body` on.
    qsizetype part(qsizetype body, qsizetype length)
    {
        const qsizetype end = body + length;
        const qsizetype bound = std::min(end, size());
        const bool whole = end <= size();
        const qsizetype after = whole ? end : -1;
        if (body >= bound || at(body) != 0xFF || body + 1 >= bound || at(body + 1) != 0xD8) {
            return after;
        }
        const WalkEnd walked = walk(body + 2, bound);
        switch (walked.how) {
        case Walk::Ended: {
            qsizetype position = walked.next;
            while (position < bound
                && (at(position) == '\r' || at(position) == '\n' || at(position) == ' ' || at(position) == '\t')) {
                ++position;
            }
            if (position < bound) {
                return broken(position);
            }
            if (whole) {
                m_pictures.completed.append(m_stream.sliced(body, walked.next - body).toByteArray());
            }
            return after;
        }
        case Walk::Restarted:
        case Walk::BadLength:
            return broken(walked.next);
        case Walk::RanOut:
            return whole ? broken(end) : -1;
        }
        return -1;
    }

    qsizetype broken(qsizetype from)
    {
        ++m_pictures.broken;
        return toDelimiter(from);
    }

    // Past the next delimiter line that begins at or after `from`; without a delimiter, `from`.
    qsizetype toDelimiter(qsizetype from)
    {
        if (m_delimiter.isEmpty()) {
            return from;
        }
        qsizetype lineStart = from > 0 && at(from - 1) == '\n' ? from : -1;
        for (qsizetype index = from; index < size(); ++index) {
            if (at(index) != '\n') {
                continue;
            }
            if (lineStart >= 0 && index - lineStart <= MjpegFrameCutter::maximumHeaderLineBytes) {
                QByteArrayView line = m_stream.sliced(lineStart, index - lineStart);
                if (line.endsWith('\r')) {
                    line.chop(1);
                }
                line = trimmed(line);
                if (line == m_delimiter || line == QByteArray(m_delimiter + "--")) {
                    return index + 1;
                }
            }
            lineStart = index + 1;
        }
        return -1;
    }

    QByteArrayView m_stream;
    qsizetype m_cap;
    QByteArray m_delimiter;
    Pictures m_pictures;
};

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
    const Pictures expected = PlainReading(stream, cap).read();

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
    require(cutter.brokenFrames() == expected.broken);
    return 0;
}

} // namespace mjpegFrameCutterFuzz

#ifndef STELVANE_FUZZ_BODIES_ONLY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return mjpegFrameCutterFuzz::run(data, size);
}
#endif
