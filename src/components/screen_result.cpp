/*
 * Lets a screen pushed onto a Navigator hand a value back to the coroutine that pushed it.
 * closeWith stores the value as a dynamic property on the screen and pops it; the LeaveWatcher
 * reads that property once the screen is no longer on the stack, and its left signal wakes
 * pushForResult.
 */
#include "components/screen_result.h"

#include "components/navigator.h"

#include <QCoroSignal>
#include <QPointer>

namespace {

const char *const resultProperty = "stelvaneScreenResult";

// Lives in the waiting coroutine's frame; notes the screen's result at the moment it leaves the
// stack, while the screen still exists (it is deleted later).
class LeaveWatcher : public QObject
{
    Q_OBJECT

public:
    LeaveWatcher(Navigator *navigator, QWidget *screen)
        : m_navigator(navigator)
        , m_screen(screen)
    {
        connect(navigator, &Navigator::currentScreenChanged, this, &LeaveWatcher::look);
    }

    QVariant result() const { return m_result; }

Q_SIGNALS:
    void left();

private:
    void look()
    {
        // Runs on every change of the current screen. It only stops listening and emits once the
        // screen is off the stack or already destroyed; a screen destroyed first gives an invalid
        // QVariant.
        if (m_screen && m_navigator->contains(m_screen)) {
            return;
        }
        disconnect(m_navigator, nullptr, this, nullptr);
        m_result = m_screen ? m_screen->property(resultProperty) : QVariant();
        Q_EMIT left();
    }

    Navigator *m_navigator;
    QPointer<QWidget> m_screen;
    QVariant m_result;
};

} // namespace

QCoro::Task<QVariant> ScreenResult::pushForResult(Navigator *navigator, QWidget *screen)
{
    // The watcher is connected before push, so every later change of the current screen is seen.
    // It lives in the coroutine frame until co_return.
    LeaveWatcher watcher(navigator, screen);
    navigator->push(screen);
    co_await qCoro(&watcher, &LeaveWatcher::left);
    co_return watcher.result();
}

bool ScreenResult::closeWith(QWidget *screen, const QVariant &result)
{
    Navigator *navigator = Navigator::of(screen);
    // Only the top screen may close this way; otherwise the property is left unset and nothing is
    // popped.
    if (!navigator || navigator->currentScreen() != screen) {
        return false;
    }
    screen->setProperty(resultProperty, result);
    return navigator->pop();
}

#include "screen_result.moc"
