#pragma once

#include "database/column_values.h"

#include <QDateTime>
#include <QString>

// One recording setup of the logger as stored in a record database.
struct DBSetup
{
    QString setupId;
    QString setupDescription;
    QDateTime timestamp;
    qint64 isActive = 0; // 1 when the logger reported the setup active at the last download

    // Keys "setup_id", "setup_description", "timestamp" (whole seconds since 1970 UTC), "is_active".
    ColumnValues toMap() const;

    bool operator==(const DBSetup &other) const = default;
};
