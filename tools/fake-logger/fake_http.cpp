/*
 * Reads what a request carried and builds the fake logger's answers and faults. FakeRequest looks
 * up headers case-insensitively and query keys exactly, parses the body as JSON, and splits a
 * multipart/form-data body into parts, using headerParameter for the boundary and for each part's
 * name and filename. The FakeResponse factories build on raw and stream: stream drops
 * Content-Length and sets the chunks, and chunked, large, trickledAfter and the endless variants
 * start from stream and then change one or two fields. The FakeFault factories set a kind and what
 * it needs, and reply wraps a ready response.
 */
#include "fake_http.h"

namespace {

// The value of one parameter of a header value such as `form-data; name="a"; filename="b"`: a
// quoted string without its quotes, or a token; none when the parameter is absent.
std::optional<QByteArray> headerParameter(const QByteArray &value, const QByteArray &name)
{
    // Starts at the first ';', so the leading value ("form-data") is never taken as a parameter.
    // For `form-data; name="a"; filename="b"` it reads key "name" with value "a", then key
    // "filename" with value "b". A parameter without '=' ends the search with none.
    qsizetype position = value.indexOf(';');
    while (position >= 0 && position < value.size()) {
        ++position;
        while (position < value.size() && value.at(position) == ' ') {
            ++position;
        }
        const qsizetype equals = value.indexOf('=', position);
        if (equals < 0) {
            return std::nullopt;
        }
        const QByteArray key = value.mid(position, equals - position).trimmed().toLower();
        QByteArray parameter;
        qsizetype end = equals + 1;
        // A quoted value runs to the next quote, so a ';' inside the quotes stays in the value. An
        // unclosed quote gives none.
        if (end < value.size() && value.at(end) == '"') {
            const qsizetype close = value.indexOf('"', end + 1);
            if (close < 0) {
                return std::nullopt;
            }
            parameter = value.mid(end + 1, close - end - 1);
            // When no ';' follows, end is -1, which ends the loop after this parameter.
            end = value.indexOf(';', close);
        } else {
            end = value.indexOf(';', end);
            parameter = value.mid(equals + 1, end < 0 ? -1 : end - equals - 1).trimmed();
        }
        // Only the key is lowercased, so callers must pass `name` in lower case.
        if (key == name) {
            return parameter;
        }
        position = end;
    }
    return std::nullopt;
}

} // namespace

QByteArray FakeRequest::header(QByteArrayView name) const
{
    for (const auto &[key, value] : headers) {
        // An absent header and an empty one both give an empty value; hasHeader tells them apart.
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

bool FakeRequest::hasHeader(QByteArrayView name) const
{
    for (const auto &header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

QString FakeRequest::queryValue(const QString &key) const
{
    for (const auto &[name, value] : query) {
        // Compares the decoded names case-sensitively; a missing key gives an empty string.
        if (name == key) {
            return value;
        }
    }
    return {};
}

nlohmann::ordered_json FakeRequest::json() const
{
    // With exceptions turned off, input that is not JSON yields a discarded value instead of
    // throwing, so callers test is_discarded().
    return nlohmann::ordered_json::parse(body.cbegin(), body.cend(), nullptr, false);
}

std::optional<QList<FakeFormPart>> FakeRequest::formParts() const
{
    const QByteArray type = header("Content-Type");
    // Only the media type is compared in lower case; the boundary keeps its case, and it must
    // match the body exactly.
    if (!type.toLower().startsWith("multipart/form-data")) {
        return std::nullopt;
    }
    const std::optional<QByteArray> boundary = headerParameter(type, "boundary");
    if (!boundary || boundary->isEmpty()) {
        return std::nullopt;
    }
    const QByteArray delimiter = "--" + *boundary;
    // The body must open with the first delimiter; a preamble before it is rejected.
    if (!body.startsWith(delimiter)) {
        return std::nullopt;
    }
    QList<FakeFormPart> parts;
    qsizetype position = delimiter.size();
    while (true) {
        // After each delimiter, "--" marks the closing delimiter and ends the parts; anything
        // after it is ignored. Any other pair except CRLF makes the body malformed.
        if (body.mid(position, 2) == "--") {
            return parts;
        }
        if (body.mid(position, 2) != "\r\n") {
            return std::nullopt;
        }
        position += 2;
        const qsizetype headEnd = body.indexOf("\r\n\r\n", position);
        // Searches from the blank line, so a delimiter inside the part's head is not taken as its
        // end.
        const qsizetype contentEnd = body.indexOf(QByteArray("\r\n" + delimiter), headEnd);
        if (headEnd < 0 || contentEnd < 0) {
            return std::nullopt;
        }
        FakeFormPart part;
        // Splits at '\n' only; the '\r' left on each line is removed by trimmed(). A repeated
        // header overwrites the earlier one.
        for (const QByteArray &line : body.mid(position, headEnd - position).split('\n')) {
            const qsizetype colon = line.indexOf(':');
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-disposition") {
                if (!value.startsWith("form-data")) {
                    return std::nullopt;
                }
                part.name = headerParameter(value, "name").value_or(QByteArray());
                part.fileName = headerParameter(value, "filename");
            } else if (name == "content-type") {
                part.contentType = value;
            }
        }
        // A part without a name parameter, or with none, rejects the whole body.
        if (part.name.isEmpty()) {
            return std::nullopt;
        }
        // The content lies between the blank line and the CRLF before the next delimiter. If
        // headEnd is 40 and contentEnd is 47, the content is bytes 44 to 46.
        part.bytes = body.mid(headEnd + 4, contentEnd - headEnd - 4);
        parts.append(std::move(part));
        // Skips the CRLF and the delimiter; with "--xyz" the position moves to contentEnd + 7,
        // where the check for "--" or CRLF runs again.
        position = contentEnd + 2 + delimiter.size();
    }
}

std::optional<FakeFormPart> FakeRequest::formPart(const QByteArray &name) const
{
    // Parses the whole body on each call; a malformed body is treated as having no parts.
    for (const FakeFormPart &part : formParts().value_or(QList<FakeFormPart>())) {
        if (part.name == name) {
            return part;
        }
    }
    return std::nullopt;
}

FakeResponse FakeResponse::json(int status, const nlohmann::ordered_json &document)
{
    // Dumps without indentation and without escaping non-ASCII. Invalid UTF-8 in strings is
    // replaced with U+FFFD instead of throwing.
    return raw(status, QByteArrayLiteral("application/json; charset=utf-8"),
        QByteArray::fromStdString(document.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)));
}

FakeResponse FakeResponse::message(int status, const QString &text)
{
    return json(status, { { "msg", text.toStdString() } });
}

FakeResponse FakeResponse::empty(int status)
{
    return raw(status, {}, {});
}

FakeResponse FakeResponse::raw(int status, const QByteArray &contentType, const QByteArray &body)
{
    FakeResponse response;
    response.status = status;
    response.contentType = contentType;
    response.body = body;
    return response;
}

FakeResponse FakeResponse::stream(int status, const QByteArray &contentType, const QList<QByteArray> &chunks,
    std::chrono::milliseconds interval, bool endless)
{
    FakeResponse response = raw(status, contentType, {});
    // raw left the body empty; in a stream the content travels in the chunks.
    response.announceLength = false;
    response.chunks = chunks;
    response.chunkInterval = interval;
    response.endless = endless;
    return response;
}

FakeResponse FakeResponse::chunked(int status, const QByteArray &contentType, const QList<QByteArray> &chunks,
    std::chrono::milliseconds interval, bool endless)
{
    FakeResponse response = stream(status, contentType, chunks, interval, endless);
    response.chunkedEncoding = true;
    return response;
}

FakeResponse FakeResponse::trickledAfter(
    const QByteArray &contentType, qint64 prefixBytes, std::chrono::milliseconds interval)
{
    // A single endless "x" chunk repeats after the prefix, so the reply never ends. The status is
    // always 200.
    FakeResponse response = stream(200, contentType, { QByteArray("x") }, interval, true);
    response.body = QByteArray(prefixBytes, 'x');
    return response;
}

FakeResponse FakeResponse::large(int status, const QByteArray &contentType, qint64 length, bool announceLength)
{
    // One block shared by every chunk but the last.
    constexpr qint64 blockBytes = 64 * 1024;
    // Copies of the block share its data, so the reply is not held whole in memory. With length
    // 150000 the chunks are 65536, 65536 and 18928 bytes; a length of 0 gives no chunks.
    const QByteArray block(blockBytes, 'x');
    QList<QByteArray> chunks;
    chunks.reserve(length / blockBytes + 1);
    for (qint64 left = length; left > 0; left -= blockBytes) {
        chunks.append(left >= blockBytes ? block : QByteArray(left, 'x'));
    }
    FakeResponse response = stream(status, contentType, chunks, std::chrono::milliseconds(0));
    // Sets the flag back after stream cleared it, so the caller chooses whether a Content-Length
    // goes out.
    response.announceLength = announceLength;
    return response;
}

FakeResponse FakeResponse::endlessHeaderLines(int status)
{
    // Each chunk is a 1024-byte header line with its CRLF. Because the stream is endless, it
    // repeats and the blank line ending the head never comes.
    FakeResponse response = stream(status, "application/json; charset=utf-8",
        { "X-Filler: " + QByteArray(1024, 'h') + "\r\n" }, std::chrono::milliseconds(0), true);
    response.chunkPlace = ChunkPlace::HeadLines;
    return response;
}

FakeResponse FakeResponse::endlessChunkSizeLine(int status)
{
    // A size, then an extension that goes on for ever.
    FakeResponse response = stream(status, "application/json; charset=utf-8", { "1;x=", QByteArray(64 * 1024, 'e') },
        std::chrono::milliseconds(0), true);
    response.chunkPlace = ChunkPlace::RawFraming;
    return response;
}

FakeResponse FakeResponse::endlessStatusLine(int status)
{
    FakeResponse response = stream(
        status, "application/json; charset=utf-8", { QByteArray(64 * 1024, 'r') }, std::chrono::milliseconds(0), true);
    response.chunkPlace = ChunkPlace::StatusLine;
    return response;
}

FakeResponse FakeResponse::verbatim(const QByteArray &bytes, bool holdConnection)
{
    FakeResponse response;
    // Only the bytes and holdConnection are set; the other fields keep their defaults.
    response.verbatimBytes = bytes;
    response.holdConnection = holdConnection;
    return response;
}

FakeResponse FakeResponse::trickled(const QByteArray &reply, std::chrono::milliseconds interval)
{
    QList<QByteArray> bytes;
    bytes.reserve(reply.size());
    for (const char byte : reply) {
        // One chunk per byte, so each byte waits its own interval.
        bytes.append(QByteArray(1, byte));
    }
    // With WholeReply the chunks carry the status line and head themselves, so the status and
    // empty Content-Type given here are not what the client reads.
    FakeResponse response = stream(200, {}, bytes, interval);
    response.chunkPlace = ChunkPlace::WholeReply;
    return response;
}

FakeResponse FakeResponse::endlessInterimHeads(std::chrono::milliseconds interval)
{
    FakeResponse response = stream(100, {}, { QByteArray("HTTP/1.1 100 Continue\r\n\r\n") }, interval, true);
    response.chunkPlace = ChunkPlace::WholeReply;
    return response;
}

FakeFault FakeFault::reply(FakeResponse response)
{
    FakeFault fault;
    fault.kind = Kind::Reply;
    fault.response = std::move(response);
    return fault;
}

FakeFault FakeFault::status(int status, const nlohmann::ordered_json &document)
{
    return reply(FakeResponse::json(status, document));
}

FakeFault FakeFault::delayed(std::chrono::milliseconds delay)
{
    FakeFault fault;
    // The kind stays Normal: the route answers as usual after the delay.
    fault.delay = delay;
    return fault;
}

FakeFault FakeFault::noAnswer()
{
    FakeFault fault;
    fault.kind = Kind::NoAnswer;
    return fault;
}

FakeFault FakeFault::reset()
{
    FakeFault fault;
    fault.kind = Kind::Reset;
    return fault;
}

FakeFault FakeFault::closeWithoutAnswer()
{
    FakeFault fault;
    fault.kind = Kind::CloseWithoutAnswer;
    return fault;
}

FakeFault FakeFault::stallBody()
{
    FakeFault fault;
    fault.kind = Kind::StallBody;
    return fault;
}

FakeFault FakeFault::readSlowly(qint64 bytesPerSecond)
{
    FakeFault fault;
    fault.kind = Kind::ReadSlowly;
    fault.readRate = bytesPerSecond;
    return fault;
}

FakeFault FakeFault::redirect(const QByteArray &location, int status)
{
    FakeResponse response = FakeResponse::empty(status);
    // The response from empty has no body and no Content-Type, so Location is its only header.
    response.headers.append({ QByteArrayLiteral("Location"), location });
    return reply(std::move(response));
}
