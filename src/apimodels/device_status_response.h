#pragma once

#include "apimodels/device_status.h"
#include "common/result.h"

#include <optional>

#include <nlohmann/json.hpp>

// The reply of the device status read. The positional "status" array is kept as it came and only
// turned into a DeviceStatus when the caller asks, so a malformed status fails in the caller.
struct DeviceStatusResponse
{
    nlohmann::ordered_json status;

    static Result<DeviceStatusResponse> fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;

    // None when "status" is not an array of at least 11 items; fails on an item of the wrong type.
    Result<std::optional<DeviceStatus>> getStatus() const;
};
