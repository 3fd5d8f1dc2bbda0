/*
 * Builds the column map of one channel for the record database's insert helpers, with keys named
 * like the columns of the channels table.
 */
#include "database/db_channel.h"

ColumnValues DBChannel::toMap() const
{
    // The enum positions and the interval are stored as the plain integers the struct holds, with
    // no conversion.
    return {
        { QStringLiteral("setup_id"), setupId },
        { QStringLiteral("channel_id"), channelId },
        { QStringLiteral("channel_name"), channelName },
        { QStringLiteral("channel_type"), channelType },
        { QStringLiteral("measurement_code"), measurementCode },
        { QStringLiteral("category_id"), categoryId },
        { QStringLiteral("sub_category_id"), subCategoryId },
        { QStringLiteral("unit_id"), unitId },
        { QStringLiteral("record_method"), recordMethod },
        { QStringLiteral("min_max_end_of_day_method"), minMaxEndOfDayMethod },
        { QStringLiteral("interval"), interval },
    };
}
