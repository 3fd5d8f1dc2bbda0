#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <utility>

using FakeHeaders = QList<std::pair<QByteArray, QByteArray>>;

// One part of a multipart/form-data body, as sent.
struct FakeFormPart
{
    QByteArray name;
    // The "filename" parameter; none for a plain field.
    std::optional<QByteArray> fileName;
    // The part's Content-Type; empty when it has none.
    QByteArray contentType;
    QByteArray bytes;
};

// One request as the fake logger received it, kept in its request log.
struct FakeRequest
{
    QByteArray method;
    // The request target as sent, still percent-encoded: "/api/v1/setups/details/a%2Fb?x=1".
    QByteArray target;
    // The target up to "?", still percent-encoded.
    QByteArray rawPath;
    // The path split at "/" and each segment decoded ("a%2Fb" stays one segment "a/b").
    QStringList segments;
    // The raw query (after "?") and its decoded pairs in order.
    QByteArray rawQuery;
    QList<std::pair<QString, QString>> query;
    FakeHeaders headers;
    QByteArray body;

    // The first header of that name (any case); empty when absent.
    QByteArray header(QByteArrayView name) const;
    bool hasHeader(QByteArrayView name) const;
    // The first value of a query key.
    QString queryValue(const QString &key) const;
    // The body as JSON; a discarded value when it is not JSON.
    nlohmann::ordered_json json() const;
    // The parts of a multipart/form-data body in order; none when the body is not a well-formed
    // one (no boundary, a part without a name, a missing delimiter).
    std::optional<QList<FakeFormPart>> formParts() const;
    // The first part of that name; none when there is none or the body is not multipart.
    std::optional<FakeFormPart> formPart(const QByteArray &name) const;
};

// An answer of the fake logger.
struct FakeResponse
{
    int status = 200;
    // Empty: no Content-Type header.
    QByteArray contentType;
    QByteArray body;
    FakeHeaders headers;
    // Waited before answering (slow pages).
    std::chrono::milliseconds delay { 0 };
    // False: no Content-Length; the body ends when the connection closes. With chunks of a finite
    // stream that are not in chunked encoding, the length announced is that of the body and every
    // chunk.
    bool announceLength = true;
    // Sent after the body, one every `chunkInterval`, in a reply without Content-Length that ends
    // when the connection closes after the last chunk; an endless stream starts over until the
    // client goes (a camera's MJPEG stream). An interval of 0 sends them as fast as the client
    // takes them: the next chunk goes as soon as the connection has drained (a flooding peer).
    QList<QByteArray> chunks;
    std::chrono::milliseconds chunkInterval { 0 };
    bool endless = false;
    // The chunks framed in chunked transfer encoding ("Transfer-Encoding: chunked"), closed by the
    // last, empty chunk when the stream is not endless.
    bool chunkedEncoding = false;
    // When set, counts the bytes of the chunks that went out; read from any thread.
    std::shared_ptr<std::atomic<qint64>> sentChunkBytes;
    // Where the chunks go: after the head, as the body; into the head itself, as header lines
    // before a blank line that never comes; after a head that announces chunked transfer encoding,
    // exactly as they are, so that they are the framing the client reads; or into the status line,
    // as a reason phrase whose line end never comes; or instead of the whole reply, status line and
    // head included, exactly as they are (a reply trickled byte by byte, interim heads).
    enum class ChunkPlace { Body, HeadLines, RawFraming, StatusLine, WholeReply };
    ChunkPlace chunkPlace = ChunkPlace::Body;
    // When set, the whole answer instead of one made of the fields above: these bytes, status line
    // and all, exactly as they are (a server's framing, lenient or wrong), after which the
    // connection closes, or stays open until the client goes with `holdConnection`.
    std::optional<QByteArray> verbatimBytes;
    bool holdConnection = false;

    // A JSON document with "application/json; charset=utf-8".
    static FakeResponse json(int status, const nlohmann::ordered_json &document);
    // {"msg": text}, as the logger refuses a request.
    static FakeResponse message(int status, const QString &text);
    // No body and no Content-Type.
    static FakeResponse empty(int status);
    // Exactly these bytes under exactly this Content-Type (none when empty).
    static FakeResponse raw(int status, const QByteArray &contentType, const QByteArray &body);
    // A body sent in chunks, as above.
    static FakeResponse stream(int status, const QByteArray &contentType, const QList<QByteArray> &chunks,
        std::chrono::milliseconds interval, bool endless = false);
    // The same in chunked transfer encoding.
    static FakeResponse chunked(int status, const QByteArray &contentType, const QList<QByteArray> &chunks,
        std::chrono::milliseconds interval, bool endless = false);
    // `length` bytes of "x" under this Content-Type, given to the client as fast as it takes them
    // and never held whole, with a Content-Length or ending when the connection closes.
    static FakeResponse large(int status, const QByteArray &contentType, qint64 length, bool announceLength);
    // A head whose header lines never end, given as fast as the client takes them.
    static FakeResponse endlessHeaderLines(int status);
    // A chunked reply whose first chunk-size line never ends.
    static FakeResponse endlessChunkSizeLine(int status);
    // A status line whose reason phrase never ends, given as fast as the client takes it.
    static FakeResponse endlessStatusLine(int status);
    // Exactly these bytes as the whole answer, as above.
    static FakeResponse verbatim(const QByteArray &bytes, bool holdConnection = false);
    // `reply`, status line, head and body, given a byte every `interval`.
    static FakeResponse trickled(const QByteArray &reply, std::chrono::milliseconds interval);
    // `prefixBytes` of "x" at once, then a byte every `interval` for ever, without a length: a large
    // reply that then trickles, each byte within any silence limit.
    static FakeResponse trickledAfter(const QByteArray &contentType, qint64 prefixBytes, std::chrono::milliseconds interval);
    // An interim "100 Continue" head every `interval`, for ever: the final head never comes.
    static FakeResponse endlessInterimHeads(std::chrono::milliseconds interval);
};

// What the fake logger does instead of (or before) its normal answer on one path.
struct FakeFault
{
    enum class Kind {
        // The route's own answer, after `delay`.
        Normal,
        // `response` instead of the route's answer.
        Reply,
        // Reads the request and never answers; the connection stays open.
        NoAnswer,
        // Drops the connection with a TCP reset.
        Reset,
        // Reads the whole request, then closes the connection in order without a byte of answer.
        CloseWithoutAnswer,
        // Reads the request head and nothing more: the body stops on its way (once the buffers on
        // the way are full) and no answer comes; the connection stays open.
        StallBody,
        // Reads the request body at `readRate` bytes a second (a logger on a slow link), and once
        // it has taken the last byte answers as the route does.
        ReadSlowly,
    };

    Kind kind = Kind::Normal;
    FakeResponse response = {};
    std::chrono::milliseconds delay { 0 };
    // How many requests it applies to; -1 for every one until cleared.
    int times = -1;
    // How many matching requests it lets through untouched first (a failure on the third page).
    int after = 0;
    // ReadSlowly: the body bytes taken a second.
    qint64 readRate = 0;

    static FakeFault reply(FakeResponse response);
    static FakeFault status(int status, const nlohmann::ordered_json &document);
    static FakeFault delayed(std::chrono::milliseconds delay);
    static FakeFault noAnswer();
    static FakeFault reset();
    static FakeFault closeWithoutAnswer();
    static FakeFault stallBody();
    static FakeFault readSlowly(qint64 bytesPerSecond);
    // A redirect to `location` with no body.
    static FakeFault redirect(const QByteArray &location, int status = 302);
};
