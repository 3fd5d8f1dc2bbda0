#include "extension/end_of_day_time.h"

#include <QDateTime>

namespace EndOfDayTime {

std::optional<QTime> toLocal(const QString &stored, const QDate &today)
{
    if (stored.isEmpty()) {
        return std::nullopt;
    }
    // Put on today's date so that the zone's present offset applies.
    const QDateTime instant = QDateTime::fromString(today.toString(Qt::ISODate) + u'T' + stored, Qt::ISODate);
    if (!instant.isValid()) {
        return std::nullopt;
    }
    if (instant.timeSpec() == Qt::LocalTime) {
        // Read without a date: a local time that today's clock change skips must not move.
        const QTime local = QTime::fromString(stored, Qt::ISODateWithMs);
        return local.isValid() ? std::optional<QTime>(local) : std::nullopt;
    }
    return instant.toLocalTime().time();
}

QString fromLocal(const QTime &localTime, const QDate &today)
{
    const QDateTime local(today, QTime(localTime.hour(), localTime.minute()), Qt::LocalTime);
    return local.toUTC().time().toString(QStringLiteral("HH:mm:ss")) + u'Z';
}

QString displayText(const QTime &localTime)
{
    return QStringLiteral("%1 : %2").arg(localTime.hour()).arg(localTime.minute());
}

} // namespace EndOfDayTime
