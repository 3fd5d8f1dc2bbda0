#pragma once

#include "models/virtual_sensor_info.h"

#include <QList>

// The virtual sensor types named in the current language. Empty until loadMeasurement() fills it.
class AvaiableSensorManager
{
public:
    AvaiableSensorManager() = delete;

    // Rebuilds the list in the current language; does nothing while no language is set.
    static void loadMeasurement();

    // The three virtual sensor types in number order, or none before the first load.
    static QList<VirtualSensorInfo> avaibleVirtualSensorList();
};
