#pragma once

#include <QDateTime>
#include <QString>

// The texts a saved station's card shows about the station: how long ago it was last reached and
// its region, basin and number. The station list and the alarm watch show them alike.
namespace StationTexts {

// Whole minutes from `time` to `now`, cut towards zero (negative when `time` lies ahead).
qint64 minutesBetween(const QDateTime &time, const QDateTime &now);

// "5 minutes", "1.5 hour", "2.3 day", "0.8 month", "1.2 year" (one decimal from an hour on), and
// "çok uzun zaman" from seven years on. A month counts 30 days and a year 365.
QString elapsedText(qint64 minutes);

// "Region:12 | Basin:3 | Number:45" for "12-3-45" (a missing part shows empty); a text without "-"
// unchanged.
QString qduRbnText(const QString &qduRbn);

} // namespace StationTexts
