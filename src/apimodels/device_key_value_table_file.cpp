/*
 * Writes one key/value table file as a JSON object with its file name, table name and measurement
 * id, in that order.
 */
#include "apimodels/device_key_value_table_file.h"

#include "apimodels/json_write.h"

nlohmann::ordered_json DeviceKeyValueTableFile::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["file_name"] = JsonWrite::text(fileName);
    json["table_name"] = JsonWrite::text(tableName);
    json["measurement_id"] = JsonWrite::integer(measurementId);
    return json;
}
