#pragma once

#include "apimodels/device_key_value_table_file.h"
#include "common/result.h"

#include <QList>

#include <nlohmann/json.hpp>

// The list of key/value table files on the logger; the positional "files" array is kept as it came.
struct DeviceKeyValueTableFileResponse
{
    nlohmann::ordered_json files = nlohmann::ordered_json::array();

    static Result<DeviceKeyValueTableFileResponse> fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;

    Result<QList<DeviceKeyValueTableFile>> getDeviceKeyValueTableFile() const;
};
