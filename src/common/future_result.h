#pragma once

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFuture>

// The result of a future once it has finished, taken out of it instead of copied: a future holds
// its result for as long as any copy of it lives (the watcher that awaiting it makes lives until
// the event loop deletes it), and the copy of a parsed document is a deep one.
template <typename T> QCoro::Task<T> takeResultWhenFinished(QFuture<T> future)
{
    // Named before the wait: GCC 12 can destroy a temporary of a co_await expression twice.
    QFuture<void> finished(future);
    co_await finished;
    co_return future.takeResult();
}
