#pragma once

#include "common/result.h"
#include "database/column_values.h"
#include "database/sql_row.h"

#include <QDateTime>
#include <QString>

// One system-log entry as stored in a station's system-log database.
struct DBSystemLogs
{
    qint64 id = 0;
    // UTC; stored as whole milliseconds since 1970.
    QDateTime createdAt;
    QString createdBy;
    QString ipAddress;
    int actionType = 0;
    // The entry's details exactly as the logger sent them.
    QString actionDataAsJson;

    // A row of the `systemlogs` table; any missing or mistyped column fails.
    static Result<DBSystemLogs> fromRow(const SqlRow &row);

    // The six columns of the `systemlogs` table in table order, "created_at" in whole milliseconds.
    ColumnValues toMap() const;

    bool operator==(const DBSystemLogs &other) const = default;
};
