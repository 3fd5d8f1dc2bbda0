#pragma once

struct DeviceSetupDetail;

// The ids that new sensors of a setup document get. Physical and virtual sensors share one space of
// ids: a channel names its source by the id alone, so an id must never stand for two sensors, nor
// be handed out again while a virtual sensor or a channel still refers to it.
namespace SensorIds {

// One above every sensor id the document uses or refers to (physical and virtual sensors, a virtual
// sensor's parent, a channel's source); 1 for an empty document.
int nextSensorId(const DeviceSetupDetail &detail);

// The same for a virtual sensor; the first virtual sensor of a document starts at 1001, so that
// virtual sensors stand apart from the physical ones where the ids allow it.
int nextVirtualSensorId(const DeviceSetupDetail &detail);

} // namespace SensorIds
