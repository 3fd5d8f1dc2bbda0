#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Responsive views pick their layout by the width of the application window, not by the space
// they are given. This follows the window a widget is in (also after the widget is moved into
// another window) and reports each resize of it.
class WindowWidthWatcher : public QObject
{
    Q_OBJECT

public:
    explicit WindowWidthWatcher(QWidget *widget);

    // The width of the widget's top-level window.
    static int windowWidthOf(const QWidget *widget);

Q_SIGNALS:
    void windowResized();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followWindow();

    QPointer<QWidget> m_widget;
    QPointer<QWidget> m_window;
};
