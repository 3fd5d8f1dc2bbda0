/*
 * Reads and writes one recorded channel of a setup as a JSON object with twenty keys. fromJson
 * chains one JsonFields take per key, each read typed to its field: integers, reals, texts and one
 * bool. fields.result then yields the channel or the read's error. toJson writes the same twenty
 * keys in the same order, so reading its output gives back an equal channel.
 */
#include "apimodels/device_channel.h"

#include "apimodels/json_fields.h"
#include "apimodels/json_read.h"
#include "apimodels/json_write.h"

using namespace JsonRead;

Result<DeviceChannel> DeviceChannel::fromJson(const nlohmann::ordered_json &json)
{
    DeviceChannel channel;
    JsonFields fields;
    // Every take returns the JsonFields, so the reads chain. Ids, codes and methods read as int,
    // min, max, gain, multiplier and offset read as reals, and extra_settings_as_json is kept as a
    // raw text, not parsed.
    fields.take(readInt<int>(json, "category_id"), channel.categoryId)
        .take(readInt<int>(json, "channel_type"), channel.channelType)
        .take(readString(json, "extra_settings_as_json"), channel.extraSettingsAsJson)
        .take(readInt<int>(json, "id"), channel.id)
        .take(readInt<int>(json, "interval"), channel.interval)
        .take(readReal(json, "max_value"), channel.maxValue)
        .take(readInt<int>(json, "measurement_code_id"), channel.measurementCodeId)
        .take(readInt<int>(json, "min_max_end_of_day_method"), channel.minMaxEndOfDayMethod)
        .take(readReal(json, "min_value"), channel.minValue)
        .take(readString(json, "name"), channel.name)
        .take(readInt<int>(json, "record_method"), channel.recordMethod)
        .take(readInt<int>(json, "sensor_channel_id"), channel.sensorChannelId)
        .take(readInt<int>(json, "sensor_id"), channel.sensorId)
        .take(readInt<int>(json, "sub_category_id"), channel.subCategoryId)
        .take(readInt<int>(json, "unit_id"), channel.unitId)
        .take(readReal(json, "gain"), channel.gain)
        .take(readReal(json, "multiplier"), channel.multiplier)
        .take(readInt<int>(json, "offset_working_method"), channel.offsetWorkingMethod)
        .take(readReal(json, "offset"), channel.offset)
        .take(readBool(json, "need_calculate_offset_diff"), channel.needCalculateOffsetDiff);
    // result() gives back the channel moved in when every take succeeded, and otherwise the
    // failure JsonFields holds.
    return fields.result(std::move(channel));
}

nlohmann::ordered_json DeviceChannel::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    // Key order follows the reading order, not the order of the fields in the struct.
    json["category_id"] = JsonWrite::integer(categoryId);
    json["channel_type"] = JsonWrite::integer(channelType);
    json["extra_settings_as_json"] = JsonWrite::text(extraSettingsAsJson);
    json["id"] = JsonWrite::integer(id);
    json["interval"] = JsonWrite::integer(interval);
    json["max_value"] = JsonWrite::real(maxValue);
    json["measurement_code_id"] = JsonWrite::integer(measurementCodeId);
    json["min_max_end_of_day_method"] = JsonWrite::integer(minMaxEndOfDayMethod);
    json["min_value"] = JsonWrite::real(minValue);
    json["name"] = JsonWrite::text(name);
    json["record_method"] = JsonWrite::integer(recordMethod);
    json["sensor_channel_id"] = JsonWrite::integer(sensorChannelId);
    json["sensor_id"] = JsonWrite::integer(sensorId);
    json["sub_category_id"] = JsonWrite::integer(subCategoryId);
    json["unit_id"] = JsonWrite::integer(unitId);
    json["gain"] = JsonWrite::real(gain);
    json["multiplier"] = JsonWrite::real(multiplier);
    json["offset_working_method"] = JsonWrite::integer(offsetWorkingMethod);
    json["offset"] = JsonWrite::real(offset);
    // The bool is assigned directly, since JsonWrite is used here only for integers, reals and
    // texts.
    json["need_calculate_offset_diff"] = needCalculateOffsetDiff;
    return json;
}
