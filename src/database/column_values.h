#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

// The values of one table row by column name, in the table's column order. Integers are qint64,
// reals double, texts QString; a null QVariant stands for SQL NULL.
using ColumnValues = QList<std::pair<QString, QVariant>>;
