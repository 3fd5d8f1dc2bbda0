/*
 * Hands out a streamed logger reply. The head's status, content type and length are copied when
 * the reply is made. Each read waits on the shared exchange for the next body bytes, and an empty
 * result marks the end of the body.
 */
#include "api/device_manager/streamed_reply.h"

#include "api/device_manager/streamed_exchange.h"

namespace {

// Takes the exchange over, so that a read outlives the reply it was started on.
QCoro::Task<Result<ReplyBytes>> readFrom(std::shared_ptr<StreamedExchange> watched)
{
    while (true) {
        // A closed client fails the read even when body bytes are still held.
        if (watched->wasClosed()) {
            co_return failure(connectionErrorText());
        }
        LoggerExchange &exchange = watched->exchange();
        QByteArray bytes = exchange.takeStreamedBody();
        if (!bytes.isEmpty()) {
            co_return ReplyBytes { std::move(bytes) };
        }
        if (exchange.isFinished()) {
            // Finished without a reply: the logger's refusal text if it gave one, else the
            // connection error.
            if (!exchange.reply().received) {
                co_return failure(exchange.reply().refusal.value_or(connectionErrorText()));
            }
            co_return ReplyBytes {};
        }
        co_await watched->nextChange();
    }
}

} // namespace

StreamedReply::StreamedReply(std::shared_ptr<StreamedExchange> exchange)
    : m_exchange(std::move(exchange))
{
    const HttpReplyReader &reader = m_exchange->exchange().reader();
    m_status = reader.status();
    m_contentType = reader.contentType();
    m_announcedLength = reader.announcedLength();
}

StreamedReply::~StreamedReply()
{
    abort();
}

QCoro::Task<Result<ReplyBytes>> StreamedReply::read()
{
    return readFrom(m_exchange);
}

void StreamedReply::abort()
{
    m_exchange->abort();
}
