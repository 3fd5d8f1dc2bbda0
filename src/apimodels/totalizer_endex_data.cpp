/*
 * Converts one channel's totalizer reading between the logger's JSON object and
 * TotalizerEndexData. fromJson chains one take per key on the same JsonFields collector and hands
 * the filled value to fields.result, which gives back the value or the failure. toJson writes the
 * six keys in the order they are read.
 */
#include "apimodels/totalizer_endex_data.h"

#include "apimodels/json_fields.h"
#include "apimodels/json_read.h"
#include "apimodels/json_write.h"

using namespace JsonRead;

Result<TotalizerEndexData> TotalizerEndexData::fromJson(const nlohmann::ordered_json &json)
{
    TotalizerEndexData data;
    JsonFields fields;
    // Each take returns the collector, so all six reads run in one chain; none uses an optional
    // reader, unlike the id and password of a user.
    fields.take(readString(json, "setup_id"), data.setupId)
        .take(readInt<int>(json, "channel_id"), data.channelId)
        .take(readString(json, "channel_name"), data.channelName)
        .take(readInt<int>(json, "measurement_code_id"), data.measurementCodeId)
        .take(readInt<int>(json, "unit_id"), data.unitId)
        .take(readReal(json, "totalizer_endex"), data.totalizerEndex);
    // data is moved into the result and not used afterwards.
    return fields.result(std::move(data));
}

nlohmann::ordered_json TotalizerEndexData::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["setup_id"] = JsonWrite::text(setupId);
    json["channel_id"] = JsonWrite::integer(channelId);
    json["channel_name"] = JsonWrite::text(channelName);
    json["measurement_code_id"] = JsonWrite::integer(measurementCodeId);
    json["unit_id"] = JsonWrite::integer(unitId);
    json["totalizer_endex"] = JsonWrite::real(totalizerEndex);
    return json;
}
