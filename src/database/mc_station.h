#pragma once

#include "database/column_values.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One saved station of the station list: its address and login, its identity as the logger reports
// it, and what was last read from it.
struct MCStation
{
    // 1 active (takes part in the batch refresh and collection), 0 passive.
    int isActive = 0;
    QString username;
    // The clear password the login sends. It is kept in the secret store, never in the file.
    QString password;
    // As the user typed it, without "http://".
    QString ip;
    QString stationCode;
    QString stationName;
    QString qduRbn;
    // The last successful contact; none while unknown.
    std::optional<QDateTime> lastConnectionTime;
    // Whole percent as text, or "N/A".
    QString gsmQuality;
    // Battery charge in whole percent as text (not a voltage), or "N/A".
    QString bataryVoltage;
    double latitude = 0.0;
    double longitude = 0.0;
    QString phoneNumber;
    QString uuid;

    // The row of "dbstations", keys in column order of the file's first version and then the added
    // ones. "password" is always the empty text: the file holds no secret. The time is whole seconds
    // since 1970 (the fraction cut off), null while unknown.
    ColumnValues toMap() const;

    bool operator==(const MCStation &other) const = default;
};
