#pragma once

#include "components/sensor_settings/sensor_type_form.h"

// The form of an analog 4-20 mA sensor: the analog input (1 to 6) it is wired to and the values that
// 4 mA and 20 mA stand for. Its settings: "analog_input_channel_index" (0..5), "value_of_4_mah" and
// "value_of_20_mah" (reals). The two values are not compared with each other.
//
// Controls: "analogInputDropdown", "value4mAField", "value20mAField".
class Analog420mASensor : public SensorTypeForm
{
    Q_OBJECT

public:
    Analog420mASensor(
        const DeviceSensor &sensor, ApplyCallback onApply, CancelCallback onCancel, QWidget *parent = nullptr);

protected:
    std::optional<QString> settingsText() override;

private:
    ChoiceDropdown *m_analogInput;
    NumberField *m_value4mA;
    NumberField *m_value20mA;
};
