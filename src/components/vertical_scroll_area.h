#pragma once

#include <QString>

class QScrollArea;
class QWidget;

// A frameless view that scrolls its content up and down (never sideways), the content resized to
// the view's width and drawn on the background of the widget beneath it. Takes ownership of it.
QScrollArea *verticalScrollArea(const QString &objectName, QWidget *content);

// Puts the content into the view with neither of them filling its background, so the widget
// beneath shows through. (Handing a widget to a scroll area turns its filling on, which lays the
// toolkit's window colour over the page.)
void setSeeThroughContent(QScrollArea *scroll, QWidget *content);
