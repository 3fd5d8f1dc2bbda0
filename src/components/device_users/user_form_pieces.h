#pragma once

#include <QString>

class QComboBox;
class QPushButton;
class QWidget;

// Pieces the account forms (the user form and the profile) share.
namespace UserFormPieces {

// The forms' green action button ("Apply", "Change").
QPushButton *greenButton(const QString &objectName, const QString &text);

// A dropdown under its label, as tall as the labelled text fields beside it. The dropdown takes
// the label as its accessible name.
QWidget *labelledDropdown(const QString &label, QComboBox *dropdown);

// Styles the dropdown in the theme's colours, its shown entry in red when `warning` (no choice
// made, a passive account).
void styleDropdown(QComboBox *dropdown, bool warning);

} // namespace UserFormPieces
