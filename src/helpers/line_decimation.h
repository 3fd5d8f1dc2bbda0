#pragma once

#include <QList>
#include <QPointF>

// Reduces a polyline to what a given number of pixel columns can show. Consecutive points that
// fall into the same column are replaced by the first, the lowest, the highest and the last of
// them, in their original order, so the drawn line keeps every spike and every step: the pixels it
// covers are those of the whole line. The points may come in any order; runs are only merged
// while they stay in one column.
namespace LineDecimation {

// The column of x when [minX, maxX] is spread over `columns` columns (0 to columns - 1).
int columnOf(double x, double minX, double maxX, int columns);

// The points as they are when there are no more of them than columns, else the reduced line.
QList<QPointF> decimate(const QList<QPointF> &points, double minX, double maxX, int columns);

} // namespace LineDecimation
