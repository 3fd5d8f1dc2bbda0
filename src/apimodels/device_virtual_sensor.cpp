/*
 * Reads and writes one virtual sensor of a setup: its parent sensor id, its own id, its type and
 * its settings JSON text, kept unparsed.
 */
#include "apimodels/device_virtual_sensor.h"

#include "apimodels/json_fields.h"
#include "apimodels/json_read.h"
#include "apimodels/json_write.h"

using namespace JsonRead;

Result<DeviceVirtualSensor> DeviceVirtualSensor::fromJson(const nlohmann::ordered_json &json)
{
    DeviceVirtualSensor sensor;
    JsonFields fields;
    // All four keys are required; the first read that fails makes fields.result return that
    // failure.
    fields.take(readInt<int>(json, "parent_sensor_id"), sensor.parentSensorId)
        .take(readInt<int>(json, "sensor_id"), sensor.sensorId)
        .take(readString(json, "sensor_settings_as_jsonstr"), sensor.sensorSettingsAsJsonstr)
        .take(readInt<int>(json, "sensor_type"), sensor.sensorType);
    return fields.result(std::move(sensor));
}

// Writes the same four keys in the same order that fromJson reads them.
nlohmann::ordered_json DeviceVirtualSensor::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["parent_sensor_id"] = JsonWrite::integer(parentSensorId);
    json["sensor_id"] = JsonWrite::integer(sensorId);
    json["sensor_settings_as_jsonstr"] = JsonWrite::text(sensorSettingsAsJsonstr);
    json["sensor_type"] = JsonWrite::integer(sensorType);
    return json;
}
