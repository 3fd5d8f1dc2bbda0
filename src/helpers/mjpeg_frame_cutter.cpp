#include "helpers/mjpeg_frame_cutter.h"

#include <algorithm>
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

// What may follow a picture's end marker inside the length its part announced.
bool isLineEndOrBlank(char byte)
{
    return byte == '\r' || byte == '\n' || isBlank(byte);
}

// The markers that stand alone, without a length: restart markers and TEM. FF 00 in entropy-coded
// data is a stuffed FF byte, not a marker.
bool isStandalone(unsigned char code)
{
    return code == 0x00 || code == 0x01 || (code >= 0xD0 && code <= 0xD7);
}

// The first marker prefix from `from` on, before `stop`: an FF whose next byte does not make it data
// (a stuffed FF 00, TEM, a restart marker), or an FF whose next byte lies at or past `stop`; `stop`
// when there is none.
qsizetype nextMarkerPrefix(const char *bytes, qsizetype from, qsizetype stop)
{
    qsizetype position = from;
    while (true) {
        const void *found = std::memchr(bytes + position, markerPrefix, size_t(stop - position));
        if (!found) {
            return stop;
        }
        const qsizetype at = static_cast<const char *>(found) - bytes;
        if (at + 1 < stop && isStandalone(static_cast<unsigned char>(bytes[at + 1]))) {
            position = at + 2;
            continue;
        }
        return at;
    }
}

QByteArrayView withoutTrailingBlanks(QByteArrayView line)
{
    while (!line.isEmpty() && isBlank(line.back())) {
        line.chop(1);
    }
    return line;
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

// Whether a whole line (without its "\n") is the delimiter line, or the closing one after it: the
// delimiter, "--" after it for the closing one, then blanks and "\r".
bool isDelimiterLine(QByteArrayView line, QByteArrayView delimiter)
{
    if (line.size() > MjpegFrameCutter::maximumHeaderLineBytes) {
        return false;
    }
    if (line.endsWith('\r')) {
        line.chop(1);
    }
    line = withoutTrailingBlanks(line);
    return line.startsWith(delimiter)
        && (line.size() == delimiter.size() || line.sliced(delimiter.size()) == QByteArrayView("--"));
}

// Whether the beginning of a line may still grow into the delimiter line.
bool mayBeDelimiterLine(QByteArrayView line, QByteArrayView delimiter)
{
    if (line.size() > MjpegFrameCutter::maximumHeaderLineBytes) {
        return false;
    }
    if (line.size() <= delimiter.size()) {
        return delimiter.startsWith(line);
    }
    if (!line.startsWith(delimiter)) {
        return false;
    }
    QByteArrayView rest = line.sliced(delimiter.size());
    if (rest == QByteArrayView("-")) {
        return true;
    }
    if (rest.startsWith("--")) {
        rest = rest.sliced(2);
    }
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const char byte = rest.at(i);
        if (!isBlank(byte) && !(byte == '\r' && i == rest.size() - 1)) {
            return false;
        }
    }
    return true;
}

} // namespace

MjpegFrameCutter::MjpegFrameCutter(qsizetype maximumFrameBytes)
    : m_maximumFrameBytes(maximumFrameBytes)
{ }

void MjpegFrameCutter::reset()
{
    toBetween();
    m_delimiter.clear();
    m_lastByte = 0;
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
    m_inPart = false;
    m_partEnd = 0;
    m_line.clear();
    m_lineTooLong = false;
    m_announcedLength = -1;
    m_delimiterCandidate = false;
}

bool MjpegFrameCutter::isGathering() const
{
    switch (m_state) {
    case State::ToMarker:
    case State::LengthHigh:
    case State::LengthLow:
    case State::SegmentContent:
        return !m_dropping;
    default:
        return false;
    }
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
    // A camera's pictures are much alike in size: room for one like the last saves growing it.
    beginPicture(startCodeIndex, std::min(m_lastPictureBytes, m_maximumFrameBytes));
}

void MjpegFrameCutter::beginPicture(qsizetype startCodeIndex, qsizetype expectedBytes)
{
    m_state = State::ToMarker;
    m_afterMarkerPrefix = false;
    m_carry.clear();
    m_carry.reserve(std::max<qsizetype>(expectedBytes, 2));
    m_carry.append("\xFF\xD8", 2);
    m_copyFrom = startCodeIndex + 1;
    m_pictureBytes = 0;
    countPictureBytes(2);
}

void MjpegFrameCutter::beginAnnouncedPart(const char *bytes, qsizetype firstIndex)
{
    const qsizetype length = m_announcedLength;
    toBetween();
    if (length == 0) {
        return;
    }
    // Checked before anything is gathered: a part past the cap is never kept.
    if (length > m_maximumFrameBytes) {
        if (!m_delimiter.isEmpty()) {
            ++m_oversizedFrames;
            toNextDelimiter(bytes, firstIndex);
        }
        return;
    }
    m_inPart = true;
    m_partEnd = firstIndex + length;
    m_state = State::PartFirstByte;
}

void MjpegFrameCutter::gatherUpTo(const char *bytes, qsizetype end)
{
    if (m_copyFrom >= 0 && end > m_copyFrom) {
        m_carry.append(bytes + m_copyFrom, end - m_copyFrom);
        m_copyFrom = end;
    }
}

void MjpegFrameCutter::deliver(QByteArray &newest)
{
    if (!m_dropping && m_carry.startsWith(QByteArrayView("\xFF\xD8", 2))) {
        m_lastPictureBytes = m_carry.size();
        newest = std::move(m_carry);
        m_carry = QByteArray();
        ++m_completedFrames;
    }
    toBetween();
}

void MjpegFrameCutter::partBroken(const char *bytes, qsizetype index)
{
    ++m_brokenFrames;
    toNextDelimiter(bytes, index);
}

void MjpegFrameCutter::toNextDelimiter(const char *bytes, qsizetype index)
{
    const char before = index > 0 ? bytes[index - 1] : m_lastByte;
    toBetween();
    if (m_delimiter.isEmpty()) {
        return;
    }
    m_state = State::ToDelimiter;
    // A delimiter line begins a line: right here when a line ended just before.
    m_delimiterCandidate = before == '\n';
}

void MjpegFrameCutter::partEnded(const char *bytes, qsizetype index, QByteArray &newest)
{
    switch (m_state) {
    case State::ToMarker:
    case State::LengthHigh:
    case State::LengthLow:
    case State::SegmentContent:
        // The length ran out before the picture ended: the rest of it follows outside the part.
        partBroken(bytes, index);
        break;
    case State::PartTrailing:
        deliver(newest);
        break;
    default:
        toBetween();
        break;
    }
}

void MjpegFrameCutter::headerLine(const char *bytes, qsizetype index)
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
            beginAnnouncedPart(bytes, index + 1);
        }
        return;
    }
    if (line.startsWith("--")) {
        // The same line before every part: kept as it is when it has not changed.
        const QByteArrayView delimiter = withoutTrailingBlanks(line);
        if (m_delimiter != delimiter) {
            m_delimiter = delimiter.toByteArray();
        }
        return;
    }
    const qsizetype length = contentLength(line);
    if (length >= 0) {
        m_announcedLength = length;
    }
}

void MjpegFrameCutter::betweenByte(char byte, const char *bytes, qsizetype index)
{
    if (byte == '\n') {
        headerLine(bytes, index);
        if (m_state == State::Between) {
            m_line.clear();
            m_lineTooLong = false;
        }
        return;
    }
    addToLine(QByteArrayView(&byte, 1));
}

void MjpegFrameCutter::addToLine(QByteArrayView run)
{
    if (m_lineTooLong || run.isEmpty()) {
        return;
    }
    if (m_line.size() + run.size() > maximumHeaderLineBytes) {
        m_lineTooLong = true;
        m_line.clear();
        return;
    }
    m_line.append(run);
}

// Inside a picture, up to `stop`: the end of the chunk, or of the announced part when it ends first.
qsizetype MjpegFrameCutter::toMarker(const char *bytes, qsizetype index, qsizetype stop, QByteArray &newest)
{
    if (!m_afterMarkerPrefix) {
        // Data up to the next marker, in one run.
        const qsizetype prefix = nextMarkerPrefix(bytes, index, stop);
        const qsizetype next = prefix == stop ? stop : prefix + 1;
        countPictureBytes(next - index);
        m_afterMarkerPrefix = prefix != stop;
        return next;
    }
    const auto code = static_cast<unsigned char>(bytes[index]);
    if (code == static_cast<unsigned char>(startOfImage)) {
        if (m_inPart) {
            // A part holds one picture from its first byte on.
            partBroken(bytes, index + 1);
        } else {
            startPicture(index);
        }
        return index + 1;
    }
    countPictureBytes(1);
    const qsizetype next = index + 1;
    if (code == 0xFF) {
        // A fill byte: the marker is still to come.
    } else if (code == static_cast<unsigned char>(endOfImage)) {
        gatherUpTo(bytes, next);
        if (!m_inPart || next == m_partEnd) {
            deliver(newest);
        } else {
            // Whole so far; the part's end must follow after line ends only.
            m_copyFrom = -1;
            m_state = State::PartTrailing;
        }
    } else if (isStandalone(code)) {
        m_afterMarkerPrefix = false;
    } else {
        m_afterMarkerPrefix = false;
        m_state = State::LengthHigh;
    }
    return next;
}

qsizetype MjpegFrameCutter::toDelimiter(const char *bytes, qsizetype index, qsizetype size)
{
    if (!m_delimiterCandidate) {
        const void *found = std::memchr(bytes + index, '\n', size_t(size - index));
        if (!found) {
            return size;
        }
        m_delimiterCandidate = true;
        m_line.clear();
        return static_cast<const char *>(found) - bytes + 1;
    }
    const char byte = bytes[index];
    if (byte == '\n') {
        if (isDelimiterLine(m_line, m_delimiter)) {
            toBetween();
        } else {
            m_line.clear();
        }
        return index + 1;
    }
    m_line.append(byte);
    if (!mayBeDelimiterLine(m_line, m_delimiter)) {
        m_delimiterCandidate = false;
        m_line.clear();
    }
    return index + 1;
}

QByteArray MjpegFrameCutter::feed(QByteArrayView chunk)
{
    QByteArray newest;
    const qsizetype size = chunk.size();
    if (size == 0) {
        return newest;
    }
    const char *bytes = chunk.data();
    m_copyFrom = isGathering() ? 0 : -1;
    qsizetype index = 0;
    while (index < size) {
        if (m_inPart && index >= m_partEnd) {
            partEnded(bytes, index, newest);
            continue;
        }
        const qsizetype stop = m_inPart ? std::min(m_partEnd, size) : size;
        switch (m_state) {
        case State::Between: {
            if (!m_afterMarkerPrefix) {
                // The bytes of a header line up to its end or a marker prefix, as one run.
                qsizetype end = index;
                while (end < size && bytes[end] != '\n' && bytes[end] != markerPrefix) {
                    ++end;
                }
                addToLine(QByteArrayView(bytes + index, end - index));
                index = end;
                if (index == size) {
                    break;
                }
            }
            const char byte = bytes[index];
            if (m_afterMarkerPrefix && byte == startOfImage) {
                startPicture(index);
            } else {
                m_afterMarkerPrefix = byte == markerPrefix;
                betweenByte(byte, bytes, index);
            }
            ++index;
            break;
        }
        case State::PartFirstByte:
            m_state = bytes[index] == markerPrefix ? State::PartSecondByte : State::OtherPart;
            ++index;
            break;
        case State::PartSecondByte:
            if (bytes[index] == startOfImage) {
                // The part's length bounds its picture, and it is within the cap.
                beginPicture(index, m_partEnd - index + 1);
            } else {
                m_state = State::OtherPart;
            }
            ++index;
            break;
        case State::OtherPart:
            index = stop;
            break;
        case State::ToMarker:
            index = toMarker(bytes, index, stop, newest);
            break;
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
            if (length >= 2) {
                m_remaining = length - 2;
                m_state = m_remaining > 0 ? State::SegmentContent : State::ToMarker;
            } else if (m_inPart) {
                partBroken(bytes, index);
            } else {
                toBetween();
            }
            break;
        }
        case State::SegmentContent: {
            const qsizetype skipped = std::min(m_remaining, stop - index);
            countPictureBytes(skipped);
            index += skipped;
            m_remaining -= skipped;
            if (m_remaining == 0) {
                m_state = State::ToMarker;
            }
            break;
        }
        case State::PartTrailing:
            while (index < stop && isLineEndOrBlank(bytes[index])) {
                ++index;
            }
            if (index < stop) {
                partBroken(bytes, index);
            }
            break;
        case State::ToDelimiter:
            index = toDelimiter(bytes, index, size);
            break;
        }
    }
    // A part that ends with the chunk is done with now, not when the next chunk comes.
    if (m_inPart && index >= m_partEnd) {
        partEnded(bytes, index, newest);
    }
    gatherUpTo(bytes, size);
    m_copyFrom = -1;
    if (m_inPart) {
        m_partEnd -= size;
    }
    m_lastByte = bytes[size - 1];
    return newest;
}
