#pragma once

#include "apimodels/device_sensor.h"
#include "components/sensor_settings/sensor_type_form.h"

#include <QWidget>

#include <functional>

class ChoiceDropdown;
class NumberField;

// The frame around a sensor's type form in its expanded row: the four settings every sensor has
// (sleep mode, the power output that feeds it, the sleep and start-up durations) above the form.
// The frame writes the sensor back: when the form applies its settings text, the frame stores that
// text and its own four values into the sensor in the setup holder and the holder notifies, which
// closes the row. It reads the sensor once, when it opens.
//
// Controls: "sleepModeDropdown", "powerOutputDropdown", "sleepDurationField", "initDurationField".
class CommonSensorSettings : public QWidget
{
    Q_OBJECT

public:
    // Builds the type form with the frame's apply and cancel functions; may give nullptr.
    using FormBuilder
        = std::function<QWidget *(SensorTypeForm::ApplyCallback onApply, SensorTypeForm::CancelCallback onCancel)>;

    // `index` is the sensor's position in the holder's sensor list.
    CommonSensorSettings(
        int index, const DeviceSensor &sensor, const FormBuilder &formBuilder, QWidget *parent = nullptr);

    // Writes the four general values and the settings text into the sensor and notifies. The sensor is
    // looked up again in the holder's current list (by its position, checked against its id), so a
    // list that changed meanwhile is never written at a wrong place.
    void applySettings(const QString &settingsJson);
    // Writes nothing; the holder notifies, so the row closes.
    void cancelSettings();

private:
    void applyTheme();

    int m_index;
    int m_sensorId;
    ChoiceDropdown *m_sleepMode;
    ChoiceDropdown *m_powerOutput;
    NumberField *m_sleepDuration;
    NumberField *m_initDuration;
};
