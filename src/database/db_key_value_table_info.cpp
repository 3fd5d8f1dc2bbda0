/*
 * Builds the column map of a table file's description row, with its import time converted to epoch
 * seconds.
 */
#include "database/db_key_value_table_info.h"

#include "extension/extended_date_time.h"

ColumnValues DBKeyValueTableInfo::toMap() const
{
    return {
        { QStringLiteral("table_name"), tableName },
        { QStringLiteral("table_creation_timestamp"), ExtendedDateTime::toSecondsSinceEpoch(creationTime) },
        { QStringLiteral("unit_of_key_value"), unit },
    };
}
