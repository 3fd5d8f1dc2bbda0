/*
 * Writes one settings pair as an object with key and value texts.
 */
#include "apimodels/system_setting.h"

#include "apimodels/json_write.h"

nlohmann::ordered_json SystemSetting::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["key"] = JsonWrite::text(key);
    json["value"] = JsonWrite::text(value);
    return json;
}
