/*
 * Builds a frameless scroll area that resizes its content to its own width and shows no horizontal
 * bar; setSeeThroughContent installs the content and turns off background filling on both the
 * content and the viewport.
 */
#include "components/vertical_scroll_area.h"

#include <QScrollArea>

QScrollArea *verticalScrollArea(const QString &objectName, QWidget *content)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(objectName);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSeeThroughContent(scroll, content);
    return scroll;
}

void setSeeThroughContent(QScrollArea *scroll, QWidget *content)
{
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
}
