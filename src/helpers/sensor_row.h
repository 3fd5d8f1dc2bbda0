#pragma once

#include <QList>

#include <algorithm>
#include <optional>

// Where a sensor's row stands in a list of the setup document: at the position a form was opened
// for when the sensor of that id is still there, else wherever it has gone; none once it is removed.
// A form writes back through this, so a list that changed under it is never written at a wrong place.
template <typename Sensor>
std::optional<qsizetype> sensorRowPosition(const QList<Sensor> &sensors, qsizetype expected, int sensorId)
{
    if (expected >= 0 && expected < sensors.size() && sensors.at(expected).sensorId == sensorId) {
        return expected;
    }
    const auto found = std::find_if(
        sensors.cbegin(), sensors.cend(), [sensorId](const Sensor &sensor) { return sensor.sensorId == sensorId; });
    if (found == sensors.cend()) {
        return std::nullopt;
    }
    return found - sensors.cbegin();
}
