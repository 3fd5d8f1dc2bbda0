/*
 * Maps a setup to its four columns, with its time as epoch seconds and its active flag as a plain
 * integer.
 */
#include "database/db_setup.h"

#include "extension/extended_date_time.h"

ColumnValues DBSetup::toMap() const
{
    return {
        { QStringLiteral("setup_id"), setupId },
        { QStringLiteral("setup_description"), setupDescription },
        { QStringLiteral("timestamp"), ExtendedDateTime::toSecondsSinceEpoch(timestamp) },
        { QStringLiteral("is_active"), isActive },
    };
}
