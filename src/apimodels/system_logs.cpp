#include "apimodels/system_logs.h"

#include "apimodels/json_fields.h"
#include "apimodels/json_read.h"
#include "apimodels/json_write.h"

Result<SystemLogs> SystemLogs::fromJson(const nlohmann::ordered_json &json)
{
    SystemLogs entry;
    JsonFields fields;
    fields.read(entry.id, JsonRead::readInt(json, "id"));
    fields.read(entry.createdAt, JsonRead::readMillisecondsTime(json, "created_at"));
    fields.read(entry.createdBy, JsonRead::readString(json, "created_by"));
    fields.read(entry.ipAddress, JsonRead::readString(json, "ip_address"));
    fields.read(entry.actionType, JsonRead::readInt<int>(json, "action_type"));
    fields.read(entry.actionDataAsJson, JsonRead::readString(json, "action_data_as_json"));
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
    json["action_data_as_json"] = JsonWrite::text(actionDataAsJson);
    return json;
}
