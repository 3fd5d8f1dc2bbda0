#pragma once

class QPushButton;
class QWidget;

// The end of a form that opens inside a table row: the grey "Cancel" / "İptal" ("cancelButton") and
// the green "Apply" / "Uygula" ("applyButton"), right-aligned. The caller connects them.
namespace RowFormButtons {

QWidget *create(QPushButton **cancelButton, QPushButton **applyButton);

} // namespace RowFormButtons
