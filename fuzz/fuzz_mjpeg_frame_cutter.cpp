// Feeds arbitrary bytes, cut into arbitrary chunks, to the MJPEG frame cutter under a small size
// cap, and checks every picture it gives against a plain reading of the whole stream: a picture
// runs from a start marker to the next end marker, within the cap, markers included. However the
// chunks fall, the cutter gives the newest picture each chunk completes, and counts the same.
//
// Input: two bytes of cap (0 to 4095), one byte that seeds the chunk lengths, then the stream.

#include "helpers/mjpeg_frame_cutter.h"

#include <QByteArray>
#include <QList>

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
    Pictures pictures;
    qsizetype start = -1;
    for (qsizetype index = 1; index < stream.size(); ++index) {
        const bool afterMarker = stream.at(index - 1) == char(0xFF);
        if (afterMarker && stream.at(index) == char(0xD8)) {
            start = index - 1;
            continue;
        }
        if (start < 0) {
            continue;
        }
        if (index - start + 1 > cap) {
            ++pictures.oversized;
            start = -1;
        } else if (afterMarker && stream.at(index) == char(0xD9)) {
            pictures.completed.append(stream.sliced(start, index - start + 1).toByteArray());
            start = -1;
        }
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
