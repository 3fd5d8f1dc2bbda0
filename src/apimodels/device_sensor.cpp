/*
 * Reads and writes one physical sensor of a setup. Three fields are required. The sleep mode flag
 * and three integers are kept as std::optional, read through the optional readers. toJson writes
 * all seven keys every time. The sensor settings text goes in and out unparsed.
 */
#include "apimodels/device_sensor.h"

#include "apimodels/json_fields.h"
#include "apimodels/json_read.h"
#include "apimodels/json_write.h"

using namespace JsonRead;

namespace {

// An empty optional becomes JSON null, since a default-built nlohmann json is null, so the key is
// written even when no value is known.
nlohmann::ordered_json optionalBool(const std::optional<bool> &value)
{
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json();
}

} // namespace

Result<DeviceSensor> DeviceSensor::fromJson(const nlohmann::ordered_json &json)
{
    DeviceSensor sensor;
    JsonFields fields;
    // The last four reads fill std::optional fields, so these keys may be missing without failing
    // the sensor.
    fields.take(readInt<int>(json, "sensor_id"), sensor.sensorId)
        .take(readString(json, "sensor_settings_as_jsonstr"), sensor.sensorSettingsAsJsonstr)
        .take(readInt<int>(json, "sensor_type"), sensor.sensorType)
        .take(readOptionalBool(json, "sleep_mode_enabled"), sensor.sleepModeEnabled)
        .take(readOptionalInt<int>(json, "digital_output_index"), sensor.digitalOutputIndex)
        .take(readOptionalInt<int>(json, "sleep_mode_duration_sec"), sensor.sleepModeDurationSec)
        .take(readOptionalInt<int>(json, "init_duration_sec"), sensor.initDurationSec);
    return fields.result(std::move(sensor));
}

nlohmann::ordered_json DeviceSensor::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["sensor_id"] = JsonWrite::integer(sensorId);
    json["sensor_settings_as_jsonstr"] = JsonWrite::text(sensorSettingsAsJsonstr);
    json["sensor_type"] = JsonWrite::integer(sensorType);
    // Uses the local helper rather than a direct assignment, which could not take a
    // std::optional<bool>.
    json["sleep_mode_enabled"] = optionalBool(sleepModeEnabled);
    // The std::optional<int> values are passed to JsonWrite::integer as they stand.
    json["digital_output_index"] = JsonWrite::integer(digitalOutputIndex);
    json["sleep_mode_duration_sec"] = JsonWrite::integer(sleepModeDurationSec);
    json["init_duration_sec"] = JsonWrite::integer(initDurationSec);
    return json;
}
