/*
 * Declares a setup's recorded channel with its JSON reading, writing and memberwise equality.
 * Every field defaults to zero, empty or false.
 */
#pragma once

#include "common/result.h"

#include <QString>

#include <nlohmann/json.hpp>

// One recorded channel of a setup. sensorId and sensorChannelId are -1 while no source is chosen.
struct DeviceChannel
{
    int categoryId = 0;
    int channelType = 0;
    QString extraSettingsAsJson;
    int id = 0;
    int interval = 0;
    double maxValue = 0.0;
    int measurementCodeId = 0;
    int minMaxEndOfDayMethod = 0;
    double minValue = 0.0;
    QString name;
    int recordMethod = 0;
    int sensorChannelId = 0;
    int sensorId = 0;
    int subCategoryId = 0;
    int unitId = 0;
    double gain = 0.0;
    double multiplier = 0.0;
    int offsetWorkingMethod = 0;
    double offset = 0.0;
    // Read from and written as a JSON bool, never as a number.
    bool needCalculateOffsetDiff = false;

    static Result<DeviceChannel> fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;

    // The defaulted comparison checks all twenty fields, including exact equality of the doubles
    // and the text of extra_settings_as_json.
    bool operator==(const DeviceChannel &) const = default;
};
