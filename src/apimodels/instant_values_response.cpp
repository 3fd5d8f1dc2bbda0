/*
 * Holds the instant values reply as its two raw positional arrays and turns them into models on
 * demand. fromJson only checks that "instants" and "alarms" are arrays; the getters run
 * readPositional over them with readInstantValue or readActiveAlarm, so a malformed element only
 * shows when a getter is called.
 */
#include "apimodels/instant_values_response.h"

#include "apimodels/json_fields.h"
#include "apimodels/json_read.h"

using namespace JsonRead;

namespace {

// readPositional only passes arrays of at least 19 items, so no item is missing here; one item of
// the wrong type, such as a string at position 2, fails this value and with it the whole list.
Result<InstantValue> readInstantValue(const Json &element)
{
    InstantValue value;
    JsonFields fields;
    fields.take(readIntAt<int>(element, 0), value.id)
        .take(readStringAt(element, 1), value.name)
        .take(readIntAt<int>(element, 2), value.sensorId)
        .take(readIntAt<int>(element, 3), value.sensorChannelId)
        .take(readIntAt<int>(element, 4), value.sensorTypeId)
        .take(readBoolAt(element, 5), value.isVirtualSensor)
        .take(readIntAt<int>(element, 6), value.measurementCodeId)
        .take(readIntAt<int>(element, 7), value.recordMethodId)
        .take(readIntAt<int>(element, 8), value.measurementUnitId)
        .take(readIntAt<int>(element, 9), value.errorId)
        .take(readStringAt(element, 10), value.errorMessage)
        .take(readRealAt(element, 11), value.rawValue)
        .take(readRealAt(element, 12), value.value)
        .take(readSecondsTimeAt(element, 13), value.timestamp)
        .take(readIntAt<int>(element, 14), value.interval)
        .take(readRealAt(element, 15), value.minValue)
        .take(readSecondsTimeAt(element, 16), value.minTimestamp)
        .take(readRealAt(element, 17), value.maxValue)
        .take(readSecondsTimeAt(element, 18), value.maxTimestamp);
    return fields.result(std::move(value));
}

Result<ActiveAlarms> readActiveAlarm(const Json &element)
{
    ActiveAlarms alarm;
    JsonFields fields;
    fields.take(readIntAt<int>(element, 0), alarm.targetChannelId)
        .take(readIntAt<int>(element, 1), alarm.alarmType)
        .take(readSecondsTimeAt(element, 2), alarm.triggeredTimestamp)
        .take(readRealAt(element, 3), alarm.triggeredValue);
    return fields.result(std::move(alarm));
}

} // namespace

Result<InstantValuesResponse> InstantValuesResponse::fromJson(const nlohmann::ordered_json &json)
{
    InstantValuesResponse response;
    JsonFields fields;
    // Both keys are required; the first one missing or not an array fails, and element contents
    // are not looked at yet.
    fields.take(readList(json, "instants"), response.instants).take(readList(json, "alarms"), response.alarms);
    return fields.result(std::move(response));
}

nlohmann::ordered_json InstantValuesResponse::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["instants"] = instants;
    json["alarms"] = alarms;
    return json;
}

Result<QList<InstantValue>> InstantValuesResponse::getInstantValues() const
{
    // 19 covers positions 0 to 18; an element with only 18 items is skipped without failing.
    return readPositional(instants, 19, readInstantValue);
}

Result<QList<ActiveAlarms>> InstantValuesResponse::getActiveAlarms() const
{
    return readPositional(alarms, 4, readActiveAlarm);
}
