#include "scene_waits.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

void SceneWaits::wait(std::chrono::milliseconds time)
{
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

void SceneWaits::waitUntil(const std::function<bool()> &done, std::chrono::milliseconds timeout)
{
    const QDeadlineTimer deadline(timeout);
    while (!done() && !deadline.hasExpired()) {
        wait(std::chrono::milliseconds(10));
    }
}
