#pragma once

#include "models/sensor_info.h"
#include "models/virtual_sensor_info.h"

#include <QList>

// The sensor types a setup can hold, in the order of their numbers (1 to 9). Their names are the same
// in both languages.
const QList<SensorInfo> &AvaibleSensorList();

// The virtual sensor types (1 to 3) with their Turkish names, shown so in both languages;
// AvaiableSensorManager keeps the copy named in the current language.
const QList<VirtualSensorInfo> &AvaibleVirtualSensorList();
