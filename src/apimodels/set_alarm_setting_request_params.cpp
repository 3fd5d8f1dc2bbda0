/*
 * Reads and writes the body of the alarm settings write: the setup id, the removed ids and the
 * full alarm list. fromJson requires all three keys and returns a failure if any read fails.
 * toJson writes them in the same order.
 */
#include "apimodels/set_alarm_setting_request_params.h"

#include "apimodels/json_fields.h"
#include "apimodels/json_lists.h"
#include "apimodels/json_read.h"
#include "apimodels/json_write.h"

Result<SetAlarmSettingRequestParams> SetAlarmSettingRequestParams::fromJson(const nlohmann::ordered_json &json)
{
    SetAlarmSettingRequestParams params;
    JsonFields fields;
    fields.take(JsonRead::readString(json, "setup_id"), params.setupId);
    fields.take(readIntList(json, "removed"), params.removed);
    // Each element of "updated" is decoded by AlarmSettings::fromJson.
    fields.take(readModelList(json, "updated", &AlarmSettings::fromJson), params.updated);
    if (!fields.ok()) {
        return failure(fields.error());
    }
    return params;
}

nlohmann::ordered_json SetAlarmSettingRequestParams::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["setup_id"] = JsonWrite::text(setupId);
    json["removed"] = writeIntList(removed);
    json["updated"] = writeModelList(updated);
    return json;
}
