#pragma once

#include "enums/measurement_code.h"
#include "enums/virtual_sensor_identifier.h"

#include <QList>
#include <QString>

// One virtual sensor type of the catalogue, with the measured quantity of each of its channels.
struct VirtualSensorInfo
{
    VirtualSensorIdentifier identifier = VirtualSensorIdentifier::VirtualSensor_None;
    QString name;
    // One code per channel, channel 1 first.
    QList<MeasurementCode> measurementCodes;
};
