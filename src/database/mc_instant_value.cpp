/*
 * Turns an instant value into the column/value pairs of one dbinstantvalue row, widening the two
 * int positions to qint64 for the SQL layer.
 */
#include "database/mc_instant_value.h"

ColumnValues MCInstantValue::toMap() const
{
    return {
        { QStringLiteral("measurement_code_names"), qint64(measurementCodeNames) },
        { QStringLiteral("value"), value },
        { QStringLiteral("measurement_unit_id"), qint64(measurementUnitId) },
        { QStringLiteral("channel_name"), channelName },
        { QStringLiteral("uuid"), uuid },
    };
}
