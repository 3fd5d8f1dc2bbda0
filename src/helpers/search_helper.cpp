/*
 * Finds sensor catalogue entries by the number a logger reports, for physical and virtual types
 * alike.
 */
#include "helpers/search_helper.h"

#include "constants/sensor_catalogue.h"

#include <algorithm>
#include <utility>

namespace {

template <typename Info> std::optional<Info> findByType(const QList<Info> &catalogue, int sensorType)
{
    // The first entry whose identifier's underlying number equals the type is copied out, so a
    // later duplicate is never seen.
    const auto found = std::find_if(catalogue.cbegin(), catalogue.cend(),
        [sensorType](const Info &info) { return std::to_underlying(info.identifier) == sensorType; });
    if (found == catalogue.cend()) {
        return std::nullopt;
    }
    return *found;
}

} // namespace

std::optional<SensorInfo> SearchHelper::getDeviceSensorInfo(int sensorType)
{
    return findByType(AvaibleSensorList(), sensorType);
}

std::optional<VirtualSensorInfo> SearchHelper::getDeviceVirtualSensorInfo(int sensorType)
{
    return findByType(AvaibleVirtualSensorList(), sensorType);
}
