#include "scene_waits.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace {

QStringList &failures()
{
    static QStringList kept;
    return kept;
}

} // namespace

void SceneWaits::settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void SceneWaits::wait(std::chrono::milliseconds time)
{
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

bool SceneWaits::waitUntil(const std::function<bool()> &done, const QString &what, std::chrono::milliseconds timeout)
{
    const QDeadlineTimer deadline(timeout);
    while (!done()) {
        if (deadline.hasExpired()) {
            failures().append(QStringLiteral("%1 did not come within %2 ms").arg(what).arg(timeout.count()));
            return false;
        }
        wait(std::chrono::milliseconds(10));
    }
    return true;
}

QStringList SceneWaits::takeFailures()
{
    return std::exchange(failures(), {});
}
