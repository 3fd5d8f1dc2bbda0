#pragma once

#include "models/sensor_info.h"
#include "models/virtual_sensor_info.h"

#include <optional>

// Lookups in the sensor catalogues by the number the logger sends as "sensor_type".
namespace SearchHelper {

// The catalogue entry of a physical sensor type, or none for 0 and numbers the catalogue lacks.
std::optional<SensorInfo> getDeviceSensorInfo(int sensorType);

// The catalogue entry of a virtual sensor type (Turkish names), or none for 0 and numbers it lacks.
std::optional<VirtualSensorInfo> getDeviceVirtualSensorInfo(int sensorType);

} // namespace SearchHelper
