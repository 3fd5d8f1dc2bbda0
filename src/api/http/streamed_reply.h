#pragma once

#include "api/http/http_reply.h"
#include "common/result.h"

#include <QByteArray>
#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class StreamedExchange;

// A reply whose status and headers have arrived and whose body is read as it arrives, with no
// time limit. Letting it go ends the exchange.
class StreamedReply
{
public:
    // The most bytes of the reply held between the connection and the reader (in the connection's
    // buffer, and of the body not yet read) before reading from the connection pauses. A peer that
    // sends faster than the reader takes (an MJPEG stream while its pictures are decoded) then waits
    // for the connection to drain instead of filling the memory; a read never gives more than this.
    static constexpr qint64 readBufferBytes = 1024 * 1024;

    explicit StreamedReply(std::shared_ptr<StreamedExchange> exchange);
    ~StreamedReply();
    StreamedReply(const StreamedReply &) = delete;
    StreamedReply &operator=(const StreamedReply &) = delete;

    int status() const { return m_status; }
    QByteArray contentType() const { return m_contentType; }
    // The body length that the reply announced (Content-Length); none when it announced none.
    std::optional<qint64> announcedLength() const { return m_announcedLength; }

    // The next bytes of the body, as soon as there are any; no bytes at the end of the body. Fails
    // when the exchange breaks or is ended: with connectionErrorText(), or with the text of the
    // bound that refused the reply's framing. A read may still be waiting when the reply is let go
    // or ended: it then fails.
    QCoro::Task<Result<ReplyBytes>> read();

    // Ends the exchange now; a waiting read fails.
    void abort();

private:
    std::shared_ptr<StreamedExchange> m_exchange;
    int m_status = 0;
    QByteArray m_contentType;
    std::optional<qint64> m_announcedLength;
};
