/*
 * Formats the texts of a station's card, with labels taken from trEn. An age in minutes becomes a
 * count in the largest unit it reaches. A dash-separated code becomes labelled region, basin and
 * number parts.
 */
#include "helpers/station_texts.h"

#include "l10n/app_localizations.h"

namespace {

// Every unit is counted in minutes, so elapsedText compares its argument with these directly.
constexpr qint64 hour = 60;
constexpr qint64 day = 24 * hour;
constexpr qint64 week = 7 * day;
constexpr qint64 month = 30 * day;
constexpr qint64 year = 365 * day;

// For example, 90 minutes with unit hour gives 1.5, printed as "1.5 hour".
QString withOneDecimal(qint64 minutes, qint64 unit, const QString &name)
{
    return QString::number(double(minutes) / double(unit), 'f', 1) + QLatin1Char(' ') + name;
}

} // namespace

qint64 StationTexts::minutesBetween(const QDateTime &time, const QDateTime &now)
{
    // Integer division cuts towards zero, on either side of the present.
    return time.secsTo(now) / 60;
}

QString StationTexts::elapsedText(qint64 minutes)
{
    // A negative count, for a time still ahead, also lands here: -3 gives "-3 minutes".
    if (minutes < hour) {
        return QString::number(minutes) + QLatin1Char(' ') + trEn(QStringLiteral("dakika"), QStringLiteral("minutes"));
    }
    if (minutes < day) {
        return withOneDecimal(minutes, hour, trEn(QStringLiteral("saat"), QStringLiteral("hour")));
    }
    if (minutes < week) {
        return withOneDecimal(minutes, day, trEn(QStringLiteral("gün"), QStringLiteral("day")));
    }
    // Months from the seventh day, years from the seventh month, and no count from the seventh year.
    if (minutes < 7 * month) {
        return withOneDecimal(minutes, month, trEn(QStringLiteral("ay"), QStringLiteral("month")));
    }
    if (minutes < 7 * year) {
        return withOneDecimal(minutes, year, trEn(QStringLiteral("yıl"), QStringLiteral("year")));
    }
    return QStringLiteral("çok uzun zaman");
}

QString StationTexts::qduRbnText(const QString &qduRbn)
{
    if (!qduRbn.contains(QLatin1Char('-'))) {
        return qduRbn;
    }
    // Only the first three parts are shown, so "1-2-3-4" loses its "4". A code with fewer parts
    // gets empty values: "12-3" ends in "No:".
    const QStringList parts = qduRbn.split(QLatin1Char('-'));
    return trEn(QStringLiteral("Bölge"), QStringLiteral("Region")) + QLatin1Char(':') + parts.value(0)
        + QStringLiteral(" | ") + trEn(QStringLiteral("Havza"), QStringLiteral("Basin")) + QLatin1Char(':')
        + parts.value(1) + QStringLiteral(" | ") + trEn(QStringLiteral("No"), QStringLiteral("Number"))
        + QLatin1Char(':') + parts.value(2);
}
