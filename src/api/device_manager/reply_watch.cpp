/*
 * Routes the reply's four signals to noteChange, which posts at most one queued wake-up at a time.
 * That wake-up resumes the single stored coroutine handle, clearing it first. The shared pointer's
 * deleter aborts the reply and drops the handle before the watch is deleted later.
 */
#include "api/device_manager/reply_watch.h"

#include <QNetworkReply>

std::shared_ptr<ReplyWatch> ReplyWatch::make(QNetworkReply *reply)
{
    return std::shared_ptr<ReplyWatch>(new ReplyWatch(reply), [](ReplyWatch *watch) {
        watch->abort();
        // The handle is dropped so that a wake-up already posted finds nothing to resume.
        watch->m_waiting = {};
        watch->deleteLater();
    });
}

ReplyWatch::ReplyWatch(QNetworkReply *reply)
    : m_reply(reply)
{
    connect(reply, &QNetworkReply::metaDataChanged, this, &ReplyWatch::noteChange);
    connect(reply, &QNetworkReply::readyRead, this, &ReplyWatch::noteChange);
    connect(reply, &QNetworkReply::finished, this, &ReplyWatch::noteChange);
    connect(reply, &QObject::destroyed, this, &ReplyWatch::noteChange);
}

ReplyWatch::~ReplyWatch()
{
    if (m_reply) {
        // Disconnected first so the reply's remaining signals, such as destroyed, no longer reach
        // the dying watch.
        m_reply->disconnect(this);
        m_reply->deleteLater();
    }
}

bool ReplyWatch::headArrived() const
{
    // The status code attribute is valid only once the reply's head has been read.
    return m_reply && m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

void ReplyWatch::abort()
{
    if (m_reply) {
        m_reply->abort();
    }
}

void ReplyWatch::noteChange()
{
    if (m_wakeUpPosted) {
        return;
    }
    m_wakeUpPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_wakeUpPosted = false;
            // The handle is emptied before the resume, so a coroutine that awaits nextChange again
            // while running stores its fresh handle.
            if (std::coroutine_handle<> waiting = std::exchange(m_waiting, {})) {
                waiting.resume();
            }
        },
        Qt::QueuedConnection);
}
