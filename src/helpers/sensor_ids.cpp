/*
 * Picks free ids for new physical and virtual sensors by scanning every id a setup document holds
 * or points at. idsOf() collects the ids of the sensors present. isVirtualSource() sorts each
 * channel's source into one of the two ranges, so each counter looks only at ids of its own kind.
 */
#include "helpers/sensor_ids.h"

#include "apimodels/device_setup_detail.h"

#include <QSet>

#include <algorithm>

namespace {

// Whether a channel's source belongs to the virtual range: one of the document's virtual sensors,
// or, for a sensor no longer in the document, an id in the virtual sensors' range.
bool isVirtualSource(int sensorId, const QSet<int> &physicalIds, const QSet<int> &virtualIds)
{
    if (virtualIds.contains(sensorId)) {
        return true;
    }
    // With physical {3} and virtual {1001}, a channel source 1005 counts as virtual and 7 counts
    // as physical; 1005 would count as physical if a physical sensor had that id.
    return sensorId >= SensorIds::firstVirtualSensorId && !physicalIds.contains(sensorId);
}

struct DocumentIds
{
    QSet<int> physical;
    QSet<int> virtualIds;
};

DocumentIds idsOf(const DeviceSetupDetail &detail)
{
    DocumentIds ids;
    for (const DeviceSensor &sensor : detail.sensors) {
        ids.physical.insert(sensor.sensorId);
    }
    for (const DeviceVirtualSensor &sensor : detail.virtualSensors) {
        ids.virtualIds.insert(sensor.sensorId);
    }
    return ids;
}

} // namespace

int SensorIds::nextSensorId(const DeviceSetupDetail &detail)
{
    const DocumentIds ids = idsOf(detail);
    int largest = 0;
    for (const int id : ids.physical) {
        largest = std::max(largest, id);
    }
    for (const DeviceVirtualSensor &sensor : detail.virtualSensors) {
        largest = std::max(largest, sensor.parentSensorId);
    }
    for (const DeviceChannel &channel : detail.channels) {
        if (!isVirtualSource(channel.sensorId, ids.physical, ids.virtualIds)) {
            largest = std::max(largest, channel.sensorId);
        }
    }
    return largest + 1;
}

int SensorIds::nextVirtualSensorId(const DeviceSetupDetail &detail)
{
    const DocumentIds ids = idsOf(detail);
    int largest = 0;
    for (const int id : ids.virtualIds) {
        largest = std::max(largest, id);
    }
    for (const DeviceChannel &channel : detail.channels) {
        if (isVirtualSource(channel.sensorId, ids.physical, ids.virtualIds)) {
            largest = std::max(largest, channel.sensorId);
        }
    }
    // Virtual ids {1001, 1002} give 1003; with no virtual id at all the range's start is given
    // rather than 1.
    return largest == 0 ? firstVirtualSensorId : largest + 1;
}
