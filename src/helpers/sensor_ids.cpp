#include "helpers/sensor_ids.h"

#include "apimodels/device_setup_detail.h"

#include <algorithm>

namespace {

constexpr int firstVirtualSensorId = 1001;

} // namespace

int SensorIds::nextSensorId(const DeviceSetupDetail &detail)
{
    int largest = 0;
    for (const DeviceSensor &sensor : detail.sensors) {
        largest = std::max(largest, sensor.sensorId);
    }
    for (const DeviceVirtualSensor &sensor : detail.virtualSensors) {
        largest = std::max({ largest, sensor.sensorId, sensor.parentSensorId });
    }
    for (const DeviceChannel &channel : detail.channels) {
        largest = std::max(largest, channel.sensorId);
    }
    return largest + 1;
}

int SensorIds::nextVirtualSensorId(const DeviceSetupDetail &detail)
{
    const int aboveEveryId = nextSensorId(detail);
    return detail.virtualSensors.isEmpty() ? std::max(aboveEveryId, firstVirtualSensorId) : aboveEveryId;
}
