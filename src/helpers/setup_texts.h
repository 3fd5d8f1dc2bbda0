#pragma once

#include <QString>

struct DeviceSetupDetail;

// How the setup wizard names the sensors and channels of a setup document, in the current language.
namespace SetupTexts {

// "Sensor - 3" / "Sensör - 3".
QString sensorLabel(int sensorId);
// "Virtual Sensor - 1001" / "Sanal Sensör - 1001".
QString virtualSensorLabel(int sensorId);
// The catalogue name of a physical sensor type, "Unknown" / "Bilinmeyen" for a type it lacks.
QString sensorTypeName(int sensorType);
// The same for a virtual sensor type (the catalogue's names are Turkish in both languages).
QString virtualSensorTypeName(int sensorType);
// The names of the quantities a physical sensor type measures, joined with ", "; "User-defined sensor
// parameters" for the types whose channels the user defines; "N/A" for a type the catalogue lacks.
QString sensorMeasurementTypes(int sensorType);
// The same for a virtual sensor type.
QString virtualSensorMeasurementTypes(int sensorType);

// Where a channel's values come from: a physical sensor is looked for first, then a virtual one, and
// the sensor's channel (counted from 1) names the quantity: "Sensor - 2 / Water Level".
struct DataSource
{
    QString text;
    // False when the source sensor is missing or its type unknown: the text then says so.
    bool found = false;
};
DataSource channelDataSource(const DeviceSetupDetail &setup, int sensorId, int sensorChannelId);

} // namespace SetupTexts
