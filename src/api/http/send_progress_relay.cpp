#include "api/http/send_progress_relay.h"

#include <QMutex>
#include <QMutexLocker>
#include <QObject>

struct SendProgressRelay::Shared
{
    QMutex mutex;
    // Of the calling thread; none once the relay has gone.
    std::unique_ptr<QObject> context;
    SendProgress progress;
    qint64 sent = 0;
    qint64 total = 0;
    // False while a step is on its way to the calling thread.
    bool told = true;

    void tell()
    {
        SendProgress callback;
        qint64 sentNow = 0;
        qint64 totalNow = 0;
        {
            const QMutexLocker locker(&mutex);
            if (!context || this->told) {
                return;
            }
            told = true;
            callback = progress;
            sentNow = sent;
            totalNow = total;
        }
        callback(sentNow, totalNow);
    }
};

SendProgressRelay::SendProgressRelay(SendProgress progress)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->context = std::make_unique<QObject>();
    m_shared->progress = std::move(progress);
}

SendProgressRelay::~SendProgressRelay()
{
    std::unique_ptr<QObject> context;
    {
        const QMutexLocker locker(&m_shared->mutex);
        context = std::move(m_shared->context);
    }
    // A step still on its way is dropped with its receiver.
}

SendProgress SendProgressRelay::forwarder() const
{
    return [shared = m_shared](qint64 sent, qint64 total) {
        const QMutexLocker locker(&shared->mutex);
        if (!shared->context) {
            return;
        }
        shared->sent = sent;
        shared->total = total;
        if (!std::exchange(shared->told, false)) {
            return;
        }
        QMetaObject::invokeMethod(
            shared->context.get(), [shared] { shared->tell(); }, Qt::QueuedConnection);
    };
}
