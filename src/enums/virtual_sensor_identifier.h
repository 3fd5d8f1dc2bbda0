#pragma once

// The virtual sensor types ("sensor_type" of a virtual sensor), numbered as on the logger; 0 is no type.
enum class VirtualSensorIdentifier : int {
    VirtualSensor_None = 0,
    VirtualSensor_KvTableWaterAmountVirtualSensor = 1,
    VirtualSensor_KvTableWaterCapacityFullnessVirtualSensor = 2,
    Virtualsensor_ReservoirFullnessPercentageVirtualSensor = 3,
};
