#include "apimodels/ravnet_settings.h"

#include "apimodels/json_fields.h"
#include "apimodels/json_read.h"
#include "apimodels/json_write.h"

Result<RavnetSettings> RavnetSettings::fromJson(const nlohmann::ordered_json &json)
{
    RavnetSettings settings;
    JsonFields fields;
    fields.read(settings.sendDataToRavnet, JsonRead::readBool(json, "send_data_to_ravnet"));
    fields.read(settings.ravnetServerUrl, JsonRead::readString(json, "ravnet_server_url"));
    fields.read(settings.ravnetServerPort, JsonRead::readInt<int>(json, "ravnet_server_port"));
    fields.read(settings.ravnetServerPostPath, JsonRead::readString(json, "ravnet_server_post_path"));
    fields.read(settings.ravnetStationCode, JsonRead::readString(json, "ravnet_station_code"));
    fields.read(settings.ravnetSecurityCode, JsonRead::readString(json, "ravnet_security_code"));
    if (!fields.ok()) {
        return failure(fields.error());
    }
    return settings;
}

nlohmann::ordered_json RavnetSettings::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["send_data_to_ravnet"] = sendDataToRavnet;
    json["ravnet_server_url"] = JsonWrite::text(ravnetServerUrl);
    json["ravnet_server_port"] = JsonWrite::integer(ravnetServerPort);
    json["ravnet_server_post_path"] = JsonWrite::text(ravnetServerPostPath);
    json["ravnet_station_code"] = JsonWrite::text(ravnetStationCode);
    json["ravnet_security_code"] = JsonWrite::text(ravnetSecurityCode);
    return json;
}
