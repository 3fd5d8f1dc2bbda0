/*
 * Reads and writes a setup header. Texts, bools and the timestamp are read with JsonFields and
 * written back under the same seven keys in the same order. The timestamp goes in through
 * readSecondsTime and out through JsonWrite::seconds.
 */
#include "apimodels/device_setup.h"

#include "apimodels/json_fields.h"
#include "apimodels/json_read.h"
#include "apimodels/json_write.h"

using namespace JsonRead;

Result<DeviceSetup> DeviceSetup::fromJson(const nlohmann::ordered_json &json)
{
    DeviceSetup setup;
    JsonFields fields;
    fields.take(readString(json, "description"), setup.description)
        .take(readString(json, "end_of_day_time"), setup.endOfDayTime)
        .take(readBool(json, "is_active"), setup.isActive)
        .take(readBool(json, "save_sensor_error_as_record"), setup.saveSensorErrorAsRecord)
        .take(readString(json, "setup_id"), setup.setupId)
        .take(readSecondsTime(json, "timestamp"), setup.timestamp)
        .take(readBool(json, "wait_for_exact_time"), setup.waitForExactTime);
    return fields.result(std::move(setup));
}

nlohmann::ordered_json DeviceSetup::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["description"] = JsonWrite::text(description);
    json["end_of_day_time"] = JsonWrite::text(endOfDayTime);
    // The three bools are assigned directly.
    json["is_active"] = isActive;
    json["save_sensor_error_as_record"] = saveSensorErrorAsRecord;
    json["setup_id"] = JsonWrite::text(setupId);
    json["timestamp"] = JsonWrite::seconds(timestamp);
    json["wait_for_exact_time"] = waitForExactTime;
    return json;
}
