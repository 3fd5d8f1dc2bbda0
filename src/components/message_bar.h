#pragma once

#include <QLabel>

#include <chrono>

// A short message along the bottom of the window, its text centred, that goes away by itself.
// One at a time: a new message replaces the one still shown. objectName "messageBar".
class MessageBar : public QLabel
{
    Q_OBJECT

public:
    explicit MessageBar(QWidget *window, const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeAtBottom();
};

// Shows the text over the window that holds the given view for the given time.
MessageBar *showMessageBar(
    QWidget *context, const QString &text, std::chrono::milliseconds shownFor = std::chrono::seconds(2));
