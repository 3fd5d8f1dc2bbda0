#pragma once

#include "database/column_values.h"

#include <QDateTime>
#include <QString>

// The one description row of a key/value table file: the name the user gave the table, when it
// was imported and the measurement unit of its values.
struct DBKeyValueTableInfo
{
    QString tableName;
    QDateTime creationTime;
    qint64 unit = 0;

    // Keys "table_name", "table_creation_timestamp" (whole seconds since 1970, the fraction cut
    // off) and "unit_of_key_value".
    ColumnValues toMap() const;
};
