/*
 * Builds the ISO text field by field from the UTC date and time, padding each field with zeros, so
 * years of any size keep their digits.
 */
#include "extension/iso_date_time_text.h"

QString isoDateTimeText(const QDateTime &dateTime)
{
    // Every input is shown as UTC, whatever zone it carries.
    const QDateTime utc = dateTime.toUTC();
    const QDate date = utc.date();
    const QTime time = utc.time();
    // The calendar has no year 0: year -1 is the year before 1, which ISO-8601 counts as year 0.
    const int year = date.year() < 1 ? date.year() + 1 : date.year();
    QString yearText;
    // Example: a QDate year of -1 becomes 0 and prints "0000"; year -2 becomes -1 and prints
    // "-000001"; year 10000 prints "+010000".
    if (year >= 0 && year <= 9999) {
        yearText = QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
    } else {
        yearText = (year < 0 ? QStringLiteral("-") : QStringLiteral("+"))
            + QStringLiteral("%1").arg(qAbs(year), 6, 10, QLatin1Char('0'));
    }
    return yearText
        + QStringLiteral("-%1-%2T%3:%4:%5.%6Z")
              .arg(date.month(), 2, 10, QLatin1Char('0'))
              .arg(date.day(), 2, 10, QLatin1Char('0'))
              .arg(time.hour(), 2, 10, QLatin1Char('0'))
              .arg(time.minute(), 2, 10, QLatin1Char('0'))
              .arg(time.second(), 2, 10, QLatin1Char('0'))
              .arg(time.msec(), 3, 10, QLatin1Char('0'));
}
