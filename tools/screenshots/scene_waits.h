#pragma once

#include <QCoroTask>
#include <QObject>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

// A scene is built on the window's own event loop: replies, timers and layouts happen while it
// waits. What a screen reads (from the fake logger, a file, a worker) is waited for until it has
// come, for at most a bound: a wait that runs out is told with the scene, and the tool fails, rather
// than a picture being taken of a screen that is still reading.
namespace SceneWaits {

// Far longer than anything a scene waits for takes on a busy machine.
inline constexpr std::chrono::milliseconds defaultBound { 10'000 };

// Runs the events already posted, deferred deletions included: a screen's first-frame work, and
// the layouts and rows it makes once shown.
void settle();
// Runs the event loop for that long: only for a picture that shows time going by.
void wait(std::chrono::milliseconds time);
// Runs the event loop until `done` holds, looking every 10 ms; false when the time ran out first,
// and then what it waited for is kept as a failure of the scene.
bool waitUntil(
    const std::function<bool()> &done, const QString &what, std::chrono::milliseconds timeout = defaultBound);
// What the waits that ran out since the last call waited for.
QStringList takeFailures();

// The task's value once it has ended; none when the time ran out first, kept as a failure.
template <typename T> std::optional<T> finished(QCoro::Task<T> task, const QString &what)
{
    // The guard ends with this call: a task that ends later has nothing left to write to.
    QObject guard;
    std::optional<T> value;
    QCoro::connect(std::move(task), &guard, [&value](T result) { value.emplace(std::move(result)); });
    waitUntil([&value] { return value.has_value(); }, what);
    return value;
}

} // namespace SceneWaits
