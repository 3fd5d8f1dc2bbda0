#pragma once

#include "api/device_manager/logger_request.h"

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

// A reply with the time its exchange took.
struct TimedReply
{
    LoggerReply reply;
    // From sending the request to the last byte of its reply, or to its failure.
    std::chrono::nanoseconds elapsed { 0 };
};

// Requests whose time is measured go out from a thread of their own that does nothing but send
// requests and take in their replies: a reply never waits there for other work, so a busy
// interface thread neither makes it look slow nor lets its time limit run out meanwhile.
namespace RequestThread {

// Sends the request from the request thread, as sendLoggerRequest does; the future is told the
// reply there. The request carries no canceller, since it is read on another thread.
QFuture<TimedReply> send(QString baseAddress, LoggerRequest request);

// Runs `work` on the request thread: the routine it starts there runs to its end there, requests,
// replies and their reading, and the future is told its result. `work` holds its own copies of what
// it needs (as its captures), never a pointer to an object of the calling thread.
template <typename T> QFuture<T> call(std::function<QCoro::Task<T>()> work);

namespace Detail {
QObject *context();
template <typename T>
QCoro::Task<> runAndTell(std::function<QCoro::Task<T>()> work, std::shared_ptr<QPromise<T>> promise)
{
    // The task is named before it is awaited: GCC 12 mishandles a temporary in a co_await.
    QCoro::Task<T> running = work();
    T result = co_await std::move(running);
    promise->addResult(std::move(result));
    promise->finish();
}
} // namespace Detail

template <typename T> QFuture<T> call(std::function<QCoro::Task<T>()> work)
{
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    QObject *context = Detail::context();
    if (!context) {
        // Only while the application ends: the future is never told.
        return future;
    }
    QMetaObject::invokeMethod(
        context, [work = std::move(work), promise]() mutable { Detail::runAndTell<T>(std::move(work), promise); },
        Qt::QueuedConnection);
    return future;
}

} // namespace RequestThread
