#include "api/device_manager/http_reply_reader.h"

#include <QByteArrayList>

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

namespace {

// The room a body is first given; it then grows by half each time it is full, up to a block. A
// longer body is kept in blocks of that size and joined once it is complete, so that no growing
// copy of it is ever held beside the old one: while they are joined, each block goes as soon as it
// has been copied.
constexpr qint64 firstRoomBytes = 16 * 1024;
constexpr qint64 blockBytes = 1024 * 1024;

bool isDigit(char character)
{
    return character >= '0' && character <= '9';
}

int hexValue(char character)
{
    if (isDigit(character)) {
        return character - '0';
    }
    if (character >= 'a' && character <= 'f') {
        return character - 'a' + 10;
    }
    if (character >= 'A' && character <= 'F') {
        return character - 'A' + 10;
    }
    return -1;
}

bool isBlank(char character)
{
    return character == ' ' || character == '\t';
}

// What a Content-Length value says.
struct AnnouncedLength
{
    enum class Kind { Length, TooLarge, Unreadable } kind = Kind::Unreadable;
    qint64 bytes = 0;
};

// A value of digits only is a length (one of more digits than any length holds is too large);
// anything else (a sign, a list, a word) says nothing, and the body then runs to the connection's
// end under its cap, as it always has.
AnnouncedLength readContentLength(QByteArrayView value)
{
    if (value.isEmpty() || !std::all_of(value.begin(), value.end(), isDigit)) {
        return {};
    }
    while (value.size() > 1 && value.front() == '0') {
        value = value.sliced(1);
    }
    if (value.size() > 18) {
        return { AnnouncedLength::Kind::TooLarge, 0 };
    }
    qint64 bytes = 0;
    for (const char digit : value) {
        bytes = bytes * 10 + (digit - '0');
    }
    return { AnnouncedLength::Kind::Length, bytes };
}

} // namespace

HttpReplyReader::HttpReplyReader(qint64 maximumBodyBytes)
    : HttpReplyReader(maximumBodyBytes, false)
{ }

HttpReplyReader::HttpReplyReader(qint64 maximumBodyBytes, bool streamed)
    : m_maximumBody(std::max<qint64>(0, maximumBodyBytes))
    , m_streamed(streamed)
{ }

HttpReplyReader HttpReplyReader::streamed()
{
    // No cap on the whole body, short of one that keeps a chunk's size from overflowing as its
    // digits are read.
    return HttpReplyReader(std::numeric_limits<qint64>::max() / 16, true);
}

void HttpReplyReader::read(QByteArrayView bytes)
{
    qsizetype position = 0;
    while (position < bytes.size() && !isFinished()) {
        switch (m_state) {
        case State::StatusLine:
            if (const std::optional<QByteArray> line = takeLine(bytes, position, true)) {
                readStatusLine(*line);
            }
            break;
        case State::HeaderLines:
            if (const std::optional<QByteArray> line = takeLine(bytes, position, true)) {
                readHeaderLine(*line);
            }
            break;
        case State::Body:
        case State::ChunkData: {
            const bool counted = m_state == State::ChunkData || m_framing == Framing::Length;
            const qsizetype taken
                = counted ? std::min<qint64>(bytes.size() - position, m_remaining) : bytes.size() - position;
            if (!appendBody(bytes.sliced(position, taken))) {
                return;
            }
            position += taken;
            if (counted && (m_remaining -= taken) == 0) {
                if (m_state == State::ChunkData) {
                    m_state = State::ChunkEnd;
                } else {
                    complete();
                }
            }
            break;
        }
        case State::ChunkSize:
            if (const std::optional<QByteArray> line = takeLine(bytes, position, false)) {
                readChunkSize(*line);
            }
            break;
        case State::ChunkEnd:
            if (const std::optional<QByteArray> line = takeLine(bytes, position, false)) {
                if (line->isEmpty()) {
                    m_state = State::ChunkSize;
                } else {
                    fail(Failure::Malformed);
                }
            }
            break;
        case State::Trailers:
            if (const std::optional<QByteArray> line = takeLine(bytes, position, true)) {
                if (line->isEmpty()) {
                    complete();
                } else if (++m_headerLines > maximumHeaderLines) {
                    fail(Failure::HeadTooLarge);
                }
            }
            break;
        case State::Complete:
        case State::Failed:
            return;
        }
    }
}

void HttpReplyReader::readShared(const QByteArray &bytes)
{
    const bool allBody = m_state == State::Body
        && (m_framing == Framing::UntilClose || (m_framing == Framing::Length && bytes.size() <= m_remaining));
    if (!m_streamed || !allBody || !m_body.isEmpty() || !m_blocks.isEmpty() || m_blockRoom != 0
        || bytes.size() > blockBytes || bytes.isEmpty()) {
        read(bytes);
        return;
    }
    if (m_bodySize + bytes.size() > m_maximumBody) {
        fail(Failure::BodyTooLarge);
        return;
    }
    if (!m_lease.take(bytes.size())) {
        fail(Failure::OutOfBudget);
        return;
    }
    m_blockRoom = bytes.size();
    m_body = bytes;
    m_bodySize += bytes.size();
    if (m_framing == Framing::Length && (m_remaining -= bytes.size()) == 0) {
        complete();
    }
}

void HttpReplyReader::endOfInput()
{
    if (isFinished()) {
        return;
    }
    if (m_state == State::Body && m_framing == Framing::UntilClose) {
        complete();
        return;
    }
    fail(Failure::Malformed);
}

void HttpReplyReader::abandon()
{
    if (!isFinished()) {
        fail(Failure::Malformed);
    }
}

QByteArray HttpReplyReader::takeBody()
{
    if (!joinBlocks()) {
        return {};
    }
    // Room grown by halves may stand well past the end: what is kept is only what came. A streamed
    // body's pieces are let go as soon as they are read, and are not copied for that.
    if (!m_streamed && m_body.capacity() > m_body.size() + m_body.size() / 8) {
        m_body.squeeze();
    }
    m_blockRoom = 0;
    m_lease.giveBack(m_lease.held());
    m_bodyTaken += m_body.size();
    return std::exchange(m_body, QByteArray());
}

void HttpReplyReader::complete()
{
    if (joinBlocks()) {
        m_state = State::Complete;
    }
}

bool HttpReplyReader::joinBlocks()
{
    if (m_blocks.isEmpty()) {
        return true;
    }
    try {
        QByteArray whole(m_bodySize - m_bodyTaken, Qt::Uninitialized);
        qsizetype at = 0;
        for (QByteArray &block : m_blocks) {
            std::copy_n(block.constData(), block.size(), whole.data() + at);
            at += block.size();
            block = QByteArray();
        }
        std::copy_n(m_body.constData(), m_body.size(), whole.data() + at);
        m_blocks.clear();
        m_body = std::move(whole);
    } catch (const std::bad_alloc &) {
        fail(Failure::OutOfMemory);
        return false;
    }
    return true;
}

std::optional<QByteArray> HttpReplyReader::takeLine(QByteArrayView input, qsizetype &position, bool countInHead)
{
    const qsizetype end = input.indexOf('\n', position);
    const qsizetype taken = (end < 0 ? input.size() : end + 1) - position;
    // The line without its LF; a CR before it is part of the line end, so it may come on top.
    const qsizetype length = m_line.size() + (end < 0 ? taken : taken - 1);
    if (length > maximumLineBytes + 1) {
        fail(Failure::HeadTooLarge);
        return std::nullopt;
    }
    if (countInHead) {
        if (m_headBytes + taken > maximumHeadBytes) {
            fail(Failure::HeadTooLarge);
            return std::nullopt;
        }
        m_headBytes += taken;
    }
    if (end < 0) {
        m_line.append(input.sliced(position));
        position = input.size();
        return std::nullopt;
    }
    m_line.append(input.sliced(position, end - position));
    position = end + 1;
    QByteArray line = std::exchange(m_line, QByteArray());
    if (line.endsWith('\r')) {
        line.chop(1);
    }
    return line;
}

void HttpReplyReader::readStatusLine(const QByteArray &line)
{
    // "HTTP/1.1 200 OK"; the reason may be missing.
    if (line.size() < 12 || !line.startsWith("HTTP/1.") || !isDigit(line.at(7)) || line.at(8) != ' '
        || !isDigit(line.at(9)) || !isDigit(line.at(10)) || !isDigit(line.at(11))
        || (line.size() > 12 && line.at(12) != ' ')) {
        fail(Failure::Malformed);
        return;
    }
    m_status = (line.at(9) - '0') * 100 + (line.at(10) - '0') * 10 + (line.at(11) - '0');
    if (m_status < 100) {
        fail(Failure::Malformed);
        return;
    }
    m_contentType.clear();
    m_contentTypeSeen = false;
    m_contentLengthValue.reset();
    m_transferEncoding.clear();
    m_challenges.clear();
    m_canFold = false;
    m_state = State::HeaderLines;
}

void HttpReplyReader::readHeaderLine(const QByteArray &line)
{
    if (line.isEmpty()) {
        endHead();
        return;
    }
    if (++m_headerLines > maximumHeaderLines) {
        fail(Failure::HeadTooLarge);
        return;
    }
    if (isBlank(line.at(0))) {
        // A folded line goes on with the value of the line before; only the framing's own
        // headers are kept, and a folded Transfer-Encoding still counts.
        if (!m_canFold) {
            fail(Failure::Malformed);
        } else if (!m_transferEncoding.isEmpty() && m_foldsTransferEncoding) {
            m_transferEncoding += ' ' + line.trimmed();
        }
        return;
    }
    m_canFold = true;
    m_foldsTransferEncoding = false;
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0) {
        // A line that is no header says nothing; it is passed over, as it always has been.
        return;
    }
    const QByteArray name = line.left(colon).trimmed();
    const QByteArray value = line.mid(colon + 1).trimmed();
    if (name.compare("Content-Type", Qt::CaseInsensitive) == 0) {
        if (!m_contentTypeSeen) {
            m_contentType = value;
            m_contentTypeSeen = true;
        }
    } else if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
        // The first one frames the body, as it always has.
        if (!m_contentLengthValue) {
            m_contentLengthValue = value;
        }
    } else if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) {
        if (!m_transferEncoding.isEmpty()) {
            m_transferEncoding += ", ";
        }
        m_transferEncoding += value;
        m_foldsTransferEncoding = true;
    } else if (name.compare("WWW-Authenticate", Qt::CaseInsensitive) == 0) {
        if (!m_challenges.isEmpty()) {
            m_challenges += ", ";
        }
        m_challenges += value;
    }
}

void HttpReplyReader::endHead()
{
    if (m_status < 200 && m_status != 101) {
        // An interim head (100 Continue): the final one follows, within the same bounds.
        m_state = State::StatusLine;
        return;
    }
    m_headArrived = true;
    if (m_status < 200 || m_status == 204 || m_status == 304) {
        complete();
        return;
    }
    if (!m_transferEncoding.isEmpty()) {
        // Chunked when it is the last coding; otherwise the body runs to the connection's end.
        const QByteArray last = m_transferEncoding.split(',').constLast().trimmed();
        if (last.compare("chunked", Qt::CaseInsensitive) == 0) {
            m_framing = Framing::Chunked;
            m_state = State::ChunkSize;
            return;
        }
        m_framing = Framing::UntilClose;
        m_state = State::Body;
        return;
    }
    const AnnouncedLength announced
        = m_contentLengthValue ? readContentLength(*m_contentLengthValue) : AnnouncedLength {};
    if (announced.kind == AnnouncedLength::Kind::TooLarge
        || (announced.kind == AnnouncedLength::Kind::Length && announced.bytes > m_maximumBody)) {
        fail(Failure::BodyTooLarge);
        return;
    }
    if (announced.kind == AnnouncedLength::Kind::Length) {
        m_announcedLength = announced.bytes;
        m_remaining = announced.bytes;
        m_framing = Framing::Length;
        m_state = State::Body;
        if (announced.bytes == 0) {
            complete();
        }
        return;
    }
    m_framing = Framing::UntilClose;
    m_state = State::Body;
}

void HttpReplyReader::readChunkSize(const QByteArray &line)
{
    qsizetype digits = 0;
    qint64 size = 0;
    while (digits < line.size() && hexValue(line.at(digits)) >= 0) {
        size = size * 16 + hexValue(line.at(digits));
        ++digits;
        if (size > m_maximumBody) {
            fail(Failure::BodyTooLarge);
            return;
        }
    }
    qsizetype rest = digits;
    while (rest < line.size() && isBlank(line.at(rest))) {
        ++rest;
    }
    if (digits == 0 || (rest < line.size() && line.at(rest) != ';')) {
        fail(Failure::Malformed);
        return;
    }
    if (size == 0) {
        m_state = State::Trailers;
        return;
    }
    if (size > m_maximumBody - m_bodySize) {
        fail(Failure::BodyTooLarge);
        return;
    }
    m_remaining = size;
    m_state = State::ChunkData;
}

bool HttpReplyReader::appendBody(QByteArrayView bytes)
{
    if (m_bodySize + bytes.size() > m_maximumBody) {
        fail(Failure::BodyTooLarge);
        return false;
    }
    while (!bytes.isEmpty()) {
        if (m_body.size() == blockBytes) {
            m_blocks.append(std::exchange(m_body, QByteArray()));
            m_blockRoom = 0;
        }
        const QByteArrayView taken = bytes.first(std::min<qsizetype>(bytes.size(), blockBytes - m_body.size()));
        if (!makeRoom(taken.size())) {
            return false;
        }
        m_body.append(taken.data(), taken.size());
        m_bodySize += taken.size();
        bytes = bytes.sliced(taken.size());
    }
    return true;
}

bool HttpReplyReader::makeRoom(qint64 extra)
{
    const qint64 needed = m_body.size() + extra;
    if (needed <= m_blockRoom) {
        return true;
    }
    qint64 room = std::min({ std::max({ needed, m_blockRoom + m_blockRoom / 2, firstRoomBytes }), blockBytes,
        m_maximumBody - (m_bodySize - m_body.size()) });
    if (m_announcedLength) {
        // Never more than announced: only a body that has come that far gets that much room.
        room = std::min(room, *m_announcedLength - (m_bodySize - m_body.size()));
    }
    if (!m_lease.take(room - m_blockRoom)) {
        fail(Failure::OutOfBudget);
        return false;
    }
    try {
        m_body.reserve(room);
    } catch (const std::bad_alloc &) {
        fail(Failure::OutOfMemory);
        return false;
    }
    m_blockRoom = room;
    return true;
}

void HttpReplyReader::fail(Failure failure)
{
    m_state = State::Failed;
    m_failure = failure;
    m_body = QByteArray();
    m_blocks.clear();
    m_bodySize = 0;
    m_bodyTaken = 0;
    m_line = QByteArray();
    m_blockRoom = 0;
    m_lease.giveBack(m_lease.held());
}
