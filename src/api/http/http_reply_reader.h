#pragma once

#include "api/http/reply_budget.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QList>

#include <functional>
#include <memory>
#include <optional>

class ContentDecoder;
class QObject;

// Reads one HTTP/1.1 reply as its bytes arrive, however they are cut: the status line, the header
// lines, then the body by its Content-Length, by chunked transfer encoding or up to the end of the
// connection. It reads the lenient forms servers still send: empty lines before the status line,
// header lines folded onto the next (joined with a space), a Content-Length repeated with the same
// value, the "identity" coding. A body in gzip or deflate (as a Content-Encoding or a transfer
// coding) is decoded as it arrives, what it decodes to bounded as a plain body is; a body in a
// coding it cannot decode is a broken reply, never handed on as if it were plain. A framing it
// cannot trust (a Content-Length that is not a plain number, or two that differ) is a broken
// reply, never a guess at where the body ends.
// Everything it keeps is bounded, and each bound is checked before the bytes it bounds are kept: a
// line, the whole head (interim 1xx heads and trailers included, however many lines it has), a
// chunk's size line, and the body by its cap and by the budget shared by all replies.
// The body's room grows as its bytes come, never to an announced length it has not seen, and a long
// body is held in blocks until it is complete, never as a growing copy beside the old one. When the
// budget has no room for the next bytes, the reader takes no more of them and waits (waitForRoom):
// its caller keeps them and reads no further meanwhile.
//
// A streamed reader (a camera's picture or MJPEG stream) bounds the head the same way, then hands the
// body on as it comes: takeBody() between reads gives what arrived since the last take. The whole
// body has no cap there; what it holds is bounded by its caller, who reads no more from the
// connection while it holds enough (body bytes never outnumber the bytes read, so a streamed body
// in any coding is refused as broken).
class HttpReplyReader
{
public:
    // A status line, a header or trailer line, a chunk-size line with its extensions.
    static constexpr qsizetype maximumLineBytes = 8 * 1024;
    static constexpr qsizetype maximumHeadBytes = 64 * 1024;

    enum class Failure {
        None,
        // Not an HTTP/1.x reply as it can be read, or one cut short by the end of the connection.
        Malformed,
        // The status line, a header or trailer line, or the head past their bounds.
        HeadTooLarge,
        // A chunk-size line past its bound.
        ChunkLineTooLong,
        // A body, announced or received, past the cap.
        BodyTooLarge,
        // The memory for the body could not be had.
        OutOfMemory,
        // The body came in a coding not decoded here (br, one unknown, several, or any coding of a
        // streamed body): contentCoding() names it.
        UnreadCoding,
        // The body does not decode in the coding it names (broken, cut short, or followed by bytes
        // that are not of it).
        BrokenCoding,
    };

    explicit HttpReplyReader(qint64 maximumBodyBytes);
    static HttpReplyReader streamed();
    // A reader of a head alone, as a proxy answers a request for a tunnel: complete once the final
    // status line and header lines have arrived, it takes none of the bytes after them.
    static std::unique_ptr<HttpReplyReader> headOnly();
    ~HttpReplyReader();
    HttpReplyReader(const HttpReplyReader &) = delete;
    HttpReplyReader &operator=(const HttpReplyReader &) = delete;

    // Reads the next bytes of the connection; gives how many it took. It takes them all unless the
    // reply has ended (complete or failed: the rest is ignored) or the budget has no room for the
    // body's next bytes (isWaitingForRoom()): the rest must then be given again once there is.
    qsizetype read(QByteArrayView bytes);
    // The same as read(); bytes that are all body, coming to a streamed reader that holds none,
    // are kept as they are, without a copy.
    qsizetype readShared(const QByteArray &bytes);
    // Whether the body's next bytes wait for room in the budget.
    bool isWaitingForRoom() const { return m_roomWanted > 0; }
    // Calls `ready` from the event loop of `context`'s thread once the room the body waits for has
    // been set aside for it (see ReplyBudget::Lease::waitForRoom); the bytes can then be given again.
    void waitForRoom(QObject *context, std::function<void()> ready);
    // The connection has ended: a body that runs to it is complete, anything else unfinished fails.
    void endOfInput();
    // The exchange was ended before the reply was (a time limit, the user's stop): whatever it held
    // goes, and it fails as a broken reply.
    void abandon();

    bool isComplete() const { return m_state == State::Complete; }
    // Whether it needs no more bytes: complete, or failed.
    bool isFinished() const { return m_state == State::Complete || m_state == State::Failed; }
    Failure failure() const { return m_failure; }
    // Whether the final status line and header lines have arrived.
    bool headArrived() const { return m_headArrived; }

    int status() const { return m_status; }
    // The first Content-Type, as sent.
    QByteArray contentType() const { return m_contentType; }
    // Every WWW-Authenticate value of the final head, joined by commas as one list of challenges.
    QByteArray challenges() const { return m_challenges; }
    // The coding the body was decoded from ("gzip", "deflate"), or those it came in when they are
    // not decoded here ("br"); empty for a body that came as it is.
    QByteArray contentCoding() const { return m_contentCoding; }
    // The body's length as its Content-Length frames it (coded, when it is); none when it runs to
    // the end of the connection or comes in chunks.
    std::optional<qint64> announcedLength() const { return m_announcedLength; }
    // The body received so far (since the last take); the reader keeps none of it afterwards, and
    // what it took of the budget goes back: the bytes are no longer in flight.
    QByteArray takeBody();
    // What the body holds of the budget, to go on holding it as long as the body is used (until
    // its JSON has been read); takeBody() then gives nothing back.
    ReplyBudget::Lease takeLease();
    // The body bytes held until the next take.
    qint64 heldBodyBytes() const { return m_bodySize - m_bodyTaken; }
    bool isStreamed() const { return m_streamed; }
    qint64 maximumBodyBytes() const { return m_maximumBody; }

private:
    enum class State {
        StatusLine,
        HeaderLines,
        Body,
        ChunkSize,
        ChunkData,
        ChunkEnd,
        Trailers,
        Complete,
        Failed,
    };
    enum class Framing { None, Length, Chunked, UntilClose };

    HttpReplyReader(qint64 maximumBodyBytes, bool streamed, bool headOnly = false);

    // Takes bytes of `input` from `position` up to a line end into the line being read; the whole
    // line once it has ended (without CR LF or LF), none while it goes on. A line past its bound
    // fails with `tooLong`.
    std::optional<QByteArray> takeLine(QByteArrayView input, qsizetype &position, bool countInHead, Failure tooLong);
    void readStatusLine(const QByteArray &line);
    void readHeaderLine(const QByteArray &line);
    // The header line read last, with the lines folded onto it, is complete: what it says is taken.
    void takeHeader();
    void takeContentLength(QByteArrayView value);
    void endHead();
    // Sets the decoder up for the body's codings; false when it failed: a coding that cannot be
    // decoded, several codings, or any coding of a streamed body.
    bool startDecoding();
    void readChunkSize(const QByteArray &line);
    // Takes bytes of the body as they came, decoded when it is coded; gives how much it took: less
    // than all when it failed, or waits for room.
    qsizetype appendBody(QByteArrayView bytes);
    qsizetype appendCoded(QByteArrayView coded);
    // Keeps bytes of the body, within its cap and the budget; gives how much it kept, as above.
    qsizetype keepBody(QByteArrayView bytes);
    bool makeRoom(qint64 extra);
    // The reply is complete: a body kept in blocks becomes one.
    void complete();
    // The body held in blocks becomes one; false when the memory for it could not be had.
    bool joinBlocks();
    void fail(Failure failure);

    State m_state = State::StatusLine;
    Failure m_failure = Failure::None;
    Framing m_framing = Framing::None;
    const qint64 m_maximumBody;
    const bool m_streamed;
    const bool m_headOnly;

    QByteArray m_line;
    qsizetype m_headBytes = 0;
    bool m_headArrived = false;
    // Whether a header line came before, which a folded line may continue; the name and value of
    // that line when it was a header, folded lines joined to the value with a space.
    bool m_canFold = false;
    QByteArray m_headerName;
    QByteArray m_headerValue;

    int m_status = 0;
    QByteArray m_contentType;
    bool m_contentTypeSeen = false;
    // The digits of every Content-Length value, without leading zeros, while they agree; whether
    // one was not a plain number or disagreed.
    std::optional<QByteArray> m_contentLength;
    bool m_contentLengthBroken = false;
    // The transfer codings and the content codings in the order they were applied, in lower case.
    QByteArrayList m_transferCodings;
    QByteArrayList m_contentCodings;
    QByteArray m_contentCoding;
    std::unique_ptr<ContentDecoder> m_decoder;
    // Decoded bytes that wait for room in the budget. When the decoder had taken in every coded
    // byte given to it then, the last of them was told as not taken, so that it is given again with
    // the room: it is then passed over.
    QByteArray m_decodedWaiting;
    bool m_codedByteTakenAlready = false;
    QByteArray m_challenges;

    std::optional<qint64> m_announcedLength;
    // Body bytes still to come: of the announced length, or of the current chunk.
    qint64 m_remaining = 0;
    // A long body's full blocks, and the block being filled (the whole body once it is complete).
    QList<QByteArray> m_blocks;
    QByteArray m_body;
    qint64 m_bodySize = 0;
    // The body's bytes as they came, before they were decoded.
    qint64 m_receivedBodyBytes = 0;
    // What takeBody() has given of it.
    qint64 m_bodyTaken = 0;
    // The room set aside for the block being filled; the lease holds that of the whole body.
    qint64 m_blockRoom = 0;
    // The room the body waits for; zero when it does not wait.
    qint64 m_roomWanted = 0;
    ReplyBudget::Lease m_lease;
};
