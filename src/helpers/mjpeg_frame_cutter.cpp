#include "helpers/mjpeg_frame_cutter.h"

#include <cstring>

namespace {

constexpr char markerPrefix = char(0xFF);
constexpr char startOfImage = char(0xD8);
constexpr char endOfImage = char(0xD9);

// An announced length past any cap counts as this much: the part is skipped all the same.
constexpr qsizetype largestAnnouncedLength = 1'000'000'000'000'000;

bool isBlank(char byte)
{
    return byte == ' ' || byte == '\t';
}

// The markers that stand alone, without a length: restart markers and TEM. FF 00 in entropy-coded
// data is a stuffed FF byte, not a marker.
bool isStandalone(unsigned char code)
{
    return code == 0x00 || code == 0x01 || (code >= 0xD0 && code <= 0xD7);
}

// The value of a "Content-Length: n" header line (the name in any case), or -1 for any other line.
qsizetype contentLength(QByteArrayView line)
{
    static constexpr QByteArrayView name("content-length");
    if (line.size() < name.size() || line.first(name.size()).compare(name, Qt::CaseInsensitive) != 0) {
        return -1;
    }
    qsizetype position = name.size();
    while (position < line.size() && isBlank(line.at(position))) {
        ++position;
    }
    if (position == line.size() || line.at(position) != ':') {
        return -1;
    }
    ++position;
    while (position < line.size() && isBlank(line.at(position))) {
        ++position;
    }
    qsizetype value = 0;
    const qsizetype digitsFrom = position;
    for (; position < line.size() && line.at(position) >= '0' && line.at(position) <= '9'; ++position) {
        const int digit = line.at(position) - '0';
        value = value > (largestAnnouncedLength - digit) / 10 ? largestAnnouncedLength : value * 10 + digit;
    }
    if (position == digitsFrom) {
        return -1;
    }
    while (position < line.size() && isBlank(line.at(position))) {
        ++position;
    }
    return position == line.size() ? value : -1;
}

} // namespace

MjpegFrameCutter::MjpegFrameCutter(qsizetype maximumFrameBytes)
    : m_maximumFrameBytes(maximumFrameBytes)
{ }

void MjpegFrameCutter::reset()
{
    toBetween();
}

void MjpegFrameCutter::toBetween()
{
    m_state = State::Between;
    m_carry.clear();
    m_copyFrom = -1;
    m_pictureBytes = 0;
    m_dropping = false;
    m_afterMarkerPrefix = false;
    m_remaining = 0;
    m_line.clear();
    m_lineTooLong = false;
    m_announcedLength = -1;
}

void MjpegFrameCutter::countPictureBytes(qsizetype count)
{
    m_pictureBytes += count;
    if (!m_dropping && m_pictureBytes > m_maximumFrameBytes) {
        ++m_oversizedFrames;
        m_dropping = true;
        m_carry.clear();
        m_copyFrom = -1;
    }
}

void MjpegFrameCutter::startPicture(qsizetype startCodeIndex)
{
    toBetween();
    m_state = State::ToMarker;
    m_carry = QByteArray("\xFF\xD8", 2);
    m_copyFrom = startCodeIndex + 1;
    countPictureBytes(2);
}

void MjpegFrameCutter::beginAnnouncedPart(qsizetype firstIndex)
{
    const qsizetype length = m_announcedLength;
    toBetween();
    if (length == 0) {
        return;
    }
    m_state = State::AnnouncedPart;
    m_remaining = length;
    // Checked before anything is gathered: a part past the cap is skipped without being kept.
    if (length > m_maximumFrameBytes) {
        ++m_oversizedFrames;
        m_dropping = true;
    } else {
        m_copyFrom = firstIndex;
    }
}

void MjpegFrameCutter::gatherUpTo(const char *bytes, qsizetype end)
{
    if (m_copyFrom >= 0 && end > m_copyFrom) {
        m_carry.append(bytes + m_copyFrom, end - m_copyFrom);
    }
}

void MjpegFrameCutter::deliver(QByteArray &newest)
{
    if (!m_dropping && m_carry.startsWith(QByteArrayView("\xFF\xD8", 2))) {
        newest = std::move(m_carry);
        m_carry = QByteArray();
        ++m_completedFrames;
    }
    toBetween();
}

void MjpegFrameCutter::headerLine(qsizetype index)
{
    if (m_lineTooLong) {
        return;
    }
    QByteArrayView line(m_line);
    if (line.endsWith('\r')) {
        line.chop(1);
    }
    if (line.isEmpty()) {
        if (m_announcedLength >= 0) {
            beginAnnouncedPart(index + 1);
        }
        return;
    }
    const qsizetype length = contentLength(line);
    if (length >= 0) {
        m_announcedLength = length;
    }
}

void MjpegFrameCutter::betweenByte(char byte, qsizetype index)
{
    if (byte == '\n') {
        headerLine(index);
        m_line.clear();
        m_lineTooLong = false;
        return;
    }
    if (m_lineTooLong) {
        return;
    }
    if (m_line.size() >= maximumHeaderLineBytes) {
        m_lineTooLong = true;
        m_line.clear();
        return;
    }
    m_line.append(byte);
}

QByteArray MjpegFrameCutter::feed(QByteArrayView chunk)
{
    QByteArray newest;
    const qsizetype size = chunk.size();
    const char *bytes = chunk.data();
    m_copyFrom = m_state != State::Between && !m_dropping ? 0 : -1;
    qsizetype index = 0;
    while (index < size) {
        switch (m_state) {
        case State::Between: {
            const char byte = bytes[index];
            if (m_afterMarkerPrefix && byte == startOfImage) {
                startPicture(index);
            } else {
                m_afterMarkerPrefix = byte == markerPrefix;
                betweenByte(byte, index);
            }
            ++index;
            break;
        }
        case State::AnnouncedPart: {
            const qsizetype taken = std::min(m_remaining, size - index);
            index += taken;
            m_remaining -= taken;
            if (m_remaining == 0) {
                gatherUpTo(bytes, index);
                deliver(newest);
            }
            break;
        }
        case State::ToMarker: {
            if (!m_afterMarkerPrefix) {
                // Data up to the next marker prefix, in one run.
                const void *found = std::memchr(bytes + index, markerPrefix, size_t(size - index));
                const qsizetype end = found ? static_cast<const char *>(found) - bytes + 1 : size;
                countPictureBytes(end - index);
                m_afterMarkerPrefix = found != nullptr;
                index = end;
                break;
            }
            const auto code = static_cast<unsigned char>(bytes[index]);
            if (code == static_cast<unsigned char>(startOfImage)) {
                startPicture(index);
                ++index;
                break;
            }
            countPictureBytes(1);
            ++index;
            if (code == 0xFF) {
                // A fill byte: the marker is still to come.
            } else if (code == static_cast<unsigned char>(endOfImage)) {
                gatherUpTo(bytes, index);
                deliver(newest);
            } else if (isStandalone(code)) {
                m_afterMarkerPrefix = false;
            } else {
                m_afterMarkerPrefix = false;
                m_state = State::LengthHigh;
            }
            break;
        }
        case State::LengthHigh:
            m_lengthHigh = static_cast<unsigned char>(bytes[index]);
            countPictureBytes(1);
            ++index;
            m_state = State::LengthLow;
            break;
        case State::LengthLow: {
            // The length counts its own two bytes.
            const int length = (m_lengthHigh << 8) | static_cast<unsigned char>(bytes[index]);
            countPictureBytes(1);
            ++index;
            if (length < 2) {
                toBetween();
            } else {
                m_remaining = length - 2;
                m_state = m_remaining > 0 ? State::SegmentContent : State::ToMarker;
            }
            break;
        }
        case State::SegmentContent: {
            const qsizetype skipped = std::min(m_remaining, size - index);
            countPictureBytes(skipped);
            index += skipped;
            m_remaining -= skipped;
            if (m_remaining == 0) {
                m_state = State::ToMarker;
            }
            break;
        }
        }
    }
    gatherUpTo(bytes, size);
    m_copyFrom = -1;
    return newest;
}
