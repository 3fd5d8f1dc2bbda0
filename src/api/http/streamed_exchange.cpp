/*
 * Runs one HTTP exchange on the request thread and hands its head, body pieces and end to a
 * follower object on the thread that made it. Shared carries them across under its mutex. On the
 * request thread, publish copies what the HttpExchange has read into Shared and posts one wakeUp.
 * On the follower's thread, wakeUp copies the head and end into the follower's own members and
 * resumes the coroutine held in m_waiting. takeBody drains the pieces and reports their size back
 * to the request thread, where every call on the HttpExchange is posted.
 */
#include "api/http/streamed_exchange.h"

#include "api/http/request_thread.h"

#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>

struct StreamedExchange::Shared
{
    QMutex mutex;
    // The follower, on the thread that made it; none once it has gone.
    StreamedExchange *listener = nullptr;
    // Set while a wakeUp is queued, so many publishes between two turns of the follower's loop
    // cost one wakeUp; wakeUp clears it first.
    bool wakeUpPosted = false;
    Head head;
    End end;
    QList<QByteArray> pieces;
    // Of the request thread, used only there.
    QPointer<HttpExchange> exchange;
};

std::shared_ptr<StreamedExchange> StreamedExchange::make(HttpExchange::Settings settings)
{
    // The deleter aborts, drops any waiting coroutine without resuming it, and leaves deletion to
    // the follower's event loop.
    return std::shared_ptr<StreamedExchange>(new StreamedExchange(std::move(settings)), [](StreamedExchange *watch) {
        watch->abort();
        watch->m_waiting = {};
        watch->deleteLater();
    });
}

StreamedExchange::StreamedExchange(HttpExchange::Settings settings)
    : m_shared(std::make_shared<Shared>())
{
    // Set before anything is posted, so the first publish or the failed start below can reach this
    // object.
    m_shared->listener = this;
    QObject *context = RequestThread::context();
    if (!context) {
        // Only while the application ends: it ends at once, as a broken connection.
        m_shared->end.finished = true;
        postWakeUp(*m_shared);
        return;
    }
    QMetaObject::invokeMethod(
        context,
        [shared = m_shared, settings = std::make_shared<HttpExchange::Settings>(std::move(settings))] {
            // A child of the request thread's own object, so that the thread ends it when it stops.
            auto *exchange = new HttpExchange(std::move(*settings), RequestThread::context());
            shared->exchange = exchange;
            // Both signals go through publish; with the exchange as context they run on the
            // request thread and stop when it is deleted.
            connect(exchange, &HttpExchange::readProgressed, exchange, [shared] { publish(shared); });
            connect(exchange, &HttpExchange::finished, exchange, [shared] { publish(shared); });
            exchange->start();
        },
        Qt::QueuedConnection);
}

StreamedExchange::~StreamedExchange()
{
    {
        const QMutexLocker locker(&m_shared->mutex);
        // Cleared under the mutex so that a publish running now on the request thread posts no
        // wakeUp to this object.
        m_shared->listener = nullptr;
    }
    if (QObject *context = RequestThread::context()) {
        // Deleted on its own thread; the QPointer makes this nothing when the exchange was never
        // made or is already gone.
        QMetaObject::invokeMethod(
            context, [shared = m_shared] { delete shared->exchange.data(); }, Qt::QueuedConnection);
    }
}

void StreamedExchange::abort()
{
    {
        const QMutexLocker locker(&m_shared->mutex);
        if (m_shared->end.finished || m_aborted) {
            return;
        }
        m_aborted = true;
        // Wakes the waiter at once, without waiting for the request thread to end the exchange.
        postWakeUp(*m_shared);
    }
    if (QObject *context = RequestThread::context()) {
        QMetaObject::invokeMethod(
            context,
            [shared = m_shared] {
                if (shared->exchange) {
                    shared->exchange->abort();
                }
            },
            Qt::QueuedConnection);
    }
}

void StreamedExchange::close()
{
    m_closed = true;
    abort();
}

QByteArray StreamedExchange::takeBody()
{
    QByteArray piece;
    {
        const QMutexLocker locker(&m_shared->mutex);
        // An exchange ended here keeps nothing it read, as a broken one.
        if (m_shared->pieces.isEmpty() || (m_aborted && !m_shared->end.finished)) {
            return {};
        }
        // All that waits, at once: each piece taken costs the taker a turn of its loop.
        const QList<QByteArray> pieces = std::exchange(m_shared->pieces, {});
        // A single piece is handed on as it is; several are joined into one buffer.
        if (pieces.size() == 1) {
            piece = pieces.constFirst();
        } else {
            for (const QByteArray &waiting : pieces) {
                piece += waiting;
            }
        }
    }
    // Reports how many bytes were taken; if the exchange has gone by then, nothing is reported.
    if (QObject *context = RequestThread::context()) {
        QMetaObject::invokeMethod(
            context,
            [shared = m_shared, taken = piece.size()] {
                if (shared->exchange) {
                    shared->exchange->streamedBodyTaken(taken);
                }
            },
            Qt::QueuedConnection);
    }
    return piece;
}

void StreamedExchange::publish(const std::shared_ptr<Shared> &shared)
{
    HttpExchange *exchange = shared->exchange;
    if (!exchange) {
        return;
    }
    QByteArray piece = exchange->handOnStreamedBody();
    const HttpReplyReader &reader = exchange->reader();
    const QMutexLocker locker(&shared->mutex);
    // The head is recorded once, the first time the exchange has it.
    if (!shared->head.arrived && exchange->headArrived()) {
        shared->head = { true, reader.status(), reader.contentType(), reader.challenges(), reader.announcedLength() };
    }
    if (!piece.isEmpty()) {
        shared->pieces.append(std::move(piece));
    }
    // The end, likewise, is recorded only once.
    if (exchange->isFinished() && !shared->end.finished) {
        shared->end = { true, exchange->reply().received, exchange->timedOut(), exchange->reply().refusal };
    }
    postWakeUp(*shared);
}

void StreamedExchange::postWakeUp(Shared &shared)
{
    if (!shared.listener || shared.wakeUpPosted) {
        return;
    }
    shared.wakeUpPosted = true;
    QMetaObject::invokeMethod(shared.listener, &StreamedExchange::wakeUp, Qt::QueuedConnection);
}

void StreamedExchange::wakeUp()
{
    {
        const QMutexLocker locker(&m_shared->mutex);
        m_shared->wakeUpPosted = false;
        m_head = m_shared->head;
        // Once an aborted exchange has a local end, a later end from the request thread does not
        // replace it.
        if (!m_aborted || !m_end.finished) {
            m_end = m_shared->end;
        }
    }
    // For example, after abort() and before the request thread finishes, m_end.finished is still
    // false, so it becomes finished, not received, not timed out, with no refusal.
    if (m_aborted && !m_end.finished) {
        // Ended here before the request thread ended it: a broken exchange, whatever comes after.
        m_end = { true, false, false, std::nullopt };
    }
    // The handle is cleared before resuming, so a coroutine that waits again from inside the
    // resume leaves a fresh handle.
    if (std::coroutine_handle<> waiting = std::exchange(m_waiting, {})) {
        waiting.resume();
    }
}
