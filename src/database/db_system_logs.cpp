/*
 * Converts entries between rows of the systemlogs table and the struct. fromRow reads the six
 * columns in turn and returns the first failure it meets; toMap gives the columns back for
 * binding.
 */
#include "database/db_system_logs.h"

#include "extension/extended_date_time.h"

Result<DBSystemLogs> DBSystemLogs::fromRow(const SqlRow &row)
{
    const Result<qint64> id = row.integer(QStringLiteral("id"));
    if (!id) {
        return failure(id.error());
    }
    const Result<qint64> milliseconds = row.integer(QStringLiteral("created_at"));
    if (!milliseconds) {
        return failure(milliseconds.error());
    }
    // created_at holds an integer count of milliseconds; the JSON date helper turns it into a
    // QDateTime, and if that fails the read ends just as it would for a missing column.
    const Result<QDateTime> createdAt = DateTimeJsonExtender::dateTimeFromJsonMSecs(*milliseconds);
    if (!createdAt) {
        return failure(createdAt.error());
    }
    const Result<QString> createdBy = row.text(QStringLiteral("created_by"));
    if (!createdBy) {
        return failure(createdBy.error());
    }
    const Result<QString> ipAddress = row.text(QStringLiteral("ip_address"));
    if (!ipAddress) {
        return failure(ipAddress.error());
    }
    const Result<qint64> actionType = row.integer(QStringLiteral("action_type"));
    if (!actionType) {
        return failure(actionType.error());
    }
    const Result<QString> actionData = row.text(QStringLiteral("action_data_as_json"));
    if (!actionData) {
        return failure(actionData.error());
    }
    return DBSystemLogs { *id, *createdAt, *createdBy, *ipAddress, static_cast<int>(*actionType), *actionData };
}

ColumnValues DBSystemLogs::toMap() const
{
    // The time goes in as milliseconds, not as seconds like the record tables, so no part of the
    // millisecond count is lost on the way in.
    return {
        { QStringLiteral("id"), id },
        { QStringLiteral("created_at"), createdAt.toMSecsSinceEpoch() },
        { QStringLiteral("created_by"), createdBy },
        { QStringLiteral("ip_address"), ipAddress },
        { QStringLiteral("action_type"), actionType },
        { QStringLiteral("action_data_as_json"), actionDataAsJson },
    };
}
