/*
 * Owns one application-wide thread, made on first use, with a context object living on it.
 * Requests queued to that object run there as coroutines that are not awaited. Each coroutine
 * times its exchange and tells a shared promise the reply. At exit the holder stops the thread and
 * waits for it.
 */
#include "api/device_manager/request_thread.h"

#include "api/device_manager/request_canceller.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QPromise>
#include <QThread>

#include <memory>

namespace {

class RequestThreadHolder
{
public:
    RequestThreadHolder()
    {
        m_thread.setObjectName(QStringLiteral("Logger requests"));
        // Moved before the thread starts, so every lambda queued to the context runs on the
        // request thread.
        m_context.moveToThread(&m_thread);
        m_thread.start();
    }

    ~RequestThreadHolder()
    {
        m_thread.quit();
        // wait blocks until the loop has ended, so no queued work still uses the context when the
        // members go.
        m_thread.wait();
    }

    QObject *context() { return &m_context; }

private:
    QThread m_thread;
    // Declared after the thread: it is deleted once the thread has ended.
    QObject m_context;
};

Q_GLOBAL_STATIC(RequestThreadHolder, requestThread)

QCoro::Task<> sendAndTell(QString baseAddress, LoggerRequest request, std::shared_ptr<QPromise<TimedReply>> promise)
{
    QElapsedTimer timer;
    // The timer starts on the request thread, so the time spent queued before sending is not
    // counted.
    timer.start();
    LoggerReply reply = co_await sendLoggerRequest(std::move(baseAddress), std::move(request));
    promise->addResult(TimedReply { std::move(reply), std::chrono::nanoseconds(timer.nsecsElapsed()) });
    promise->finish();
}

} // namespace

QObject *RequestThread::Detail::context()
{
    // Null once the holder has been destroyed at exit; call() then returns a future that is never
    // told.
    return requestThread.isDestroyed() ? nullptr : requestThread->context();
}

QFuture<TimedReply> RequestThread::send(QString baseAddress, LoggerRequest request)
{
    auto promise = std::make_shared<QPromise<TimedReply>>();
    QFuture<TimedReply> future = promise->future();
    promise->start();
    request.canceller = nullptr;
    if (requestThread.isDestroyed()) {
        // Only while the application ends.
        promise->addResult(TimedReply {});
        promise->finish();
        return future;
    }
    // The promise is shared, so it lives until sendAndTell has told it, whoever holds the future.
    QMetaObject::invokeMethod(
        requestThread->context(),
        [baseAddress = std::move(baseAddress), request = std::move(request), promise]() mutable {
            // Runs on by itself on the request thread until its reply is told.
            sendAndTell(std::move(baseAddress), std::move(request), std::move(promise));
        },
        Qt::QueuedConnection);
    return future;
}
