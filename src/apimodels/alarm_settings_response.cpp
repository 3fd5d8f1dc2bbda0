/*
 * Reads and writes the alarm settings reply: the setup id as text and the alarms as a list of
 * AlarmSettings objects.
 */
#include "apimodels/alarm_settings_response.h"

#include "apimodels/json_fields.h"
#include "apimodels/json_lists.h"
#include "apimodels/json_read.h"
#include "apimodels/json_write.h"

Result<AlarmSettingsResponse> AlarmSettingsResponse::fromJson(const nlohmann::ordered_json &json)
{
    AlarmSettingsResponse response;
    JsonFields fields;
    fields.take(JsonRead::readString(json, "setup_id"), response.setupId);
    // Each element of "settings" goes through AlarmSettings::fromJson. writeModelList in toJson
    // gives the reverse, one toJson object per alarm.
    fields.take(readModelList(json, "settings", &AlarmSettings::fromJson), response.settings);
    if (!fields.ok()) {
        return failure(fields.error());
    }
    return response;
}

nlohmann::ordered_json AlarmSettingsResponse::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["setup_id"] = JsonWrite::text(setupId);
    json["settings"] = writeModelList(settings);
    return json;
}
