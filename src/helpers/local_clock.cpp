#include "helpers/local_clock.h"

#include <QDateTime>

namespace {

constexpr qint64 secondsPerDay = 86400;
constexpr qint64 julianDayOf1970 = 2440588;

qint64 floorDivide(qint64 value, qint64 divisor)
{
    const qint64 quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

int zoneOffset(qint64 utcSeconds)
{
    return QDateTime::fromSecsSinceEpoch(utcSeconds, Qt::LocalTime).offsetFromUtc();
}

QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

} // namespace

QDate LocalClock::Moment::date() const
{
    return QDate::fromJulianDay(julianDayOf1970 + day);
}

int LocalClock::Moment::monthKey() const
{
    const QDate local = date();
    return local.year() * 12 + local.month();
}

LocalClock::Moment LocalClock::at(qint64 utcSeconds)
{
    const qint64 localSeconds = utcSeconds + offsetAt(utcSeconds);
    const qint64 day = floorDivide(localSeconds, secondsPerDay);
    return Moment { day, int((localSeconds - day * secondsPerDay) / 60) };
}

QString LocalClock::dateText(const Moment &moment)
{
    const QDate local = moment.date();
    return QString::number(local.year()).rightJustified(4, QLatin1Char('0')) + QLatin1Char('-')
        + twoDigits(local.month()) + QLatin1Char('-') + twoDigits(local.day());
}

QString LocalClock::timeText(const Moment &moment)
{
    return twoDigits(moment.minuteOfDay / 60) + QLatin1Char(':') + twoDigits(moment.minuteOfDay % 60);
}

QString LocalClock::monthText(const Moment &moment)
{
    const QDate local = moment.date();
    return QString::number(local.year()).rightJustified(4, QLatin1Char('0')) + QLatin1Char('-')
        + twoDigits(local.month());
}

int LocalClock::offsetAt(qint64 utcSeconds)
{
    // Most days have one offset from their first second to their last: asked twice a day, the zone
    // is asked a twelfth as often as by the hour (each asking takes the process-wide time-zone lock,
    // which workbooks written side by side would wait on).
    const qint64 day = floorDivide(utcSeconds, secondsPerDay);
    if (day != m_day) {
        m_day = day;
        m_dayOffset = zoneOffset(day * secondsPerDay);
        m_dayHasOneOffset = zoneOffset(day * secondsPerDay + secondsPerDay - 1) == m_dayOffset;
    }
    if (m_dayHasOneOffset) {
        return m_dayOffset;
    }
    const qint64 hour = floorDivide(utcSeconds, 3600);
    if (hour != m_hour) {
        m_hour = hour;
        m_hourOffset = zoneOffset(hour * 3600);
        // A change of offset inside the hour (zones that switch at a half or quarter hour) is caught
        // here; two changes within one hour do not happen.
        m_hourHasOneOffset = zoneOffset(hour * 3600 + 3599) == m_hourOffset;
    }
    return m_hourHasOneOffset ? m_hourOffset : zoneOffset(utcSeconds);
}
