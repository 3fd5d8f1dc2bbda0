#pragma once

#include "common/result.h"

#include <QDateTime>
#include <QTimeZone>

// Times exchanged with the logger and kept in the local databases: whole seconds since
// 1970-01-01 00:00:00 UTC. A time read from such a count is always a UTC date-time.
namespace ExtendedDateTime {

// Fails with a range error beyond 100,000,000 days from 1970 in either direction.
Result<QDateTime> fromSecondsSinceEpoch(qint64 seconds);

// The whole seconds of the instant, whatever time zone it carries, the fraction cut off toward zero.
qint64 toSecondsSinceEpoch(const QDateTime &dateTime);

} // namespace ExtendedDateTime

// The same for milliseconds since 1970 (the logger's clock, system logs, stored images).
namespace DateTimeJsonExtender {

Result<QDateTime> dateTimeFromJsonMSecs(qint64 milliseconds);

} // namespace DateTimeJsonExtender
