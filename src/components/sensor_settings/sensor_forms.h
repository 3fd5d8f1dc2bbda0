#pragma once

#include "components/sensor_settings/sensor_type_form.h"

// Which settings form a sensor type has. Types 2 to 9 are configured inside the common frame (general
// settings, then the type's form); any other type has no settings to show. A type whose form is added
// later gets one line in create().
namespace SensorForms {

bool hasFrame(int sensorType);

// The form of the type for that sensor, or nullptr when the type has none (the frame then shows
// only the general settings). The probe placeholders take neither function and never call them.
QWidget *create(int sensorType, const DeviceSensor &sensor, SensorTypeForm::ApplyCallback onApply,
    SensorTypeForm::CancelCallback onCancel);

} // namespace SensorForms
