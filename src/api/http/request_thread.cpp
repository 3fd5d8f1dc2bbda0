#include "api/http/request_thread.h"

#include "api/http/request_canceller.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QPromise>
#include <QThread>

#include <memory>

namespace {

void stopRequestThread();

class RequestThreadHolder
{
public:
    RequestThreadHolder()
    {
        m_thread.setObjectName(QStringLiteral("HTTP requests"));
        m_context.moveToThread(&m_thread);
        m_thread.start();
        // Stopped as the application ends, while its objects are still there to end their
        // exchanges with; the holder itself goes only after every static object.
        qAddPostRoutine(&stopRequestThread);
    }

    ~RequestThreadHolder() { stop(); }

    QObject *context() { return &m_context; }
    QThread *thread() { return &m_thread; }

    void stop()
    {
        if (!m_thread.isRunning() || QThread::currentThread() == &m_thread) {
            return;
        }
        // Exchanges still under way (the children of the context) end on their own thread before
        // it stops: none outlives it, and no socket is closed from another thread.
        QMetaObject::invokeMethod(
            &m_context,
            [this] {
                const QObjectList exchanges = m_context.children();
                qDeleteAll(exchanges);
            },
            Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

private:
    QThread m_thread;
    // Declared after the thread: it is deleted once the thread has ended.
    QObject m_context;
};

Q_GLOBAL_STATIC(RequestThreadHolder, requestThread)

void stopRequestThread()
{
    if (requestThread.exists() && !requestThread.isDestroyed()) {
        requestThread->stop();
    }
}

} // namespace

QObject *RequestThread::context()
{
    if (requestThread.isDestroyed() || !requestThread->thread()->isRunning()) {
        return nullptr;
    }
    return requestThread->context();
}

bool RequestThread::isCurrent()
{
    return !requestThread.isDestroyed() && QThread::currentThread() == requestThread->thread();
}

RequestCanceller *RequestThread::Detail::follower(RequestCanceller *canceller)
{
    if (!canceller || !context()) {
        return nullptr;
    }
    auto *follower = new RequestCanceller;
    if (canceller->isCancelled()) {
        follower->cancel();
    } else {
        // Queued to the request thread once the follower lives there: its requests are aborted
        // there, between their other events.
        QObject::connect(canceller, &RequestCanceller::cancelled, follower, &RequestCanceller::cancel);
    }
    follower->moveToThread(requestThread->context()->thread());
    return follower;
}

void RequestThread::Detail::release(RequestCanceller *follower)
{
    // On the request thread, where the follower lives: a cancel still on its way there dies with it.
    delete follower;
}
