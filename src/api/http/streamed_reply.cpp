/*
 * Turns a StreamedExchange into a reply whose body is read piece by piece. The reply copies the
 * status, content type and announced length once, when it is built. Each read() starts a coroutine
 * that shares ownership of the exchange and waits on it until body bytes, an end or a close
 * arrive.
 */
#include "api/http/streamed_reply.h"

#include "api/http/failure_texts.h"
#include "api/http/streamed_exchange.h"

namespace {

// Takes the exchange over, so that a read outlives the reply it was started on.
QCoro::Task<Result<ReplyBytes>> readFrom(std::shared_ptr<StreamedExchange> watched)
{
    while (true) {
        if (watched->wasClosed()) {
            co_return failure(connectionErrorText());
        }
        // Waiting body is taken before the finished check, so bytes that came before the end are
        // handed out first. Only when none are left does a finished exchange give its empty end
        // mark or its failure.
        QByteArray bytes = watched->takeBody();
        if (!bytes.isEmpty()) {
            co_return ReplyBytes { std::move(bytes) };
        }
        if (watched->isFinished()) {
            if (!watched->received()) {
                co_return failure(watched->refusal().value_or(connectionErrorText()));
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
    m_status = m_exchange->status();
    m_contentType = m_exchange->contentType();
    m_announcedLength = m_exchange->announcedLength();
}

StreamedReply::~StreamedReply()
{
    // Ending the exchange here wakes any read still waiting, and that read then fails.
    abort();
}

QCoro::Task<Result<ReplyBytes>> StreamedReply::read()
{
    // m_exchange is passed by value, so the coroutine holds its own shared_ptr and the exchange
    // lives until that read returns.
    return readFrom(m_exchange);
}

void StreamedReply::abort()
{
    m_exchange->abort();
}
