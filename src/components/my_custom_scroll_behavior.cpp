/*
 * Turns a left-button press and drag inside a scrollable view into scrolling, as an event filter.
 * A press records the view and the pointer's global position. Moves beyond the drag distance
 * scroll both bars by the pointer's movement. A release that ends a drag is swallowed, so it is
 * not taken as a click. The members carry this state between the events of one press, and reset
 * clears it.
 */
#include "components/my_custom_scroll_behavior.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>

namespace {

// The scroll view whose content contains the widget, unless the press is on a control that
// handles dragging itself (a scroll bar, a slider, a text input).
QAbstractScrollArea *dragTarget(QWidget *widget)
{
    // Walks from the pressed widget up to its window. A control that drags by itself ends the
    // search before any scroll view farther out is reached.
    for (QWidget *current = widget; current; current = current->parentWidget()) {
        if (qobject_cast<QAbstractSlider *>(current) || qobject_cast<QLineEdit *>(current)
            || qobject_cast<QTextEdit *>(current) || qobject_cast<QPlainTextEdit *>(current)) {
            return nullptr;
        }
        // A widget matches only when it is the viewport of its parent area, so other widgets in
        // the area's frame start no drag.
        if (auto *area = qobject_cast<QAbstractScrollArea *>(current->parentWidget())) {
            if (current == area->viewport()) {
                return area;
            }
        }
        if (current->isWindow()) {
            break;
        }
    }
    return nullptr;
}

bool canScroll(const QAbstractScrollArea *area)
{
    // A maximum above the minimum means there is content beyond the view along that axis.
    return area->verticalScrollBar()->maximum() > area->verticalScrollBar()->minimum()
        || area->horizontalScrollBar()->maximum() > area->horizontalScrollBar()->minimum();
}

} // namespace

bool MyCustomScrollBehavior::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        auto *widget = qobject_cast<QWidget *>(watched);
        // A press of another button leaves the state of an earlier press as it was.
        if (!widget || mouse->button() != Qt::LeftButton) {
            break;
        }
        QAbstractScrollArea *area = dragTarget(widget);
        if (area && canScroll(area)) {
            m_area = area;
            m_pressPosition = mouse->globalPosition().toPoint();
            m_lastPosition = m_pressPosition;
            m_dragging = false;
        } else {
            // A press outside a scrollable view clears the state of an earlier press, so later
            // moves pass through untouched.
            reset();
        }
        break;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // m_area is a QPointer, so an area deleted during the drag reads as null and the moves
        // pass on.
        if (!m_area || !(mouse->buttons() & Qt::LeftButton)) {
            break;
        }
        const QPoint position = mouse->globalPosition().toPoint();
        // Below the threshold the move still reaches the widget. Example: with a drag distance of
        // 10, a move of 4 right and 5 down is 9, which is not yet a drag.
        if (!m_dragging && (position - m_pressPosition).manhattanLength() < QApplication::startDragDistance()) {
            break;
        }
        if (!m_dragging) {
            // The control that took the press will not see its release: show it released now.
            if (auto *button = qobject_cast<QAbstractButton *>(watched)) {
                button->setDown(false);
            }
        }
        m_dragging = true;
        // Scrolling by the opposite of the movement makes the content follow the pointer. Moving
        // down 20 pixels lowers the vertical value by 20, held within the bar's range.
        const QPoint moved = position - m_lastPosition;
        m_lastPosition = position;
        m_area->horizontalScrollBar()->setValue(m_area->horizontalScrollBar()->value() - moved.x());
        m_area->verticalScrollBar()->setValue(m_area->verticalScrollBar()->value() - moved.y());
        // Returning true keeps every move of a drag from the widget under the pointer.
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // The release of a press that never became a drag passes through, so its click goes ahead.
        const bool dragged = m_area && m_dragging;
        reset();
        // A drag is not a click: the control under the finger must not fire.
        if (dragged) {
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void MyCustomScrollBehavior::reset()
{
    m_area = nullptr;
    m_dragging = false;
}
