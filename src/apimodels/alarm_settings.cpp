#include "apimodels/alarm_settings.h"

#include "apimodels/json_fields.h"
#include "apimodels/json_read.h"
#include "apimodels/json_write.h"

Result<AlarmSettings> AlarmSettings::fromJson(const nlohmann::ordered_json &json)
{
    AlarmSettings alarm;
    JsonFields fields;
    fields.read(alarm.alarmName, JsonRead::readString(json, "alarm_name"));
    fields.read(alarm.alarmType, JsonRead::readInt<int>(json, "alarm_type"));
    fields.read(alarm.channelId, JsonRead::readInt<int>(json, "channel_id"));
    fields.read(alarm.id, JsonRead::readInt<int>(json, "id"));
    fields.read(alarm.level, JsonRead::readInt<int>(json, "level"));
    fields.read(alarm.resetValue, JsonRead::readReal(json, "reset_value"));
    fields.read(alarm.smsNumbers, JsonRead::readString(json, "sms_numbers"));
    fields.read(alarm.smsResendInterval, JsonRead::readInt<int>(json, "sms_resend_interval"));
    fields.read(alarm.triggerValue, JsonRead::readReal(json, "trigger_value"));
    if (!fields.ok()) {
        return failure(fields.error());
    }
    return alarm;
}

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
