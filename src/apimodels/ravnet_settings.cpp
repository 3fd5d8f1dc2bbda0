/*
 * Reads and writes the Ravnet forwarding settings under six fixed keys, all of which fromJson
 * requires. Each read's outcome goes into JsonFields, and the filled struct is returned only when
 * fields reports success. toJson writes the same keys in the same order.
 */
#include "apimodels/ravnet_settings.h"

#include "apimodels/json_fields.h"
#include "apimodels/json_read.h"
#include "apimodels/json_write.h"

Result<RavnetSettings> RavnetSettings::fromJson(const nlohmann::ordered_json &json)
{
    RavnetSettings settings;
    JsonFields fields;
    // All six keys are read. The single fields.ok() check after the last one decides, so one bad
    // key rejects the whole settings.
    fields.take(JsonRead::readBool(json, "send_data_to_ravnet"), settings.sendDataToRavnet);
    fields.take(JsonRead::readString(json, "ravnet_server_url"), settings.ravnetServerUrl);
    fields.take(JsonRead::readInt<int>(json, "ravnet_server_port"), settings.ravnetServerPort);
    fields.take(JsonRead::readString(json, "ravnet_server_post_path"), settings.ravnetServerPostPath);
    fields.take(JsonRead::readString(json, "ravnet_station_code"), settings.ravnetStationCode);
    fields.take(JsonRead::readString(json, "ravnet_security_code"), settings.ravnetSecurityCode);
    if (!fields.ok()) {
        return failure(fields.error());
    }
    return settings;
}

nlohmann::ordered_json RavnetSettings::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    // A bool goes in directly because nlohmann writes it as true or false; it needs no helper.
    json["send_data_to_ravnet"] = sendDataToRavnet;
    json["ravnet_server_url"] = JsonWrite::text(ravnetServerUrl);
    json["ravnet_server_port"] = JsonWrite::integer(ravnetServerPort);
    json["ravnet_server_post_path"] = JsonWrite::text(ravnetServerPostPath);
    json["ravnet_station_code"] = JsonWrite::text(ravnetStationCode);
    // The secret is part of this document like any other text, so a dump of it carries the
    // security code.
    json["ravnet_security_code"] = JsonWrite::text(ravnetSecurityCode);
    return json;
}
