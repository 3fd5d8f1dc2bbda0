#pragma once

#include <chrono>

// Every interval with which the screens count down, poll or keep something alive, in one place so
// that tests can shorten them (a 180-second countdown then runs in milliseconds). Screens read the
// interval when they start their timer; a change applies to timers started afterwards.
enum class TimerInterval {
    CountdownTick, // one step of a countdown dialog: 1 s
    CameraKeepAlive, // the request that keeps the cameras powered while the camera screen is open: 120 s
    AlarmAutoCheck, // the alarm watch of the saved stations: 30 s
    GatePolling, // the gate status, counted from the end of the previous poll: 3 s
    RefreshStatusClear, // how long a refreshed station card shows its status line: 2 s
    SnapshotReplyHead, // the wait for the status and headers of a camera snapshot: 60 s
    StreamReplyHead, // the wait for the status and headers of an MJPEG stream: 30 s
    SnapshotBodyIdle, // the longest pause in the body of a camera snapshot: 30 s
    MapTileRetry, // the first pause before a map tile that could not be fetched is asked for again: 2 s
    StreamPictureWait, // the longest a playing RTSP stream may bring no new picture, from its opening on: 30 s
    FreedMemoryQuiet, // how long no workbook may have been written before their freed memory is handed back: 5 s
    SnapshotBody, // the longest the body of a camera snapshot may take, however it trickles: 60 s
    StreamFirstPicture, // the longest an MJPEG stream may bring no picture once its head has come: 10 s
};

namespace TimerIntervals {

std::chrono::milliseconds interval(TimerInterval which);
// The interval the application runs with.
std::chrono::milliseconds defaultInterval(TimerInterval which);
// Replaces one interval, for tests; called on the interface thread before the timers start.
void setInterval(TimerInterval which, std::chrono::milliseconds length);
// Every interval back to its default.
void resetAll();

} // namespace TimerIntervals
