/*
 * Maps the station's identity to the four text columns of its row.
 */
#include "database/db_station.h"

ColumnValues DBStation::toMap() const
{
    return {
        { QStringLiteral("uuid"), uuid },
        { QStringLiteral("name"), name },
        { QStringLiteral("code"), code },
        { QStringLiteral("qdu_rbn"), qduRbn },
    };
}
