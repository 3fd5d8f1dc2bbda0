#pragma once

#include <QRect>
#include <QStringList>

class QWidget;

// Reading a table line or card as assistive technology does: the table draws its texts itself, so
// they are found as the accessible cells of the line or card, in order, beside the controls a cell
// builder made.

struct TablePart
{
    QString text; // a drawn text; empty for a control
    QWidget *control = nullptr; // the control a cell builder made, or nullptr for a drawn text
    QRect rect; // in the coordinates of the line or card
};

QList<TablePart> tableParts(const QWidget *area);
// The drawn texts alone, in order.
QStringList drawnTexts(const QWidget *area);
