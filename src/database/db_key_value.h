#pragma once

#include "database/column_values.h"

// One point of a rating table: a level and the discharge or capacity at that level. Both are
// kept as read; the file accepts only whole levels.
struct DBKeyValue
{
    double key = 0;
    double value = 0;

    // Keys "table_key" and "table_value", both as reals.
    ColumnValues toMap() const;

    bool operator==(const DBKeyValue &other) const = default;
};
