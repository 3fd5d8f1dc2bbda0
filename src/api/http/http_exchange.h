#pragma once

#include "api/http/host_connection_limiter.h"
#include "api/http/http_reply.h"
#include "api/http/http_reply_reader.h"
#include "api/http/send_progress_relay.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslError>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

class OneShotBody;
class QTcpSocket;

// One HTTP/1.1 exchange with a logger, or with a camera on the logger's host, over a connection of
// its own, on the thread it lives on (the request thread: RequestThread). It writes the request
// once: its head, then its body as the connection takes it, with send progress. It reads the reply
// with HttpReplyReader as the bytes arrive, so every bound holds whether the request had a body or
// not, and only a small read buffer stands between the connection and the reader: what the reader
// has not taken in stays with the peer. When the replies in flight have spent their budget, the
// connection is read no further until room is given back (ReplyBudget), and neither its time limit
// nor its silence limit runs meanwhile: the exchange is held back by the other replies, not by its
// peer. Its waits have a bound of their own, as long as its time limit: the wait for its turn among
// its host's connections, and the wait for room while replies still arriving or waiting hold it (not
// while replies being read hold it: their room comes back as soon as they have been). What is left
// of that bound goes with the reply, for the wait for room to read its body. So it ends within twice
// its limit however many requests wait before it and however the peers of the replies before it
// trickle, while replies that wait behind others being read wait their turn.
//
// The body counts as sent once the peer has taken it, not once the system's send buffer has: the
// send progress and the wait for the answer follow the peer (SocketSendQueue).
//
// It goes by the system's proxy settings as the platform's client went (ProxyRoute): a plain http
// request to an HTTP proxy in absolute form, https through the proxy's tunnel, SOCKS through the
// connection's own.
//
// Streamed (a camera's picture or stream), the body is handed on as it comes instead of gathered:
// once the status and headers have arrived the time limit ends, and at most streamHeldBytes are
// held between the connection and the caller, counting what was handed on and not yet taken; past
// that nothing more is read until the caller has taken some, and the peer waits.
class HttpExchange : public QObject
{
    Q_OBJECT

public:
    struct Settings
    {
        // http or https (the peer verified in the standard way).
        QUrl url;
        // The request line and header lines, ending with the blank line.
        QByteArray head;
        // None for a request without a body.
        std::unique_ptr<OneShotBody> body;
        SendProgress sendProgress;
        qint64 maximumBodyBytes = 0;
        // The whole exchange, from its going out; negative: none.
        std::chrono::milliseconds timeLimit { -1 };
        // While the body goes out: ended once the peer has taken none of it for this long. Zero: none.
        std::chrono::milliseconds sendSilenceLimit { 0 };
        // Once the peer has taken the whole body: ended when the answer has not arrived whole within
        // this long, however it trickles. Zero: none.
        std::chrono::milliseconds answerTimeLimit { 0 };
        // Whether it waits for its turn among the connections of its host (HostConnectionLimiter)
        // before it goes out.
        bool limitedPerHost = false;
        // How long it may wait in all, for its turn and for room not held by replies being read;
        // past that it ends as timed out. None: as long as its time limit, or without one its
        // answer's limit, or its send's silence limit; without any of them, as long as it takes.
        std::optional<std::chrono::milliseconds> waitLimit;
        // Positive: the reply is streamed, with at most this many bytes held between the
        // connection and the caller (half in the connection's buffer, half of the body not yet
        // taken), and maximumBodyBytes and the time limit's hold on the body do not apply.
        qint64 streamHeldBytes = 0;
    };

    // The path and query of `url` as the request line carries them.
    static QByteArray requestTarget(const QUrl &url);
    // The request line and the header lines (Host, "Connection: close", the User-Agent naming the
    // application and its version, then `headers`), ending with the blank line; none when a value
    // cannot go into a header line as it is (a line break in it would write headers of its own).
    static std::optional<QByteArray> requestHead(
        const QByteArray &method, const QUrl &url, const QList<std::pair<QByteArray, QByteArray>> &headers);

    explicit HttpExchange(Settings settings, QObject *parent = nullptr);
    ~HttpExchange() override;

    // Goes out now, or once it has its turn on its host.
    void start();
    // Ends the exchange now; it fails.
    void abort();

    bool isFinished() const { return m_finished; }
    // The reply, once finished; a streamed one without its body.
    HttpReply takeReply() { return std::move(m_reply); }
    const HttpReply &reply() const { return m_reply; }
    // Whether it was ended by its time limit.
    bool timedOut() const { return m_timedOut; }
    // The head as it arrived (status, headers), and what it holds of a streamed body.
    const HttpReplyReader &reader() const { return m_reader; }
    // Whether the peer's head has arrived and was taken: a proxy's head that ended the exchange, or a
    // head the reader refused (a coding it does not read), is none.
    bool headArrived() const
    {
        return m_reader.headArrived() && !m_refusal && m_reader.failure() == HttpReplyReader::Failure::None;
    }
    // The streamed body's bytes that arrived since the last hand-on; they count as held until the
    // caller says it has taken them.
    QByteArray handOnStreamedBody();
    // The caller has taken that many of the bytes handed on; reading goes on if it had paused.
    void streamedBodyTaken(qint64 bytes);
    // Whether the connection was made and then ended by the peer before a byte of the reply.
    bool endedBeforeAnswer() const { return m_endedBeforeAnswer; }
    // How long it ran, from its going out to its end (or to now); not the wait for its turn.
    std::chrono::milliseconds activeTime() const;
    // How much of its waits' bound it has used, until its end (or now), and how much is left of it
    // (negative: it has none).
    std::chrono::milliseconds waitedTime() const;
    std::chrono::milliseconds waitLeft() const;

Q_SIGNALS:
    // Once, from the event loop.
    void finished();
    // Streamed: the head or more of the body has arrived; emitted as it happens.
    void readProgressed();

private:
    void goOut();
    // Through an HTTP proxy's tunnel: asks for it once connected to the proxy, and reads its answer
    // as a reply's head is read, within the head's bounds and the exchange's time limit.
    void askForTunnel();
    void readTunnelAnswer();
    void connected();
    void sendMore();
    void bytesWritten(qint64 bytes);
    // Follows what the peer has taken of the request: progress, the send's silence, and the start
    // of the answer's time once the body is all taken.
    void followTaken();
    void readAvailable();
    // The reader could not take all of `bytes` for want of room: the rest is kept until there is.
    void waitForRoom(QByteArrayView rest, const QByteArray &bytes);
    void roomGiven();
    // The waits' bound runs while it waits for its turn, or for room not held by replies being read
    // (ReplyBudget::roomWaitClock).
    void beginWait();
    void endWait();
    // What the wait under way has used of the bound.
    qint64 currentWaitMilliseconds() const;
    void waitLimitReached();
    void connectionEnded();
    void socketFailed();
    void finish(bool connectionEnded);
    bool isStreamed() const { return m_settings.streamHeldBytes > 0; }
    // What the connection's buffer holds of a streamed reply; the reader holds the rest.
    qint64 streamedSocketBufferBytes() const { return m_settings.streamHeldBytes / 2; }

    Settings m_settings;
    QPointer<QTcpSocket> m_socket;
    HttpReplyReader m_reader;
    // While an HTTP proxy's answer to the request for a tunnel is read.
    std::unique_ptr<HttpReplyReader> m_tunnelReader;
    QByteArray m_tunnelHead;
    // Whether the request went to an HTTP proxy that forwards it, and whether the proxy's setting
    // carries credentials.
    bool m_forwarded = false;
    bool m_proxyCredentialsGiven = false;
    QList<QSslError> m_certificateErrors;
    // The whole failure text, when the exchange knows why it failed better than its reader.
    std::optional<QString> m_refusal;
    std::unique_ptr<HostConnectionLimiter::Turn> m_turn;
    QElapsedTimer m_outClock;
    qint64 m_activeMilliseconds = -1;
    QTimer m_timeLimit;
    QTimer m_silence;
    QTimer m_answerLimit;
    // The bound of its waits, what is left of it, what was used of it, and where the wait under
    // way began: on the real clock for a turn, on the budget's clock for room.
    QTimer m_waitLimit;
    std::chrono::milliseconds m_waitLeft { -1 };
    qint64 m_waitedMilliseconds = 0;
    bool m_waiting = false;
    QElapsedTimer m_turnClock;
    std::chrono::milliseconds m_roomClockStart { 0 };
    // Polls what the peer has taken while the system holds bytes it has not acknowledged.
    QTimer m_takenWatch;
    qint64 m_bodyLength = 0;
    qint64 m_bodyHanded = 0;
    qint64 m_written = 0;
    qint64 m_bodyTaken = 0;
    qint64 m_progressShown = -1;
    qint64 m_received = 0;
    // Of a streamed body: handed on, not yet taken by the caller.
    qint64 m_streamHanded = 0;
    // Bytes read from the connection that wait for room in the budget, and what was left of the
    // time limit and of the answer's, and whether the silence limit ran, when the wait began.
    QByteArray m_waitingBytes;
    bool m_waitingForRoom = false;
    std::chrono::milliseconds m_timeLeft { -1 };
    bool m_silenceRan = false;
    std::chrono::milliseconds m_answerLeft { -1 };
    bool m_wentOut = false;
    bool m_connected = false;
    bool m_bodyGone = false;
    bool m_finished = false;
    bool m_endedBeforeAnswer = false;
    bool m_timedOut = false;
    // The peer has closed the connection; a streamed body may still wait in the socket's buffer.
    bool m_peerEnded = false;
    HttpReply m_reply;
};
