#include "api/device_manager/streamed_reply.h"

#include "api/device_manager/reply_watch.h"

#include <QNetworkReply>

namespace {

// Takes the watch over, so that a read outlives the reply it was started on.
QCoro::Task<Result<ReplyBytes>> readFrom(std::shared_ptr<ReplyWatch> watch)
{
    while (true) {
        QNetworkReply *reply = watch->reply();
        if (reply == nullptr) {
            co_return failure(connectionErrorText());
        }
        if (reply->bytesAvailable() > 0) {
            co_return ReplyBytes { reply->read(StreamedReply::readBufferBytes) };
        }
        if (reply->isFinished()) {
            if (isTransportFailure(reply->error())) {
                co_return failure(connectionErrorText());
            }
            co_return ReplyBytes {};
        }
        co_await watch->nextChange();
    }
}

} // namespace

StreamedReply::StreamedReply(std::shared_ptr<ReplyWatch> watch)
    : m_watch(std::move(watch))
{
    if (const QNetworkReply *reply = m_watch->reply()) {
        m_status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        m_contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid()) {
            m_announcedLength = length.toLongLong();
        }
    }
}

StreamedReply::~StreamedReply()
{
    abort();
}

int StreamedReply::status() const
{
    return m_status;
}

QByteArray StreamedReply::contentType() const
{
    return m_contentType;
}

std::optional<qint64> StreamedReply::announcedLength() const
{
    return m_announcedLength;
}

QCoro::Task<Result<ReplyBytes>> StreamedReply::read()
{
    return readFrom(m_watch);
}

void StreamedReply::abort()
{
    m_watch->abort();
}
