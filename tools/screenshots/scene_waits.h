#pragma once

#include <chrono>
#include <functional>

// A scene is built on the window's own event loop: replies, timers and layouts happen while it waits.
namespace SceneWaits {

// Runs the event loop for that long.
void wait(std::chrono::milliseconds time);
// Runs the event loop until `done` holds or the time is up, looking every 10 ms.
void waitUntil(const std::function<bool()> &done, std::chrono::milliseconds timeout = std::chrono::seconds(5));

} // namespace SceneWaits
