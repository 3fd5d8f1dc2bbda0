/*
 * Maps one table point to its key and value columns.
 */
#include "database/db_key_value.h"

ColumnValues DBKeyValue::toMap() const
{
    return {
        { QStringLiteral("table_key"), key },
        { QStringLiteral("table_value"), value },
    };
}
