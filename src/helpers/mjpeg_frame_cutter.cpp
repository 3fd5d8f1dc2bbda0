#include "helpers/mjpeg_frame_cutter.h"

namespace {

constexpr char marker = char(0xFF);
constexpr char startOfImage = char(0xD8);
constexpr char endOfImage = char(0xD9);

} // namespace

MjpegFrameCutter::MjpegFrameCutter(qsizetype maximumFrameBytes)
    : m_maximumFrameBytes(maximumFrameBytes)
{ }

void MjpegFrameCutter::reset()
{
    m_carry.clear();
    m_hasPrevious = false;
}

QByteArray MjpegFrameCutter::feed(QByteArrayView chunk)
{
    QByteArray newest;
    const qsizetype size = chunk.size();
    const char *bytes = chunk.data();
    // Bytes of the picture being gathered that are still to be copied, from `copyFrom` on: they are
    // appended in runs, not one by one.
    qsizetype copyFrom = m_carry.isEmpty() ? -1 : 0;
    for (qsizetype index = 0; index < size; ++index) {
        const char byte = bytes[index];
        const bool afterMarker = index > 0 ? bytes[index - 1] == marker : (m_hasPrevious && m_previous == marker);
        if (afterMarker && byte == startOfImage) {
            m_carry = QByteArray("\xFF\xD8", 2);
            copyFrom = index + 1;
            continue;
        }
        if (copyFrom < 0) {
            continue;
        }
        // The picture with this byte, its end marker included, must stay within the cap.
        if (m_carry.size() + (index + 1 - copyFrom) > m_maximumFrameBytes) {
            ++m_oversizedFrames;
            m_carry.clear();
            copyFrom = -1;
            continue;
        }
        if (afterMarker && byte == endOfImage) {
            m_carry.append(bytes + copyFrom, index + 1 - copyFrom);
            newest = std::move(m_carry);
            m_carry = QByteArray();
            ++m_completedFrames;
            copyFrom = -1;
        }
    }
    if (copyFrom >= 0) {
        m_carry.append(bytes + copyFrom, size - copyFrom);
    }
    if (size > 0) {
        m_previous = bytes[size - 1];
        m_hasPrevious = true;
    }
    return newest;
}
