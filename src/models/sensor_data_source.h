#pragma once

#include "enums/measurement_code.h"

#include <QString>

// One sensor channel that a channel or a virtual sensor can take its values from.
struct SensorDataSource
{
    // The sensor's id in the setup.
    int sensorId = 0;
    // The sensor's channel, counted from 1.
    int channelNo = 0;
    // The text shown in the choice of sources.
    QString label;
    MeasurementCode measurementCode = MeasurementCode::MeasurementCode_Unknown;
};
