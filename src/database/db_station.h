#pragma once

#include "database/column_values.h"

#include <QString>

// The identity of the station whose records a record database holds (its single `station` row).
struct DBStation
{
    QString uuid;
    QString name;
    QString code;
    QString qduRbn;

    // Keys "uuid", "name", "code", "qdu_rbn".
    ColumnValues toMap() const;

    bool operator==(const DBStation &other) const = default;
};
