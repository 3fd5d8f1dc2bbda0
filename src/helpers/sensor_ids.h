#pragma once

struct DeviceSetupDetail;

// The ids that new sensors of a setup document get. Physical sensors are numbered from 1 and
// virtual sensors from 1001, each kind within its own range, so a logger may tell the two apart by
// their ids. Within its range an id is never handed out again while a virtual sensor or a channel
// still refers to it: the reference would silently move to the new sensor.
namespace SensorIds {

// The virtual sensors' range starts here.
inline constexpr int firstVirtualSensorId = 1001;

// One above every physical sensor id the document uses or refers to (its physical sensors, a
// virtual sensor's parent, a channel's source that is not a virtual sensor); 1 for an empty document.
int nextSensorId(const DeviceSetupDetail &detail);

// One above every virtual sensor id the document uses or refers to (its virtual sensors, a
// channel's source among them or at firstVirtualSensorId and up that no physical sensor has);
// firstVirtualSensorId when there is none. Ids read from a logger below the range are counted on.
int nextVirtualSensorId(const DeviceSetupDetail &detail);

} // namespace SensorIds
