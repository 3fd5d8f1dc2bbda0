#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

// A setup's end-of-day time. The logger keeps a UTC time of day, "HH:mm:ss" and a closing "Z"
// ("20:59:00Z"); the user sees and picks it as a local time of day.
//
// Both directions use the offset the local zone has on `today`, not the one it had on some fixed
// date: zones change their rules (Turkey was UTC+2 in 1970 and is UTC+3 now), so a fixed old date
// would show "20:59:00Z" as 22:59 in Turkey and store a picked time an hour off.
namespace EndOfDayTime {

// The local time of day of a stored value, converted from UTC ("20:59:00Z") or from the offset it
// names ("17:59:00+03:00"). A value without either ("20:59:00") is taken as a local time and comes
// back unchanged. None for a text that is not an ISO time of day (an empty text, "25:00:00Z").
std::optional<QTime> toLocal(const QString &stored, const QDate &today = QDate::currentDate());

// The stored form of a local time of day the user picked: its UTC time of day with the seconds 00,
// as "HH:mm:ssZ"; the UTC date, which may be the day before or after, is dropped.
QString fromLocal(const QTime &localTime, const QDate &today = QDate::currentDate());

// How the form shows a local time: hour and minute without leading zeros around " : " ("8 : 5").
QString displayText(const QTime &localTime);

} // namespace EndOfDayTime
