#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

// A scene is built on the window's own event loop: replies, timers and layouts happen while it
// waits. What a screen reads (from the fake logger, a file, a worker) is waited for until it has
// come, for at most a bound, and then the windows are let come to rest: the widgets made for what
// came are shown and laid out before the scene acts on them or its picture is taken. A wait that
// runs out is told with the scene, and the scene fails, rather than a picture being taken of a
// screen that is still reading or still laying itself out.
namespace SceneWaits {

// Far longer than anything a scene waits for takes on a busy machine.
inline constexpr std::chrono::milliseconds defaultBound { 10'000 };

// Runs the event loop until the application's windows are at rest: a turn of it went by in which
// nothing happened but the ticks of timers and animations and the painting they cause (no queued
// call, no layout, no widget shown, moved or deleted), and no animation that has an end is still
// running. An animation without an end (a spinner) and a clock show time going by: they are not
// waited for. False when the time ran out first, kept as a failure of the scene.
bool settle(std::chrono::milliseconds timeout = defaultBound);
// Runs the event loop for that long: only for a picture that shows time going by.
void wait(std::chrono::milliseconds time);
// Runs the event loop until `done` holds, looking every 10 ms, and then until the windows are at
// rest; false when the time ran out first, and then what it waited for is kept as a failure of the
// scene.
bool waitUntil(
    const std::function<bool()> &done, const QString &what, std::chrono::milliseconds timeout = defaultBound);
// The parent's child of that class (and name, when one is given) once the screen has made it;
// nullptr when it was not made within the bound, kept as a failure of the scene.
template <typename T> T *child(const QObject &parent, const QString &name = {})
{
    T *found = nullptr;
    waitUntil([&] { return (found = parent.findChild<T *>(name)) != nullptr; },
        QStringLiteral("a %1 %2").arg(QLatin1String(T::staticMetaObject.className()), name));
    return found;
}

// What the wait that ran out since the last call waited for. The scene has failed then: the waits
// after it give up at once, as what they would wait for follows from what did not come.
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
