/*
 * Converts counts since 1970 to UTC date-times and back, accepting only counts within 100,000,000
 * days of 1970 either way and failing with a RangeError text that names the rejected count.
 */
#include "extension/extended_date_time.h"

namespace {
constexpr qint64 maximumDays = 100'000'000;
constexpr qint64 millisecondsPerDay = 86'400'000;
// 8,640,000,000,000,000 ms, so the bound in seconds below is 8,640,000,000,000.
constexpr qint64 maximumMilliseconds = maximumDays * millisecondsPerDay;

QString rangeError(qint64 value)
{
    return QStringLiteral("RangeError: time value %1 is out of range").arg(value);
}
} // namespace

Result<QDateTime> ExtendedDateTime::fromSecondsSinceEpoch(qint64 seconds)
{
    // Compared in seconds first so that the multiplication below cannot overflow.
    if (seconds > maximumMilliseconds / 1000 || seconds < -maximumMilliseconds / 1000) {
        return failure(rangeError(seconds));
    }
    return QDateTime::fromMSecsSinceEpoch(seconds * 1000, Qt::UTC);
}

qint64 ExtendedDateTime::toSecondsSinceEpoch(const QDateTime &dateTime)
{
    // Integer division truncates toward zero: -0.5 s gives 0, 1.999 s gives 1.
    return dateTime.toMSecsSinceEpoch() / 1000;
}

Result<QDateTime> DateTimeJsonExtender::dateTimeFromJsonMSecs(qint64 milliseconds)
{
    if (milliseconds > maximumMilliseconds || milliseconds < -maximumMilliseconds) {
        return failure(rangeError(milliseconds));
    }
    // No multiplication here, so the bound is checked in milliseconds directly:
    // 8,640,000,000,000,001 fails.
    return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC);
}
