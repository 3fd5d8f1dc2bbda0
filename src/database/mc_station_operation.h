#pragma once

#include "database/mc_instant_value.h"
#include "database/mc_station.h"

#include <QList>
#include <QString>

// A saved station as the station list holds it while it is shown: the row, its saved instant values
// and the state of its card. Never stored.
struct MCStationOperation
{
    MCStation station;
    // A data collection runs for the station: its active switch and delete button are disabled.
    bool isBusy = false;
    // Records stored by the current collection run of the station.
    int downloadedCount = 0;
    // The card's active switch.
    bool isActive = false;
    // The card's status line; empty: the time since the last contact is shown instead.
    QString statusMessage;
    QList<MCInstantValue> instantValues;
    // Tapped last: the card is outlined.
    bool isSelected = false;
    // The last refresh, collection or manual login failed.
    bool hasError = false;

    // The entry of a station just read from the file.
    static MCStationOperation fromStation(MCStation station, QList<MCInstantValue> instantValues)
    {
        MCStationOperation operation;
        operation.isActive = station.isActive == 1;
        operation.station = std::move(station);
        operation.instantValues = std::move(instantValues);
        return operation;
    }
};
