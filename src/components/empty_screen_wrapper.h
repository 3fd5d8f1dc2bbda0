#pragma once

#include <QWidget>

class QScrollArea;

// A page that covers the whole window in the page background and shows its child column in a
// vertical scroll view. Follows the light/dark mode.
class Empty_Screen_Wrapper : public QWidget
{
    Q_OBJECT

public:
    // Takes ownership of the child.
    explicit Empty_Screen_Wrapper(QWidget *child, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }

private:
    void applyTheme();

    QScrollArea *m_scroll;
    QWidget *m_child;
};
