#pragma once

#include <QWidget>

class DecoratedLineEdit;
class QLabel;
class QLineEdit;
class SwitchButton;

// The first step of the setup wizard: the header of the held setup document. Every change (each
// keystroke of the description, each toggle, a picked end-of-day time) goes to the holder at once.
// The end-of-day time is stored as a UTC time of day and shown and picked as a local one.
//
// Controls: "setupDescriptionField", "saveSensorErrorsSwitch", "waitForExactTimeSwitch",
// "endOfDayTimeField" (read-only) and "endOfDayTimeButton", which opens the time picker.
class Step1_GeneralSettings : public QWidget
{
    Q_OBJECT

public:
    explicit Step1_GeneralSettings(QWidget *parent = nullptr);

    // Opens the time picker at the shown time.
    void textfiledtimepicker();

private:
    QWidget *switchLine(SwitchButton *toggle, const QString &title, const QString &explanation);
    void refresh();
    void applyTheme();

    DecoratedLineEdit *m_description;
    SwitchButton *m_saveSensorErrors;
    SwitchButton *m_waitForExactTime;
    QLineEdit *m_endOfDayTime;
};
