#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

// Makes the zone ("Europe/Istanbul", "UTC") the local time zone of the test process; an empty name
// goes back to the system's own.
inline void setTimeZone(const QByteArray &zone)
{
    if (zone.isEmpty()) {
        qunsetenv("TZ");
    } else {
        qputenv("TZ", zone);
    }
    tzset();
}
