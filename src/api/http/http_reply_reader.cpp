#include "api/http/http_reply_reader.h"

#include "api/http/content_decoder.h"

#include <QByteArrayList>

#include <algorithm>
#include <array>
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

// A Content-Length element as its digits without leading zeros; none when it is not a plain
// number (a sign, a word, nothing).
std::optional<QByteArray> lengthDigits(QByteArrayView element)
{
    if (element.isEmpty() || !std::all_of(element.begin(), element.end(), isDigit)) {
        return std::nullopt;
    }
    while (element.size() > 1 && element.front() == '0') {
        element = element.sliced(1);
    }
    return element.toByteArray();
}

// The elements of a header's comma-separated list, trimmed, the empty ones left out.
QByteArrayList listElements(QByteArrayView value)
{
    QByteArrayList elements;
    for (const QByteArray &element : value.toByteArray().split(',')) {
        const QByteArray trimmed = element.trimmed();
        if (!trimmed.isEmpty()) {
            elements.append(trimmed);
        }
    }
    return elements;
}

} // namespace

HttpReplyReader::HttpReplyReader(qint64 maximumBodyBytes)
    : HttpReplyReader(maximumBodyBytes, false)
{ }

HttpReplyReader::HttpReplyReader(qint64 maximumBodyBytes, bool streamed, bool headOnly)
    : m_maximumBody(std::max<qint64>(0, maximumBodyBytes))
    , m_streamed(streamed)
    , m_headOnly(headOnly)
{
    // A reply read whole may pass the budget up to its cap when it has the turn to; a stream, which
    // never ends, never does.
    m_lease.setOwnCap(streamed ? 0 : m_maximumBody);
}

HttpReplyReader::~HttpReplyReader() = default;

HttpReplyReader HttpReplyReader::streamed()
{
    // No cap on the whole body, short of one that keeps a chunk's size from overflowing as its
    // digits are read.
    return HttpReplyReader(std::numeric_limits<qint64>::max() / 16, true);
}

std::unique_ptr<HttpReplyReader> HttpReplyReader::headOnly()
{
    return std::unique_ptr<HttpReplyReader>(new HttpReplyReader(0, false, true));
}

qsizetype HttpReplyReader::read(QByteArrayView bytes)
{
    qsizetype position = 0;
    while (position < bytes.size() && !isFinished()) {
        switch (m_state) {
        case State::StatusLine:
            if (const std::optional<QByteArray> line = takeLine(bytes, position, true, Failure::HeadTooLarge)) {
                readStatusLine(*line);
            }
            break;
        case State::HeaderLines:
            if (const std::optional<QByteArray> line = takeLine(bytes, position, true, Failure::HeadTooLarge)) {
                readHeaderLine(*line);
            }
            break;
        case State::Body:
        case State::ChunkData: {
            const bool counted = m_state == State::ChunkData || m_framing == Framing::Length;
            const qsizetype wanted
                = counted ? std::min<qint64>(bytes.size() - position, m_remaining) : bytes.size() - position;
            const qsizetype taken = appendBody(bytes.sliced(position, wanted));
            position += taken;
            if (counted) {
                m_remaining -= taken;
            }
            // A coded body may fail after its bytes were taken in.
            if (taken < wanted || isFinished()) {
                return position;
            }
            if (counted && m_remaining == 0) {
                if (m_state == State::ChunkData) {
                    m_state = State::ChunkEnd;
                } else {
                    complete();
                }
            }
            break;
        }
        case State::ChunkSize:
            if (const std::optional<QByteArray> line = takeLine(bytes, position, false, Failure::ChunkLineTooLong)) {
                readChunkSize(*line);
            }
            break;
        case State::ChunkEnd:
            // Only a line end may follow a chunk's data.
            if (const std::optional<QByteArray> line = takeLine(bytes, position, false, Failure::Malformed)) {
                if (line->isEmpty()) {
                    m_state = State::ChunkSize;
                } else {
                    fail(Failure::Malformed);
                }
            }
            break;
        case State::Trailers:
            // Trailers count in the head's bound; what they say is not needed.
            if (const std::optional<QByteArray> line = takeLine(bytes, position, true, Failure::HeadTooLarge)) {
                if (line->isEmpty()) {
                    complete();
                }
            }
            break;
        case State::Complete:
        case State::Failed:
            return position;
        }
    }
    return position;
}

qsizetype HttpReplyReader::readShared(const QByteArray &bytes)
{
    const bool allBody = m_state == State::Body
        && (m_framing == Framing::UntilClose || (m_framing == Framing::Length && bytes.size() <= m_remaining));
    if (!m_streamed || !allBody || !m_body.isEmpty() || !m_blocks.isEmpty() || m_blockRoom != 0
        || bytes.size() > blockBytes || bytes.isEmpty()) {
        return read(bytes);
    }
    if (m_bodySize + bytes.size() > m_maximumBody) {
        fail(Failure::BodyTooLarge);
        return 0;
    }
    if (!m_lease.take(bytes.size())) {
        m_roomWanted = bytes.size();
        return 0;
    }
    m_roomWanted = 0;
    m_blockRoom = bytes.size();
    m_body = bytes;
    m_bodySize += bytes.size();
    m_receivedBodyBytes += bytes.size();
    if (m_framing == Framing::Length && (m_remaining -= bytes.size()) == 0) {
        complete();
    }
    return bytes.size();
}

void HttpReplyReader::waitForRoom(QObject *context, std::function<void()> ready)
{
    if (isWaitingForRoom()) {
        m_lease.waitForRoom(m_roomWanted, context, std::move(ready));
    }
}

ReplyBudget::Lease HttpReplyReader::takeLease()
{
    ReplyBudget::Lease lease = std::exchange(m_lease, ReplyBudget::Lease());
    m_blockRoom = 0;
    return lease;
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
    if (m_decoder) {
        // A coded body ends where its coding says, not sooner.
        const bool whole = m_decoder->isComplete() && !m_decoder->mayGiveMore() && m_decodedWaiting.isEmpty();
        m_decoder.reset();
        if (!whole) {
            fail(Failure::BrokenCoding);
            return;
        }
    }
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

std::optional<QByteArray> HttpReplyReader::takeLine(
    QByteArrayView input, qsizetype &position, bool countInHead, Failure tooLong)
{
    const qsizetype end = input.indexOf('\n', position);
    const qsizetype taken = (end < 0 ? input.size() : end + 1) - position;
    // The line without its LF; a CR before it is part of the line end, so it may come on top.
    const qsizetype length = m_line.size() + (end < 0 ? taken : taken - 1);
    if (length > maximumLineBytes + 1) {
        fail(tooLong);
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
    if (line.isEmpty()) {
        // Empty lines before a status line (a line end left over by the server) are passed over;
        // they count in the head's bound.
        return;
    }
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
    m_contentLength.reset();
    m_contentLengthBroken = false;
    m_transferCodings.clear();
    m_contentCodings.clear();
    m_challenges.clear();
    m_canFold = false;
    m_headerName.clear();
    m_headerValue.clear();
    m_state = State::HeaderLines;
}

void HttpReplyReader::readHeaderLine(const QByteArray &line)
{
    if (line.isEmpty()) {
        takeHeader();
        endHead();
        return;
    }
    if (isBlank(line.at(0))) {
        // A folded line goes on with the value of the line before, joined with a space.
        if (!m_canFold) {
            fail(Failure::Malformed);
            return;
        }
        const QByteArray folded = line.trimmed();
        if (!m_headerName.isEmpty() && !folded.isEmpty()) {
            m_headerValue += ' ' + folded;
        }
        return;
    }
    takeHeader();
    m_canFold = true;
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0) {
        // A line that is no header says nothing; it is passed over, as it always has been.
        return;
    }
    m_headerName = line.left(colon).trimmed();
    m_headerValue = line.mid(colon + 1).trimmed();
}

void HttpReplyReader::takeHeader()
{
    if (m_headerName.isEmpty()) {
        return;
    }
    const QByteArray name = std::exchange(m_headerName, QByteArray());
    const QByteArray value = std::exchange(m_headerValue, QByteArray());
    if (name.compare("Content-Type", Qt::CaseInsensitive) == 0) {
        if (!m_contentTypeSeen) {
            m_contentType = value;
            m_contentTypeSeen = true;
        }
    } else if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
        takeContentLength(value);
    } else if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) {
        for (const QByteArray &coding : listElements(value)) {
            m_transferCodings.append(coding.toLower());
        }
    } else if (name.compare("Content-Encoding", Qt::CaseInsensitive) == 0) {
        for (const QByteArray &coding : listElements(value)) {
            m_contentCodings.append(coding.toLower());
        }
    } else if (name.compare("WWW-Authenticate", Qt::CaseInsensitive) == 0) {
        if (!m_challenges.isEmpty()) {
            m_challenges += ", ";
        }
        m_challenges += value;
    }
}

void HttpReplyReader::takeContentLength(QByteArrayView value)
{
    // A list of one value repeated (on one line or on several) is that value; anything else leaves
    // the body's end unknown.
    const QByteArrayList elements = listElements(value);
    if (elements.isEmpty()) {
        m_contentLengthBroken = true;
    }
    for (const QByteArray &element : elements) {
        const std::optional<QByteArray> digits = lengthDigits(element);
        if (!digits || (m_contentLength && *m_contentLength != *digits)) {
            m_contentLengthBroken = true;
            return;
        }
        m_contentLength = digits;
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
    if (m_headOnly || m_status < 200 || m_status == 204 || m_status == 304) {
        complete();
        return;
    }
    // "identity" is no coding at all; chunked, when used, is the last one applied.
    m_transferCodings.removeAll("identity");
    if (!m_transferCodings.isEmpty()) {
        const qsizetype chunked = m_transferCodings.indexOf("chunked");
        if (chunked >= 0 && chunked != m_transferCodings.size() - 1) {
            fail(Failure::Malformed);
            return;
        }
        if (!startDecoding()) {
            return;
        }
        // Chunked when it is the last coding; otherwise the body runs to the connection's end.
        if (m_transferCodings.constLast() == "chunked") {
            m_framing = Framing::Chunked;
            m_state = State::ChunkSize;
            return;
        }
        m_framing = Framing::UntilClose;
        m_state = State::Body;
        return;
    }
    if (m_contentLengthBroken) {
        fail(Failure::Malformed);
        return;
    }
    if (!startDecoding()) {
        return;
    }
    if (!m_contentLength) {
        m_framing = Framing::UntilClose;
        m_state = State::Body;
        return;
    }
    // More digits than any length of a body holds.
    if (m_contentLength->size() > 18) {
        fail(Failure::BodyTooLarge);
        return;
    }
    const qint64 length = m_contentLength->toLongLong();
    if (length > m_maximumBody) {
        fail(Failure::BodyTooLarge);
        return;
    }
    m_announcedLength = length;
    m_remaining = length;
    m_framing = Framing::Length;
    m_state = State::Body;
    if (length == 0) {
        complete();
    }
}

bool HttpReplyReader::startDecoding()
{
    // The codings in the order they were applied: the transfer codings but chunked, which the
    // framing undoes, then the content codings; "identity" is none.
    QByteArrayList codings = m_transferCodings;
    codings.removeAll("chunked");
    codings += m_contentCodings;
    codings.removeAll("identity");
    if (codings.isEmpty()) {
        return true;
    }
    m_contentCoding = codings.join(", ");
    const std::optional<ContentDecoder::Coding> coding
        = codings.size() == 1 ? ContentDecoder::codingNamed(codings.constFirst()) : std::nullopt;
    if (!coding || m_streamed) {
        fail(Failure::UnreadCoding);
        return false;
    }
    m_decoder = std::make_unique<ContentDecoder>(*coding);
    return true;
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
    if (size > m_maximumBody - m_receivedBodyBytes) {
        fail(Failure::BodyTooLarge);
        return;
    }
    m_remaining = size;
    m_state = State::ChunkData;
}

qsizetype HttpReplyReader::appendBody(QByteArrayView bytes)
{
    // The bytes as they came are bounded by the cap as a plain body is, so that a coded body that
    // decodes to little still ends; what they decode to is bounded again before it is kept.
    const qint64 room = m_maximumBody - m_receivedBodyBytes;
    if (bytes.size() > room && !m_decoder) {
        fail(Failure::BodyTooLarge);
        return 0;
    }
    // A coded body is decoded up to the cap before it fails there: a fault in its coding before that
    // point is what it fails for, whether its bytes came in one piece or in many.
    const QByteArrayView within = bytes.first(std::min<qint64>(bytes.size(), room));
    const qsizetype taken = m_decoder ? appendCoded(within) : keepBody(within);
    m_receivedBodyBytes += taken;
    if (taken == within.size() && within.size() < bytes.size() && !isFinished()) {
        fail(Failure::BodyTooLarge);
    }
    return taken;
}

qsizetype HttpReplyReader::appendCoded(QByteArrayView coded)
{
    // What waited for room goes first.
    if (!m_decodedWaiting.isEmpty()) {
        m_decodedWaiting.remove(0, keepBody(m_decodedWaiting));
        if (!m_decodedWaiting.isEmpty() || isFinished()) {
            return 0;
        }
    }
    qsizetype taken = std::exchange(m_codedByteTakenAlready, false) ? 1 : 0;
    std::array<char, 16 * 1024> piece;
    while (taken < coded.size() || m_decoder->mayGiveMore()) {
        const ContentDecoder::Step step = m_decoder->decode(coded.sliced(taken), piece.data(), qsizetype(piece.size()));
        taken += step.taken;
        // What was decoded before the fault comes before it: past the cap, the body fails for its
        // size, as it does when the fault arrives in a later piece.
        const qsizetype kept = keepBody(QByteArrayView(piece.data(), step.written));
        if (isFinished()) {
            return taken;
        }
        if (step.broken) {
            fail(Failure::BrokenCoding);
            return taken;
        }
        if (kept < step.written) {
            // The body waits for room, and what was decoded with it; the caller gives again what
            // was not taken, so that one coded byte at least must be left to it.
            m_decodedWaiting = QByteArray(piece.data() + kept, step.written - kept);
            if (taken == coded.size()) {
                m_codedByteTakenAlready = true;
                return taken - 1;
            }
            return taken;
        }
        if (step.taken == 0 && step.written == 0) {
            break;
        }
    }
    return taken;
}

qsizetype HttpReplyReader::keepBody(QByteArrayView bytes)
{
    if (m_bodySize + bytes.size() > m_maximumBody) {
        fail(Failure::BodyTooLarge);
        return 0;
    }
    qsizetype appended = 0;
    while (appended < bytes.size()) {
        if (m_body.size() == blockBytes) {
            m_blocks.append(std::exchange(m_body, QByteArray()));
            m_blockRoom = 0;
        }
        const QByteArrayView taken
            = bytes.sliced(appended, std::min<qsizetype>(bytes.size() - appended, blockBytes - m_body.size()));
        if (!makeRoom(taken.size())) {
            return appended;
        }
        m_body.append(taken.data(), taken.size());
        m_bodySize += taken.size();
        appended += taken.size();
    }
    return appended;
}

bool HttpReplyReader::makeRoom(qint64 extra)
{
    const qint64 needed = m_body.size() + extra;
    if (needed <= m_blockRoom) {
        return true;
    }
    qint64 room = std::min({ std::max({ needed, m_blockRoom + m_blockRoom / 2, firstRoomBytes }), blockBytes,
        m_maximumBody - (m_bodySize - m_body.size()) });
    if (m_announcedLength && m_contentCoding.isEmpty()) {
        // Never more than announced: only a body that has come that far gets that much room.
        room = std::min(room, *m_announcedLength - (m_bodySize - m_body.size()));
    }
    if (!m_lease.take(room - m_blockRoom)) {
        // Not a failure: the caller waits for room, and the peer with it.
        m_roomWanted = room - m_blockRoom;
        return false;
    }
    m_roomWanted = 0;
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
    m_receivedBodyBytes = 0;
    m_bodyTaken = 0;
    m_line = QByteArray();
    m_decoder.reset();
    m_decodedWaiting = QByteArray();
    m_codedByteTakenAlready = false;
    m_blockRoom = 0;
    m_roomWanted = 0;
    m_lease.stopWaiting();
    m_lease.giveBack(m_lease.held());
    // Ended: it no longer goes before younger replies.
    m_lease.setOwnCap(0);
}
