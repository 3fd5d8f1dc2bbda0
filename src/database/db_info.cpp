/*
 * Maps the layout version to the one column of the dbinfo row.
 */
#include "database/db_info.h"

ColumnValues DBInfo::toMap() const
{
    return { { QStringLiteral("ver"), version } };
}
