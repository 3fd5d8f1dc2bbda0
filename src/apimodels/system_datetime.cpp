/*
 * Converts the logger clock to and from JSON under the single key utc_epoch_ms. With only one
 * field, no JsonFields is needed: a failed read returns its error unchanged.
 */
#include "apimodels/system_datetime.h"

#include "apimodels/json_read.h"
#include "apimodels/json_write.h"

Result<SystemDatetime> SystemDatetime::fromJson(const nlohmann::ordered_json &json)
{
    const Result<QDateTime> time = JsonRead::readMillisecondsTime(json, "utc_epoch_ms");
    if (!time) {
        return failure(time.error());
    }
    return SystemDatetime { *time };
}

nlohmann::ordered_json SystemDatetime::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["utc_epoch_ms"] = JsonWrite::milliseconds(utcEpochMs);
    return json;
}
