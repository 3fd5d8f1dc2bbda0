#include "common/freed_memory.h"

#include "common/timer_intervals.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <atomic>

// Any header of the C library tells whether it is the GNU one.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

std::atomic<int> releases { 0 };
int held = 0;

void startRelease()
{
    releases.fetch_add(1, std::memory_order_relaxed);
    QThreadPool::globalInstance()->start(&releaseFreedMemory);
}

// The quiet time before the release, on the application's thread; none without an application.
QTimer *quietTimer()
{
    static QPointer<QTimer> timer;
    if (!timer && QCoreApplication::instance()) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, &startRelease);
    }
    return timer;
}

} // namespace

void releaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

FreedMemoryRelease::FreedMemoryRelease()
{
    ++held;
    if (QTimer *timer = quietTimer()) {
        timer->stop();
    }
}

FreedMemoryRelease::~FreedMemoryRelease()
{
    if (--held > 0) {
        return;
    }
    if (QTimer *timer = quietTimer()) {
        timer->start(TimerIntervals::interval(TimerInterval::FreedMemoryQuiet));
    } else {
        startRelease();
    }
}

int FreedMemoryRelease::startedReleases()
{
    return releases.load(std::memory_order_relaxed);
}
