#pragma once

#include <QString>

class QScrollArea;
class QWidget;

// A frameless view that scrolls its content up and down (never sideways), the content resized to
// the view's width and drawn on the background of the widget beneath it. Takes ownership of it.
QScrollArea *verticalScrollArea(const QString &objectName, QWidget *content);
