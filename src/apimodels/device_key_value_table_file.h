#pragma once

#include <QString>

#include <nlohmann/json.hpp>

// One key/value rating table file stored on the logger.
struct DeviceKeyValueTableFile
{
    QString fileName;
    QString tableName;
    int measurementId = 0;

    nlohmann::ordered_json toJson() const;

    bool operator==(const DeviceKeyValueTableFile &) const = default;
};
