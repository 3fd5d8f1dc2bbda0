/*
 * Writes one instant value as a JSON object, one key per field, in the same order as the nineteen
 * positions readInstantValue reads from the logger's positional array: position 0 becomes "id",
 * position 18 "max_timestamp".
 */
#include "apimodels/instant_value.h"

#include "apimodels/json_write.h"

nlohmann::ordered_json InstantValue::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = JsonWrite::integer(id);
    json["name"] = JsonWrite::text(name);
    json["sensor_id"] = JsonWrite::integer(sensorId);
    json["sensor_channel_id"] = JsonWrite::integer(sensorChannelId);
    json["sensor_type_id"] = JsonWrite::integer(sensorTypeId);
    json["is_virtual_sensor"] = isVirtualSensor;
    json["measurement_code_id"] = JsonWrite::integer(measurementCodeId);
    json["record_method_id"] = JsonWrite::integer(recordMethodId);
    json["measurement_unit_id"] = JsonWrite::integer(measurementUnitId);
    json["error_id"] = JsonWrite::integer(errorId);
    json["error_message"] = JsonWrite::text(errorMessage);
    json["raw_value"] = JsonWrite::real(rawValue);
    json["value"] = JsonWrite::real(value);
    // The three times go through JsonWrite::seconds; on reading they came in as whole seconds
    // since 1970.
    json["timestamp"] = JsonWrite::seconds(timestamp);
    json["interval"] = JsonWrite::integer(interval);
    json["min_value"] = JsonWrite::real(minValue);
    json["min_timestamp"] = JsonWrite::seconds(minTimestamp);
    json["max_value"] = JsonWrite::real(maxValue);
    json["max_timestamp"] = JsonWrite::seconds(maxTimestamp);
    return json;
}
