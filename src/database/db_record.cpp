/*
 * Builds the column map of one record, turning both times into epoch seconds with the shared date
 * helper.
 */
#include "database/db_record.h"

#include "extension/extended_date_time.h"

ColumnValues DBRecord::toMap() const
{
    // A missing min/max time becomes a default QVariant, not a time of zero, so it cannot be taken
    // for 1970.
    return {
        { QStringLiteral("setup_id"), setupId },
        { QStringLiteral("channel_id"), channelId },
        { QStringLiteral("value_type"), valueType },
        { QStringLiteral("timestamp"), ExtendedDateTime::toSecondsSinceEpoch(timestamp) },
        { QStringLiteral("min_max_timestamp"),
            minMaxTimestamp ? QVariant(ExtendedDateTime::toSecondsSinceEpoch(*minMaxTimestamp)) : QVariant() },
        { QStringLiteral("value"), value },
        { QStringLiteral("error_code"), errorCode },
    };
}
