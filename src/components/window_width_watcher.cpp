/*
 * Filters the events of a widget and of its current top-level window: the widget's ParentChange or
 * Show calls followWindow, which moves the filter to a new window and emits windowResized, and
 * each Resize of the followed window emits it too. The watcher is the widget's child, so it is
 * deleted with it.
 */
#include "components/window_width_watcher.h"

#include <QEvent>
#include <QWidget>

WindowWidthWatcher::WindowWidthWatcher(QWidget *widget)
    : QObject(widget)
    , m_widget(widget)
{
    widget->installEventFilter(this);
    followWindow();
}

int WindowWidthWatcher::windowWidthOf(const QWidget *widget)
{
    return widget->window()->width();
}

bool WindowWidthWatcher::eventFilter(QObject *watched, QEvent *event)
{
    // A widget learns of a new window by its own re-parenting, or by being shown after an
    // ancestor was re-parented.
    if (watched == m_widget && (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)) {
        followWindow();
    }
    if (watched == m_window && event->type() == QEvent::Resize) {
        Q_EMIT windowResized();
    }
    return QObject::eventFilter(watched, event);
}

void WindowWidthWatcher::followWindow()
{
    QWidget *window = m_widget->window();
    if (window == m_window) {
        return;
    }
    // The widget's own filter stays, since it carries the re-parenting news; only a former window
    // that was another widget loses the filter.
    if (m_window && m_window != m_widget) {
        m_window->removeEventFilter(this);
    }
    m_window = window;
    if (window != m_widget) {
        window->installEventFilter(this);
    }
    Q_EMIT windowResized();
}
