/*
 * Shows a strip of plain text over the bottom of a window and removes it after a time. The bar
 * watches its window's events so it follows resizes. showMessageBar first discards the bars
 * already on that window, so only one is left shown.
 */
#include "components/message_bar.h"

#include <QEvent>
#include <QTimer>

namespace {
constexpr int barHeight = 48;
}

MessageBar::MessageBar(QWidget *window, const QString &text)
    : QLabel(window)
{
    setObjectName(QStringLiteral("messageBar"));
    setTextFormat(Qt::PlainText);
    setText(text);
    setAccessibleName(text);
    setAlignment(Qt::AlignCenter);
    // The same dark strip in both themes, as message bars usually are.
    setStyleSheet(QStringLiteral("background-color: #323232; color: white; font-size: 14px;"));
    // Without this filter the bar would keep its first width and position after the window is
    // resized.
    window->installEventFilter(this);
    placeAtBottom();
}

MessageBar *showMessageBar(QWidget *context, const QString &text, std::chrono::milliseconds shownFor)
{
    QWidget *window = context->window();
    // Only direct children are searched, because bars are created as children of the window
    // itself. hide makes an old bar vanish at once, before deleteLater runs.
    const auto previous = window->findChildren<MessageBar *>(QString(), Qt::FindDirectChildrenOnly);
    for (MessageBar *bar : previous) {
        bar->hide();
        bar->deleteLater();
    }
    auto *bar = new MessageBar(window, text);
    bar->show();
    bar->raise();
    // The timer's context is the bar, so a bar deleted early by a newer message leaves no pending
    // call behind.
    QTimer::singleShot(shownFor, bar, &QObject::deleteLater);
    return bar;
}

bool MessageBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize) {
        placeAtBottom();
    }
    return QLabel::eventFilter(watched, event);
}

void MessageBar::placeAtBottom()
{
    const QWidget *window = parentWidget();
    // The bar spans the full width and is 48 pixels high, with its lower edge on the window's.
    setGeometry(0, window->height() - barHeight, window->width(), barHeight);
}
