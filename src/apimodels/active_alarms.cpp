/*
 * Writes one active alarm as a JSON object whose keys keep the order written here, since
 * ordered_json preserves insertion order.
 */
#include "apimodels/active_alarms.h"

#include "apimodels/json_write.h"

nlohmann::ordered_json ActiveAlarms::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["target_channel_id"] = JsonWrite::integer(targetChannelId);
    json["alarm_type"] = JsonWrite::integer(alarmType);
    json["triggered_timestamp"] = JsonWrite::seconds(triggeredTimestamp);
    json["triggered_value"] = JsonWrite::real(triggeredValue);
    return json;
}
