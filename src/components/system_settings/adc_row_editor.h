#pragma once

#include "apimodels/adc_setting.h"

#include <QLineEdit>
#include <QWidget>

class ChoiceDropdown;

// The editor of one analog input's calibration, shown in the expanded row of the system settings
// screen's analog input table: the raw readings of the low and the high point, each of which can
// be sampled from the logger, and the ripple filter. It starts from the row's values; what is
// typed or chosen reaches the screen only through its signals.
class AdcRowEditor : public QWidget
{
    Q_OBJECT

public:
    explicit AdcRowEditor(const AdcSetting &row, QWidget *parent = nullptr);

    QLineEdit *minField() const { return m_min; }
    QLineEdit *maxField() const { return m_max; }

Q_SIGNALS:
    // "Apply" with the edited values (the label and index of the row it started from).
    void applied(const AdcSetting &edited);
    // After the question was confirmed.
    void defaultsRequested();
    void oldValuesRequested();
    // A live reading of this input is wanted in the field.
    void sampleRequested(QLineEdit *field);

private:
    QWidget *sampledField(QLineEdit *field, const QString &label);
    void apply();

    AdcSetting m_row;
    QLineEdit *m_min;
    QLineEdit *m_max;
    ChoiceDropdown *m_sampleCount;
    QLineEdit *m_offset;
};
