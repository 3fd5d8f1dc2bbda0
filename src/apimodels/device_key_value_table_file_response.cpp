/*
 * Reads the list of key/value table files. The positional "files" array is kept whole and turned
 * into DeviceKeyValueTableFile items only when they are asked for.
 */
#include "apimodels/device_key_value_table_file_response.h"

#include "apimodels/json_fields.h"
#include "apimodels/json_read.h"

using namespace JsonRead;

namespace {

// Reads one element as a positional array: 0 the file name, 1 the table name, 2 the measurement
// id.
Result<DeviceKeyValueTableFile> readFile(const Json &element)
{
    DeviceKeyValueTableFile file;
    JsonFields fields;
    fields.take(readStringAt(element, 0), file.fileName)
        .take(readStringAt(element, 1), file.tableName)
        .take(readIntAt<int>(element, 2), file.measurementId);
    return fields.result(std::move(file));
}

} // namespace

Result<DeviceKeyValueTableFileResponse> DeviceKeyValueTableFileResponse::fromJson(const nlohmann::ordered_json &json)
{
    DeviceKeyValueTableFileResponse response;
    JsonFields fields;
    fields.take(readList(json, "files"), response.files);
    return fields.result(std::move(response));
}

nlohmann::ordered_json DeviceKeyValueTableFileResponse::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    // The array is written back unchanged, as it was read.
    json["files"] = files;
    return json;
}

Result<QList<DeviceKeyValueTableFile>> DeviceKeyValueTableFileResponse::getDeviceKeyValueTableFile() const
{
    // 3 matches the three positions readFile reads from each element.
    return readPositional(files, 3, readFile);
}
