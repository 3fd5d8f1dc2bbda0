#pragma once

#include "enums/measurement_unit.h"

#include <QList>
#include <QMap>
#include <QString>

// The symbol of each unit, by its number (0 to 52); the same in both languages.
const QMap<int, QString> &measurementUnitNames();

// The units a channel may take for each measured quantity, by the quantity's number (0 to 38), in the
// order they are offered. Unknown (0) allows every unit.
const QMap<int, QList<MeasurementUnit>> &measurementCodeUnits();
