/*
 * Converts one system log entry to and from JSON. fromJson reads all six keys through JsonFields,
 * with the creation time taken from milliseconds, and fails with the gathered error if any read
 * failed. toJson writes the keys back in the same order.
 */
#include "apimodels/system_logs.h"

#include "apimodels/json_fields.h"
#include "apimodels/json_read.h"
#include "apimodels/json_write.h"

Result<SystemLogs> SystemLogs::fromJson(const nlohmann::ordered_json &json)
{
    SystemLogs entry;
    JsonFields fields;
    fields.take(JsonRead::readInt(json, "id"), entry.id);
    fields.take(JsonRead::readMillisecondsTime(json, "created_at"), entry.createdAt);
    fields.take(JsonRead::readString(json, "created_by"), entry.createdBy);
    fields.take(JsonRead::readString(json, "ip_address"), entry.ipAddress);
    fields.take(JsonRead::readInt<int>(json, "action_type"), entry.actionType);
    // The details are read as a plain string and are not parsed here.
    fields.take(JsonRead::readString(json, "action_data_as_json"), entry.actionDataAsJson);
    if (!fields.ok()) {
        return failure(fields.error());
    }
    return entry;
}

nlohmann::ordered_json SystemLogs::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = JsonWrite::integer(id);
    json["created_at"] = JsonWrite::milliseconds(createdAt);
    json["created_by"] = JsonWrite::text(createdBy);
    json["ip_address"] = JsonWrite::text(ipAddress);
    json["action_type"] = JsonWrite::integer(actionType);
    // Written back as a string rather than as nested JSON, so the details text comes back out as
    // it went in.
    json["action_data_as_json"] = JsonWrite::text(actionDataAsJson);
    return json;
}
