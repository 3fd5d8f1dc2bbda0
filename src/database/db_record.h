#pragma once

#include "database/column_values.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One recorded value as stored in a record database.
struct DBRecord
{
    QString setupId;
    qint64 channelId = 0;
    // 1 periodic, 2 daily minimum, 3 daily maximum, 4 daily average, 5 daily total; 0 unknown.
    qint64 valueType = 0;
    QDateTime timestamp;
    // When a daily minimum or maximum occurred; none when the logger sent none.
    std::optional<QDateTime> minMaxTimestamp;
    double value = 0.0;
    qint64 errorCode = 0;

    // Keys: the seven column names of the `records` table in table order, both times as whole
    // seconds since 1970 UTC, "min_max_timestamp" null when there is none.
    ColumnValues toMap() const;

    bool operator==(const DBRecord &other) const = default;
};
