#pragma once

// Gives the memory this process has freed back to the system, where the C library would keep it.
// The GNU C library keeps what a thread frees in that thread's own heap for it to use again, and a
// pool runs each task on whichever of its threads is free: after a few large tasks (a workbook, a
// long range of records) every thread of the pool would keep the size of the largest it ran. Call
// it after such a task, on a background thread: it walks every heap. Does nothing elsewhere.
void releaseFreedMemory();
