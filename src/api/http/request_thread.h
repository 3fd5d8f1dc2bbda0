#pragma once

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class RequestCanceller;

// One thread, the request thread, serves every exchange, with loggers and cameras alike. It does
// nothing but send requests and take in their replies (connecting, writing, framing, joining a
// body): a reply never waits there for the window's work, so a busy interface thread neither makes
// it look slow nor lets its time limit run out meanwhile, and a reply's framing never costs the
// window. Routines that read many replies run there whole (RequestThread::call).
namespace RequestThread {

// The object of the request thread that posted work runs on; none while the application ends.
QObject *context();
// Whether the calling thread is the request thread.
bool isCurrent();

// Runs `work` on the request thread: the routine it starts there runs to its end there, requests,
// replies and their reading, and the future is told its result. `work` holds its own copies of what
// it needs (as its captures), never a pointer to an object of the calling thread. It is given a
// canceller of the request thread for its requests, cancelled when `canceller` (of the calling
// thread) is; none without one.
template <typename T>
QFuture<T> call(std::function<QCoro::Task<T>(RequestCanceller *)> work, RequestCanceller *canceller = nullptr);

namespace Detail {
// A canceller of the request thread that is cancelled when `canceller` is, at once when it already
// is; none without one. Whoever runs on the request thread with it deletes it there.
RequestCanceller *follower(RequestCanceller *canceller);
void release(RequestCanceller *follower);
template <typename T>
QCoro::Task<> runAndTell(std::function<QCoro::Task<T>(RequestCanceller *)> work, RequestCanceller *follower,
    std::shared_ptr<QPromise<T>> promise)
{
    // The task is named before it is awaited: GCC 12 mishandles a temporary in a co_await.
    QCoro::Task<T> running = work(follower);
    T result = co_await std::move(running);
    release(follower);
    promise->addResult(std::move(result));
    promise->finish();
}
} // namespace Detail

template <typename T>
QFuture<T> call(std::function<QCoro::Task<T>(RequestCanceller *)> work, RequestCanceller *canceller)
{
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    QObject *context = RequestThread::context();
    if (!context) {
        // Only while the application ends: the future is never told.
        return future;
    }
    RequestCanceller *follower = Detail::follower(canceller);
    QMetaObject::invokeMethod(
        context,
        [work = std::move(work), follower, promise]() mutable {
            Detail::runAndTell<T>(std::move(work), follower, promise);
        },
        Qt::QueuedConnection);
    return future;
}

} // namespace RequestThread
