/*
 * Turns a station into the column/value pairs of its dbstations row. The multi-connection manager
 * inserts that row as it is, or writes it without the password when updating.
 */
#include "database/mc_station.h"

#include "extension/extended_date_time.h"

ColumnValues MCStation::toMap() const
{
    return {
        { QStringLiteral("is_active"), qint64(isActive) },
        { QStringLiteral("username"), username },
        { QStringLiteral("password"), QStringLiteral("") },
        { QStringLiteral("ip"), ip },
        { QStringLiteral("station_code"), stationCode },
        { QStringLiteral("station_name"), stationName },
        { QStringLiteral("qdu_rbn"), qduRbn },
        { QStringLiteral("last_connection_time"),
            lastConnectionTime ? QVariant(ExtendedDateTime::toSecondsSinceEpoch(*lastConnectionTime)) : QVariant() },
        { QStringLiteral("gsm_quality"), gsmQuality },
        { QStringLiteral("batary_voltage"), bataryVoltage },
        { QStringLiteral("latitude"), latitude },
        { QStringLiteral("longitude"), longitude },
        { QStringLiteral("phone_number"), phoneNumber },
        { QStringLiteral("uuid"), uuid },
    };
}
