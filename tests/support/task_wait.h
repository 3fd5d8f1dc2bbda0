#pragma once

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <expected>
#include <memory>
#include <optional>
#include <type_traits>

// Waits in a test for a coroutine to end, as QCoro::waitFor does, but never without a bound: a
// coroutine that has not ended by then fails the test at the line that awaited it, with a message
// naming what it waited for, and the test program goes on with its next test instead of hanging
// until the runner kills it. Used as an expression, like QCoro::waitFor:
//
//     const Result<DeviceStatus> status = WAIT_FOR_TASK(fetchDeviceStatus(base, token));
//
// A task that timed out yields a failure for a Result (so a check of it fails too), nothing for a
// task without a value, and a default value otherwise.
//
// The waits of a loop share one deadline, made before the loop, so that a fault fails the loop
// within one bound instead of one bound for every turn:
//
//     TaskWait::Deadline deadline;
//     for (QCoro::Task<QString> &read : reads) {
//         failures.append(WAIT_FOR_TASK_BY(std::move(read), deadline));
//     }
//
// A wait that runs out cannot end its coroutine: QCoro has no cancellation, destroying a Task
// leaves its coroutine running, and freeing a suspended coroutine by hand would leave whatever it
// awaits to resume freed memory. The coroutine goes on from the event loop of later waits and
// tests, so it must own what it touches. A routine holds copies of its arguments; an object of the
// application ends its own coroutines when it goes (they hold it in a QPointer), so a test may free
// it; a coroutine that touches an object of the test's own (a double, or what it was handed by
// reference) is awaited through TaskWait::keeping(), which holds that object until it has ended.
#define WAIT_FOR_TASK(task) TaskWait::finished((task), #task, TaskWait::Deadline(), __FILE__, __LINE__)
// The same with a bound of its own, for a task that runs out a longer time limit of its own.
#define WAIT_FOR_TASK_WITH_TIMEOUT(task, timeout)                                                                      \
    TaskWait::finished((task), #task, TaskWait::Deadline(timeout), __FILE__, __LINE__)
// The same by a deadline that the waits of a loop share.
#define WAIT_FOR_TASK_BY(task, deadline) TaskWait::finished((task), #task, (deadline), __FILE__, __LINE__)

namespace TaskWait {

// Far longer than anything awaited in a test takes on a busy machine, and far shorter than the
// runner's limit for a whole test program.
inline constexpr std::chrono::milliseconds defaultBound { 20'000 };

// A build with AddressSanitizer does the same work several times slower (a long refusal is read in
// five to seven times as long, most of it waited for beside other work): every bound there is four
// times as long.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int slowBuildFactor = 4;
#else
inline constexpr int slowBuildFactor = 1;
#endif

// A bound shared by several waits, counted from when it is made (and stretched by slowBuildFactor).
// Once one of its waits has run out, the later ones only take what has ended by then, without
// waiting: the test has failed already.
class Deadline
{
public:
    explicit Deadline(std::chrono::milliseconds bound = defaultBound)
        : m_bound(bound * slowBuildFactor)
    {
        m_clock.start();
    }

    std::chrono::milliseconds bound() const { return m_bound; }
    std::chrono::milliseconds remaining() const
    {
        return std::max(std::chrono::milliseconds(0), m_bound - std::chrono::milliseconds(m_clock.elapsed()));
    }

    bool hasRunOut() const { return m_runOut; }
    void setRunOut() { m_runOut = true; }

private:
    std::chrono::milliseconds m_bound;
    QElapsedTimer m_clock;
    bool m_runOut = false;
};

template <typename T> struct Outcome
{
    std::optional<T> value;
    bool ended = false;
    QPointer<QEventLoop> loop;
};

template <> struct Outcome<void>
{
    bool ended = false;
    QPointer<QEventLoop> loop;
};

// Holds the task to its end, which may come after the wait has given up: what it writes then is
// shared, not on the waiting test's stack.
template <typename T> QCoro::Task<> awaitInto(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome)
{
    if constexpr (std::is_void_v<T>) {
        co_await task;
    } else {
        outcome->value.emplace(co_await task);
    }
    outcome->ended = true;
    if (outcome->loop) {
        outcome->loop->quit();
    }
}

// The task, holding `owners` until it has ended, however long after its wait that is:
//
//     const auto store = std::make_shared<SlowSecretStore>();
//     MultiConnectionDBManager manager(*store);
//     WAIT_FOR_TASK(TaskWait::keeping(manager.getDBStations(), store));
template <typename T, typename... Owners> QCoro::Task<T> keeping(QCoro::Task<T> task, std::shared_ptr<Owners>... owners)
{
    (static_cast<void>(owners), ...);
    if constexpr (std::is_void_v<T>) {
        co_await task;
    } else {
        co_return co_await task;
    }
}

template <typename T> struct IsResult : std::false_type
{
};
template <typename V> struct IsResult<std::expected<V, QString>> : std::true_type
{
};

// Runs the event loop until the task has ended or the deadline has passed; once the deadline has
// passed, only the events already waiting are handled, so a task that has in fact ended is taken.
template <typename T> std::shared_ptr<Outcome<T>> runWithin(QCoro::Task<T> &&task, const Deadline &deadline)
{
    auto outcome = std::make_shared<Outcome<T>>();
    awaitInto(std::move(task), outcome);
    if (!outcome->ended) {
        QEventLoop loop;
        outcome->loop = &loop;
        QTimer::singleShot(deadline.remaining(), &loop, &QEventLoop::quit);
        loop.exec();
    }
    return outcome;
}

inline QByteArray timedOutText(const char *what, std::chrono::milliseconds bound)
{
    return QByteArray(what) + " did not end within " + QByteArray::number(bound.count()) + " ms";
}

template <typename T>
T finished(QCoro::Task<T> &&task, const char *what, Deadline &deadline, const char *file, int line)
{
    const std::shared_ptr<Outcome<T>> outcome = runWithin(std::move(task), deadline);
    if (outcome->ended) {
        if constexpr (!std::is_void_v<T>) {
            return std::move(*outcome->value);
        } else {
            return;
        }
    }
    const QByteArray text = timedOutText(what, deadline.bound());
    // One failure for the deadline: the waits after the first that ran out add nothing to it.
    if (!deadline.hasRunOut()) {
        deadline.setRunOut();
        QTest::qFail(text.constData(), file, line);
    }
    if constexpr (IsResult<T>::value) {
        return std::unexpected(QString::fromUtf8(text));
    } else if constexpr (!std::is_void_v<T>) {
        return T {};
    }
}

// A wait with a deadline of its own.
template <typename T>
T finished(QCoro::Task<T> &&task, const char *what, Deadline &&deadline, const char *file, int line)
{
    return finished(std::move(task), what, deadline, file, line);
}

} // namespace TaskWait
