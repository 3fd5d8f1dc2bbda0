/*
 * Holds the settings list as raw JSON and converts between it and SystemSetting pairs.
 * fromSystemSettings writes each pair as a two-item array of key and value. getSystemSettings
 * reads that shape back through readPositional and fails on the first entry whose key or value is
 * not a string at its position. fromJson only requires "settings" to be a list and keeps its items
 * unparsed until getSystemSettings is called.
 */
#include "apimodels/system_settings_response.h"

#include "apimodels/json_read.h"
#include "apimodels/json_write.h"

SystemSettingsResponse SystemSettingsResponse::fromSystemSettings(const QList<SystemSetting> &pairs)
{
    SystemSettingsResponse document;
    for (const SystemSetting &pair : pairs) {
        document.settings.push_back(
            nlohmann::ordered_json::array({ JsonWrite::text(pair.key), JsonWrite::text(pair.value) }));
    }
    return document;
}

Result<QList<SystemSetting>> SystemSettingsResponse::getSystemSettings() const
{
    return JsonRead::readPositional(settings, 2, [](const nlohmann::ordered_json &pair) -> Result<SystemSetting> {
        const Result<QString> key = JsonRead::readStringAt(pair, 0);
        if (!key) {
            return failure(key.error());
        }
        const Result<QString> value = JsonRead::readStringAt(pair, 1);
        if (!value) {
            return failure(value.error());
        }
        return SystemSetting { *key, *value };
    });
}

Result<SystemSettingsResponse> SystemSettingsResponse::fromJson(const nlohmann::ordered_json &json)
{
    Result<nlohmann::ordered_json> settings = JsonRead::readList(json, "settings");
    if (!settings) {
        return failure(settings.error());
    }
    return SystemSettingsResponse { std::move(*settings) };
}

nlohmann::ordered_json SystemSettingsResponse::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["settings"] = settings;
    return json;
}
