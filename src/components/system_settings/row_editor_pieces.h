#pragma once

#include "components/choice_dropdown.h"

#include <QString>

#include <functional>

class QLineEdit;
class QPushButton;
class QWidget;

// Pieces the row editors of the system settings tables share: the editors are filled from a table
// row and hand their values back to the screen, which alone changes the document.
namespace RowEditorPieces {

// The editor of an expanded row on its highlighted background.
void highlight(QWidget *editor);

// The control under its label; the control takes the label as its accessible name.
QWidget *labelled(const QString &label, QWidget *control);

// A digits-only field holding `text` that takes, while typing, only numbers from min to max (or
// nothing); a text the program sets is not filtered.
QLineEdit *rangeField(const QString &objectName, const QString &hint, int min, int max, const QString &text);

ChoiceDropdown *dropdown(const QString &objectName, const QList<ChoiceDropdown::Choice> &choices, int value);

// "Apply" is the filled button; the others are outlined.
QPushButton *button(const QString &objectName, const QString &text, bool filled = false);

// The editor's buttons in a line that wraps on a narrow window.
QWidget *buttonRow(const QList<QPushButton *> &buttons);

// Asks "Are you sure" with the message and runs the action on Confirm, unless `context` has gone.
void confirm(QWidget *context, const QString &message, std::function<void()> action);

// "Default settings will be restored".
QString defaultsRestoredText();

} // namespace RowEditorPieces
