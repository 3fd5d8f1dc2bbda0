#pragma once

#include "components/sensor_settings/sensor_type_form.h"

// The form of a pulse reader: the digital input (1 to 6) that gives the pulses, the amount one pulse
// stands for and the unit of the result. Its settings: "digital_input_channel_index" (0..5),
// "factor_per_pulse" (real; zero and negative amounts are allowed) and "unit_id" (a unit number).
//
// Controls: "digitalInputDropdown", "unitDropdown", "factorPerPulseField".
class PulseReaderSensor : public SensorTypeForm
{
    Q_OBJECT

public:
    PulseReaderSensor(
        const DeviceSensor &sensor, ApplyCallback onApply, CancelCallback onCancel, QWidget *parent = nullptr);

protected:
    std::optional<QString> settingsText() override;

private:
    ChoiceDropdown *m_digitalInput;
    ChoiceDropdown *m_unit;
    NumberField *m_factorPerPulse;
};
