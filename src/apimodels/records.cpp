/*
 * Writes one stored value as a JSON object, with both times as ISO-8601 text and the value always
 * as a JSON real.
 */
#include "apimodels/records.h"

#include "apimodels/json_write.h"
#include "extension/iso_date_time_text.h"

nlohmann::ordered_json Records::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["setup_id"] = JsonWrite::text(setupId);
    json["channel_id"] = JsonWrite::integer(channelId);
    json["value_type"] = JsonWrite::integer(valueType);
    json["timestamp"] = JsonWrite::text(isoDateTimeText(timestamp));
    // An absent min/max time is written as null rather than left out, so the key is always
    // present.
    json["min_max_timestamp"]
        = minMaxTimestamp ? JsonWrite::text(isoDateTimeText(*minMaxTimestamp)) : nlohmann::ordered_json();
    json["value"] = JsonWrite::real(value);
    json["error_code"] = JsonWrite::integer(errorCode);
    return json;
}
