#pragma once

#include <QRgb>
#include <QStringList>

class QWidget;

// Reading what a view shows through the objectName of its labels.

// The text of the first label of that name below the widget, or a text saying it is missing.
QString labelText(const QWidget &widget, const char *objectName);
// The texts of every label of that name, in the order they were made.
QStringList labelTexts(const QWidget &widget, const char *objectName);
// The text colour of the first label of that name; 0 when there is none.
QRgb labelColor(const QWidget &widget, const char *objectName);
