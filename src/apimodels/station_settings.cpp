/*
 * Converts the station identity to and from JSON. fromJson reads four required strings through one
 * chained JsonFields and lets it return either the filled settings or its error. toJson writes the
 * same four keys in the same order, so a read followed by a write keeps the logger's layout.
 */
#include "apimodels/station_settings.h"

#include "apimodels/json_fields.h"
#include "apimodels/json_read.h"
#include "apimodels/json_write.h"

using namespace JsonRead;

Result<StationSettings> StationSettings::fromJson(const nlohmann::ordered_json &json)
{
    StationSettings settings;
    JsonFields fields;
    fields.take(readString(json, "code"), settings.code)
        .take(readString(json, "qdu_rbn"), settings.qduRbn)
        .take(readString(json, "name"), settings.name)
        .take(readString(json, "uuid"), settings.uuid);
    return fields.result(std::move(settings));
}

nlohmann::ordered_json StationSettings::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["code"] = JsonWrite::text(code);
    json["qdu_rbn"] = JsonWrite::text(qduRbn);
    json["name"] = JsonWrite::text(name);
    json["uuid"] = JsonWrite::text(uuid);
    return json;
}
