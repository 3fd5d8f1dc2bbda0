#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QAbstractScrollArea;

// Lets lists, tables and scroll views be dragged with the mouse as with a finger (touch is turned
// into mouse input by the toolkit). Installed once on the application: a press inside a scroll
// view that moves further than the drag distance scrolls the view and is not taken as a click.
// Text inputs keep their own drag, which selects text.
class MyCustomScrollBehavior : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reset();

    QPointer<QAbstractScrollArea> m_area;
    QPoint m_pressPosition;
    QPoint m_lastPosition;
    bool m_dragging = false;
};
