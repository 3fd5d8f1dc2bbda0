/*
 * Writes a record channel as a JSON object. Its ten keys follow the positions that the setup list
 * reply uses for a channel: id at 0, name at 1, through interval at 9.
 */
#include "apimodels/record_channel.h"

#include "apimodels/json_write.h"

nlohmann::ordered_json RecordChannel::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["channel_id"] = JsonWrite::integer(channelId);
    // The name is the only text; every other key is written as a whole number.
    json["channel_name"] = JsonWrite::text(channelName);
    json["channel_type"] = JsonWrite::integer(channelType);
    json["measurement_code"] = JsonWrite::integer(measurementCode);
    json["category_id"] = JsonWrite::integer(categoryId);
    json["sub_category_id"] = JsonWrite::integer(subCategoryId);
    json["unit_id"] = JsonWrite::integer(unitId);
    json["record_method"] = JsonWrite::integer(recordMethod);
    json["min_max_end_of_day_method"] = JsonWrite::integer(minMaxEndOfDayMethod);
    json["interval"] = JsonWrite::integer(interval);
    return json;
}
