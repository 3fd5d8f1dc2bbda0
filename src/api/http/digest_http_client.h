#pragma once

#include "api/http/streamed_reply.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>

class StreamedExchange;

// Why a streamed reply could not be opened.
enum class StreamFailure {
    // The status and headers did not arrive within the limit.
    TimedOut,
    // The client was closed (or deleted) while the request waited.
    Closed,
    // A 401 whose challenge cannot be answered: no digest challenge the client can compute.
    Unanswerable,
    // The reply's status line, header lines or chunk framing went past their bounds, or the memory
    // for it could not be had: StreamOpening::refusal tells which.
    Refused,
    // Anything else: a malformed address, a refused or broken connection.
    Connection,
};

// A streamed reply whose head has arrived, or why there is none. (A QCoro::Task of a std::expected
// holding a unique_ptr does not compile with GCC 12's standard library; see ReplyBytes.)
struct StreamOpening
{
    std::unique_ptr<StreamedReply> reply;
    // Why `reply` is empty.
    StreamFailure failure = StreamFailure::Connection;
    // With StreamFailure::Refused: the text that tells which bound refused the reply.
    QString refusal;
};

// The HTTP client of one camera: the camera's user name and password, given to a digest challenge
// once per request. A 401 answer is met by sending the request once more with the digest answer; if
// that is refused too, its 401 is the reply. Each request goes over a connection of its own, read
// as a logger's reply is read, with the same bounds on its status line, header lines and chunk
// framing. Replies are streamed: only the wait for the status and headers is limited, the body then
// arrives for as long as it takes (a snapshot's progress, an endless MJPEG stream), held only up to
// StreamedReply::readBufferBytes while its reader is busy. The requests carry no headers beyond the
// client's own (Host, "Connection: close", User-Agent), "Accept-Encoding: identity" and the digest
// answer.
class DigestHttpClient : public QObject
{
    Q_OBJECT

public:
    DigestHttpClient(QString username, QString password, QObject *parent = nullptr);
    ~DigestHttpClient() override;

    // GET `url`; `headLimit` covers the wait for the status and headers, the challenge and its
    // answer included.
    QCoro::Task<StreamOpening> get(QUrl url, std::chrono::milliseconds headLimit);

    // Ends every exchange of this client: a get() still waiting fails with StreamFailure::Closed,
    // a body being read breaks off.
    void close();

private:
    static QCoro::Task<StreamOpening> open(
        QPointer<DigestHttpClient> client, QUrl url, std::chrono::milliseconds headLimit);
    // A new exchange of this client, started.
    std::shared_ptr<StreamedExchange> start(
        const QUrl &url, const QByteArray &head, std::chrono::milliseconds timeLimit);

    QString m_username;
    QString m_password;
    QList<std::weak_ptr<StreamedExchange>> m_exchanges;
};
