/*
 * Reads and writes one alarm of the logger's alarm settings. fromJson makes a JsonFields read of
 * each of the nine keys into the matching field. toJson writes the same nine keys in the same
 * alphabetical order.
 */
#include "apimodels/alarm_settings.h"

#include "apimodels/json_fields.h"
#include "apimodels/json_read.h"
#include "apimodels/json_write.h"

Result<AlarmSettings> AlarmSettings::fromJson(const nlohmann::ordered_json &json)
{
    AlarmSettings alarm;
    JsonFields fields;
    fields.take(JsonRead::readString(json, "alarm_name"), alarm.alarmName);
    fields.take(JsonRead::readInt<int>(json, "alarm_type"), alarm.alarmType);
    fields.take(JsonRead::readInt<int>(json, "channel_id"), alarm.channelId);
    fields.take(JsonRead::readInt<int>(json, "id"), alarm.id);
    fields.take(JsonRead::readInt(json, "level"), alarm.level);
    fields.take(JsonRead::readReal(json, "reset_value"), alarm.resetValue);
    fields.take(JsonRead::readString(json, "sms_numbers"), alarm.smsNumbers);
    fields.take(JsonRead::readInt(json, "sms_resend_interval"), alarm.smsResendInterval);
    fields.take(JsonRead::readReal(json, "trigger_value"), alarm.triggerValue);
    // ok() is checked once, after all nine takes, and the alarm is returned only if every read
    // succeeded.
    if (!fields.ok()) {
        return failure(fields.error());
    }
    return alarm;
}

// Writes the fields as they stand, so an alarm with id -1 that the logger has not stored yet goes
// out with -1.
nlohmann::ordered_json AlarmSettings::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["alarm_name"] = JsonWrite::text(alarmName);
    json["alarm_type"] = JsonWrite::integer(alarmType);
    json["channel_id"] = JsonWrite::integer(channelId);
    json["id"] = JsonWrite::integer(id);
    json["level"] = JsonWrite::integer(level);
    json["reset_value"] = JsonWrite::real(resetValue);
    json["sms_numbers"] = JsonWrite::text(smsNumbers);
    json["sms_resend_interval"] = JsonWrite::integer(smsResendInterval);
    json["trigger_value"] = JsonWrite::real(triggerValue);
    return json;
}
