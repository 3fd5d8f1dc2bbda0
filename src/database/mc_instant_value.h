#pragma once

#include "database/column_values.h"

#include <QString>

// One instant value of a saved station, as read at its last contact.
struct MCInstantValue
{
    // A MeasurementCode position.
    int measurementCodeNames = 0;
    double value = 0.0;
    // A MeasurementUnit position.
    int measurementUnitId = 0;
    QString channelName;
    // The station's.
    QString uuid;

    // Keys "measurement_code_names", "value", "measurement_unit_id", "channel_name", "uuid".
    ColumnValues toMap() const;

    bool operator==(const MCInstantValue &other) const = default;
};
