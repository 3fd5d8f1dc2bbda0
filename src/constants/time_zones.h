#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// A time zone the logger can be set to: the id stored in its time-zone setting and the offset
// from UTC shown beside it ("+03:00", "-02:30", "00:00"). The offset is one fixed text per zone,
// whatever the date: the application only shows it; the logger interprets the id.
struct TimeZone
{
    QString id;
    QString offset;
};

// Every zone the logger knows, in ascending character-code order of the ids. Built on first use.
const QList<TimeZone> &timeZones();

// The offset text of a zone of the table; none for an id that is not in it.
std::optional<QString> timeZoneOffset(QStringView id);

// The text of the zone in a choice list: the id, one blank and the offset.
QString timeZoneLabel(const TimeZone &zone);
