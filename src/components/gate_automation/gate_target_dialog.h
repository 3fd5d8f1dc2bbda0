#pragma once

#include "components/dialog_handle.h"
#include "components/gate_automation/gate_target_level.h"

#include <QObject>

#include <functional>

class ColorNotifire;
class PopupDialog;
class QLabel;
class QLineEdit;

// The dialog in which the operator gives a gate its target level, in centimetres (at first) or in
// percent of the travel between the bounds it was opened with. Confirm checks the text, shows why it
// is refused (the dialog stays open with the text) or asks whether the gate should go there; when the
// operator agrees, the question and the dialog close and onTarget gets the level in centimetres.
// Dismissing it (Escape, a click beside it) sends nothing. objectName "gateTargetDialog"; the field
// "levelField", the mode switch "switchModeButton", the mode text "modeLabel", the button
// "targetConfirmButton".
class GateTargetDialog : public QObject
{
    Q_OBJECT

public:
    static DialogHandle open(
        QWidget *context, ColorNotifire &theme, double lower, double upper, std::function<void(double level)> onTarget);

private:
    GateTargetDialog(PopupDialog *dialog, ColorNotifire &theme, double lower, double upper,
        std::function<void(double level)> onTarget);

    void switchMode();
    void showMode();
    void confirm();

    PopupDialog *m_dialog;
    ColorNotifire &m_theme;
    const double m_lower;
    const double m_upper;
    std::function<void(double level)> m_onTarget;
    GateTargetLevel::Mode m_mode = GateTargetLevel::Mode::Centimetres;
    QLabel *m_modeLabel;
    QLineEdit *m_field;
};
