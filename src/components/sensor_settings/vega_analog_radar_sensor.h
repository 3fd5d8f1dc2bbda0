#pragma once

#include "components/sensor_settings/sensor_type_form.h"

class QPushButton;

// The form of a radar level sensor on an analog input: the input (1 to 6) and the sensor's largest
// measured level in metres, chosen from 8, 15 and 30 m or typed in. The pencil button switches between
// the list and the typed level, carrying the level across where it can. Its settings:
// "analog_input_channel_index" (0..5) and "max_measuremenet_level_as_meter" (real).
//
// Controls: "analogInputDropdown", "meterEditButton", "meterPresetDropdown" (the list),
// "meterField" (the typed level).
class VegaAnalogRadarSensor : public SensorTypeForm
{
    Q_OBJECT

public:
    VegaAnalogRadarSensor(
        const DeviceSensor &sensor, ApplyCallback onApply, CancelCallback onCancel, QWidget *parent = nullptr);

    // Whether the level is typed in rather than chosen from the list.
    bool isFreeEntry() const { return m_freeEntry; }
    // The pencil button: from the list to the typed level or back. A typed level that does not read
    // as a number, or no choice in the list, keeps things as they are.
    void switchEntry();

protected:
    std::optional<QString> settingsText() override;

private:
    QWidget *meterControl();
    void showEntry();
    void drawEditIcon();

    bool m_freeEntry = false;
    ChoiceDropdown *m_analogInput;
    ChoiceDropdown *m_preset;
    NumberField *m_freeLevel;
    QPushButton *m_editButton;
};
