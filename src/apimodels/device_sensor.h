#pragma once

#include "common/result.h"

#include <QString>

#include <optional>

#include <nlohmann/json.hpp>

// One physical sensor of a setup. Its settings are a JSON text owned by the sensor forms and
// carried here unchanged.
struct DeviceSensor
{
    int sensorId = 0;
    QString sensorSettingsAsJsonstr;
    int sensorType = 0;
    std::optional<bool> sleepModeEnabled;
    std::optional<int> digitalOutputIndex;
    std::optional<int> sleepModeDurationSec;
    std::optional<int> initDurationSec;

    static Result<DeviceSensor> fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;

    bool operator==(const DeviceSensor &) const = default;
};
