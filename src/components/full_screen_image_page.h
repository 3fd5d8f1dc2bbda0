#pragma once

#include <QWidget>

class QHBoxLayout;
class QToolButton;
class QVBoxLayout;

// A black full-screen page for pictures: a translucent black bar at its top with the back arrow
// and the page's actions at its right, and the content below it.
class FullScreenImagePage : public QWidget
{
    Q_OBJECT

public:
    explicit FullScreenImagePage(QWidget *parent = nullptr);

    // Adds an action at the right end of the bar, in white unless the caller gave it a colour.
    void addBarButton(QToolButton *button);
    QVBoxLayout *contentLayout() const { return m_content; }

    static constexpr int barIconSize = 24;

private:
    QHBoxLayout *m_bar;
    QVBoxLayout *m_content;
};
