#pragma once

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <chrono>

// Runs the calling thread's events until `done` holds or `limit` has passed, and gives whether it
// holds; the thread sleeps between events. A loop of QCoreApplication::processEvents with a time
// would not: it returns at once when nothing is pending, whatever its flags, and so spins a core and
// loads the machine whose waits a benchmark measures. `done` is looked at every `look`.
template <typename Done>
bool runEventsUntil(Done done, std::chrono::milliseconds limit, std::chrono::milliseconds look = std::chrono::milliseconds(5))
{
    if (done()) {
        return true;
    }
    const QDeadlineTimer deadline(limit);
    QEventLoop loop;
    QTimer looking;
    QObject::connect(&looking, &QTimer::timeout, &loop, [&] {
        if (done() || deadline.hasExpired()) {
            loop.quit();
        }
    });
    looking.start(look);
    loop.exec();
    return done();
}

// Runs the calling thread's events for `time`, sleeping between them.
inline void runEventsFor(std::chrono::milliseconds time)
{
    runEventsUntil([] { return false; }, time);
}
