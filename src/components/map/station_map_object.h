#pragma once

#include "database/mc_station_operation.h"

#include <QColor>
#include <QString>

// The colours of a station's alarm state, on its marker and its line in the drawer alike.
namespace StationMapColors {
inline const QColor alarm { 0xE5, 0x39, 0x35 };
inline const QColor quiet { 0x2E, 0x7D, 0x32 };
inline const QColor reading { 0x9E, 0x9E, 0x9E };
} // namespace StationMapColors

// One saved station on the map and the outcome of its last alarm check.
struct StationMapObject
{
    // An active alarm, or a check that failed: a red flag instead of a green pin.
    bool hasAlarm = false;
    // The last check's state in words; empty before the first.
    QString statusText;
    MCStationOperation station;

    // Whether the station has a position to put a marker at: both coordinates set.
    bool hasMarker() const { return station.station.latitude != 0.0 && station.station.longitude != 0.0; }
};
