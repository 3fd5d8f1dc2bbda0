#pragma once

#include "common/result.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

class QLineEdit;
class QPushButton;
class QWidget;

// Pieces of the logger's settings forms (station identity, data forwarding): labelled rows of
// text fields, the grey "Cancel" and green "Apply" buttons, and the confirmed write.
namespace SettingsForm {

// The label on the left and the control on the right; stacked on a narrow window. The control
// (or the field it passes its focus to) takes the label as its accessible name.
QWidget *labelledRow(const QString &label, QWidget *control);

// A one-line text field in the forms' decoration, following the theme.
QLineEdit *textField(const QString &objectName, const QString &hint);

// A text field whose text is hidden until its eye is pressed (objectName of the eye's action:
// objectName + "Visibility").
QLineEdit *secretField(const QString &objectName, const QString &hint);

// "Cancel" (grey; closes the screen of `view`) and "Apply" (green), right-aligned.
QWidget *cancelApplyButtons(QWidget *view, QPushButton **applyButton);

struct WriteTexts
{
    QString loading;
    QString doneTitle;
    QString doneMessage;
    QString failedTitle;
};

// Sends a write behind the loading dialog and shows how it ended: the information dialog, or the
// error dialog with the failure. `accepted` runs once the logger accepted it, also when the view
// went meanwhile, which then shows and closes nothing.
QCoro::Task<> write(QWidget *view, std::function<QCoro::Task<Result<bool>>()> send, WriteTexts texts,
    std::function<void()> accepted = {});

} // namespace SettingsForm
