#pragma once

#include "database/column_values.h"

#include <QString>

// One channel of a recording setup as stored in a record database.
struct DBChannel
{
    QString setupId;
    qint64 channelId = 0;
    QString channelName;
    qint64 channelType = 0;
    qint64 measurementCode = 0; // a MeasurementCode position
    qint64 categoryId = 0;
    qint64 subCategoryId = 0;
    qint64 unitId = 0; // a MeasurementUnit position
    qint64 recordMethod = 0; // a RecordMethod position
    qint64 minMaxEndOfDayMethod = 0; // an EndOfDayMethod position
    qint64 interval = 0; // recording interval in minutes

    // Keys: the eleven column names of the `channels` table in table order.
    ColumnValues toMap() const;

    bool operator==(const DBChannel &other) const = default;
};
