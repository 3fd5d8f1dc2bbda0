#pragma once

#include "api/device_manager/http_reply_reader.h"
#include "api/device_manager/logger_request.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <memory>

class OneShotBody;
class QTcpSocket;

// One HTTP/1.1 exchange with a logger over a connection of its own, on the calling thread. It
// writes the request once: its head, then its body as the connection takes it, with send progress.
// It reads the reply with HttpReplyReader as the bytes arrive, so every bound holds whether the
// request had a body or not, and only a small read buffer stands between the connection and the
// reader: what the reader has not taken in stays with the peer.
class LoggerExchange : public QObject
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
        // The whole exchange; negative: none.
        std::chrono::milliseconds timeLimit { -1 };
        // While the body goes out: ended once it has not moved for this long. Zero: none.
        std::chrono::milliseconds sendSilenceLimit { 0 };
        // Once the body has gone: ended once the logger has sent nothing for this long. Zero: none.
        std::chrono::milliseconds answerSilenceLimit { 0 };
    };

    explicit LoggerExchange(Settings settings, QObject *parent = nullptr);
    ~LoggerExchange() override;

    void start();
    // Ends the exchange now; it fails.
    void abort();

    bool isFinished() const { return m_finished; }
    // The reply, once finished.
    LoggerReply takeReply() { return std::move(m_reply); }
    // Whether the connection was made and then ended by the peer before a byte of the reply.
    bool endedBeforeAnswer() const { return m_endedBeforeAnswer; }

Q_SIGNALS:
    // Once, from the event loop.
    void finished();

private:
    void connected();
    void sendMore();
    void bytesWritten(qint64 bytes);
    void readAvailable();
    void connectionEnded();
    void socketFailed();
    void finish(bool connectionEnded);

    Settings m_settings;
    QPointer<QTcpSocket> m_socket;
    HttpReplyReader m_reader;
    QTimer m_timeLimit;
    QTimer m_silence;
    qint64 m_bodyLength = 0;
    qint64 m_bodyHanded = 0;
    qint64 m_written = 0;
    qint64 m_progressShown = -1;
    qint64 m_received = 0;
    bool m_connected = false;
    bool m_bodyGone = false;
    bool m_finished = false;
    bool m_endedBeforeAnswer = false;
    LoggerReply m_reply;
};
