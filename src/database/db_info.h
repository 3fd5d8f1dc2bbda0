#pragma once

#include "database/column_values.h"

#include <QtGlobal>

// The layout version row of a key/value table file (`dbinfo`).
struct DBInfo
{
    qint64 version = 0;

    // Key "ver".
    ColumnValues toMap() const;
};
