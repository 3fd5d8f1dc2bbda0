#include "scene_waits.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QMetaEnum>
#include <QTimer>
#include <QWidget>

namespace {

// How often a wait looks at what it waits for.
constexpr std::chrono::milliseconds lookEvery { 10 };
// How long nothing may happen for the windows to count as at rest: longer than the frame (16 ms)
// into which screens gather a burst of changes before they show them.
constexpr std::chrono::milliseconds restTime { 50 };

QStringList &failures()
{
    static QStringList kept;
    return kept;
}

// Watches every event the application delivers, for the last one that did some work: anything but
// the ticks of timers and animations, the painting they cause, and the objects that are no widgets
// taking and dropping their children (a single-shot timer, this watch's own among them, joins and
// leaves the event dispatcher). A timer that does work (a list made a few rows a turn, a change
// shown with the next frame) shows through what its work sends: widgets made, laid out or shown,
// calls queued.
class WorkWatch : public QObject
{
public:
    WorkWatch()
    {
        m_sinceWork.start();
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~WorkWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

    std::chrono::milliseconds sinceWork() const { return std::chrono::milliseconds(m_sinceWork.elapsed()); }
    QString lastWork() const { return m_lastWork; }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Timer:
        case QEvent::UpdateRequest:
        case QEvent::UpdateLater:
        case QEvent::Paint:
        case QEvent::StyleAnimationUpdate:
            break;
        case QEvent::ChildAdded:
        case QEvent::ChildRemoved:
        case QEvent::ChildPolished:
            if (watched->isWidgetType()) {
                noteWork(watched, event);
            }
            break;
        default:
            noteWork(watched, event);
        }
        return false;
    }

private:
    void noteWork(const QObject *watched, const QEvent *event)
    {
        m_sinceWork.restart();
        m_lastWork = QStringLiteral("%1 to %2")
                         .arg(QString::fromLatin1(QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type())),
                             QString::fromLatin1(watched->metaObject()->className()));
    }

    QElapsedTimer m_sinceWork;
    QString m_lastWork;
};

// An animation with an end, still running on a shown widget: a bar sliding to its value. One
// without an end (a spinner) runs as long as what it shows lasts.
const QAbstractAnimation *runningAnimation()
{
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) {
            continue;
        }
        for (const QAbstractAnimation *animation : window->findChildren<QAbstractAnimation *>()) {
            const auto *widget = qobject_cast<const QWidget *>(animation->parent());
            if (animation->state() == QAbstractAnimation::Running && animation->totalDuration() >= 0
                && (!widget || widget->isVisible())) {
                return animation;
            }
        }
    }
    return nullptr;
}

} // namespace

bool SceneWaits::settle(std::chrono::milliseconds timeout)
{
    if (!failures().isEmpty()) {
        return false;
    }
    const QDeadlineTimer deadline(timeout);
    const WorkWatch watch;
    while (true) {
        // Deleted before they are looked at: a widget on its way out is no part of the picture.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        wait(lookEvery);
        const QAbstractAnimation *animation = runningAnimation();
        if (!animation && watch.sinceWork() >= restTime) {
            return true;
        }
        if (deadline.hasExpired()) {
            const QString busy = animation
                ? QStringLiteral("an animation of %1 still running")
                      .arg(QString::fromLatin1(animation->parent()->metaObject()->className()))
                : QStringLiteral("the last work %1").arg(watch.lastWork());
            failures().append(
                QStringLiteral("the windows did not come to rest within %1 ms (%2)").arg(timeout.count()).arg(busy));
            return false;
        }
    }
}

void SceneWaits::wait(std::chrono::milliseconds time)
{
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

bool SceneWaits::waitUntil(const std::function<bool()> &done, const QString &what, std::chrono::milliseconds timeout)
{
    if (!failures().isEmpty()) {
        return false;
    }
    const QDeadlineTimer deadline(timeout);
    while (!done()) {
        if (deadline.hasExpired()) {
            failures().append(QStringLiteral("%1 did not come within %2 ms").arg(what).arg(timeout.count()));
            return false;
        }
        wait(lookEvery);
    }
    // What came is shown: the widgets made for it are shown and laid out before the scene acts on
    // them, as a user would see them.
    return settle();
}

QStringList SceneWaits::takeFailures()
{
    return std::exchange(failures(), {});
}
