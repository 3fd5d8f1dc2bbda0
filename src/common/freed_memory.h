#pragma once

#include <QtGlobal>

// Gives the memory this process has freed back to the system, where the C library would keep it.
// The GNU C library keeps what a thread frees in that thread's own heap for it to use again, and a
// pool runs each task on whichever of its threads is free: after a few large tasks (a workbook, a
// long range of records) every thread of the pool would keep the size of the largest it ran. Call
// it after such a task, on a background thread: it walks every heap, and the kernel takes the pages
// back from every core, so it costs tens of milliseconds, and the next task takes them again
// page by page. Does nothing elsewhere.
void releaseFreedMemory();

// Held while large tasks that free much (workbooks) run: once none has been held for
// TimerInterval::FreedMemoryQuiet, releaseFreedMemory() runs on a thread of the global pool. A batch
// of workbooks shares one through a shared pointer, each task holding a copy until it ends, so the
// memory is handed back once after the batch instead of after each workbook; a batch that starts
// within the quiet time, as a second collection right after a first, finds the memory still there
// instead of taking it again from the system. Made and deleted on the interface thread.
class FreedMemoryRelease
{
public:
    FreedMemoryRelease();
    ~FreedMemoryRelease();
    Q_DISABLE_COPY_MOVE(FreedMemoryRelease)

    // How many releases have been started since the process began.
    static int startedReleases();
};
