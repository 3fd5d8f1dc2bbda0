#pragma once

class QPushButton;
class QString;
class QWidget;

// The end of a form that opens inside a table row: the grey "Cancel" / "İptal" ("cancelButton") and
// the green "Apply" / "Uygula" ("applyButton"), right-aligned. The caller connects them.
namespace RowFormButtons {

QWidget *create(QPushButton **cancelButton, QPushButton **applyButton);
// The green "Apply" / "Uygula" alone, for a form inside a row form that has no Cancel of its own.
QPushButton *applyButton(const QString &objectName);

} // namespace RowFormButtons
