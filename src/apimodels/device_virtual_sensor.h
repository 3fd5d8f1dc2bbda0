#pragma once

#include "common/result.h"

#include <QString>

#include <nlohmann/json.hpp>

// One virtual sensor of a setup: derives further values from the physical sensor parentSensorId.
struct DeviceVirtualSensor
{
    int parentSensorId = 0;
    int sensorId = 0;
    QString sensorSettingsAsJsonstr;
    int sensorType = 0;

    static Result<DeviceVirtualSensor> fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;

    bool operator==(const DeviceVirtualSensor &) const = default;
};
