/*
 * Decimates a polyline for drawing: columnOf maps x into one of equal columns over [minX, maxX],
 * and decimate walks the points once, keeping from each run of consecutive same-column points its
 * first, lowest, highest and last.
 */
#include "helpers/line_decimation.h"

#include <algorithm>
#include <array>
#include <cmath>

int LineDecimation::columnOf(double x, double minX, double maxX, int columns)
{
    if (columns <= 1 || !(maxX > minX)) {
        return 0;
    }
    // With range 0 to 10 and 4 columns, x 5 gives floor(2.0) = 2, while x 10 gives 4 and is
    // clamped to the last column, 3.
    const double column = std::floor((x - minX) / (maxX - minX) * columns);
    return static_cast<int>(std::clamp(column, 0.0, static_cast<double>(columns - 1)));
}

QList<QPointF> LineDecimation::decimate(const QList<QPointF> &points, double minX, double maxX, int columns)
{
    if (columns < 1 || points.size() <= columns) {
        return points;
    }
    QList<QPointF> reduced;
    reduced.reserve(std::min<qsizetype>(points.size(), qsizetype(columns) * 4));

    // The run of points in the current column: indexes of its first, lowest, highest and last point.
    qsizetype first = 0;
    qsizetype lowest = 0;
    qsizetype highest = 0;
    int runColumn = columnOf(points.constFirst().x(), minX, maxX, columns);
    const auto closeRun = [&](qsizetype last) {
        // Sorting puts the kept points back in their original order, and unique drops an index
        // that plays two roles, such as a first point that is also the lowest.
        std::array<qsizetype, 4> kept { first, lowest, highest, last };
        std::sort(kept.begin(), kept.end());
        const auto end = std::unique(kept.begin(), kept.end());
        for (auto it = kept.begin(); it != end; ++it) {
            reduced.append(points.at(*it));
        }
    };
    for (qsizetype index = 1; index < points.size(); ++index) {
        const QPointF &point = points.at(index);
        const int column = columnOf(point.x(), minX, maxX, columns);
        if (column != runColumn) {
            closeRun(index - 1);
            first = lowest = highest = index;
            runColumn = column;
            continue;
        }
        if (point.y() < points.at(lowest).y()) {
            lowest = index;
        }
        if (point.y() > points.at(highest).y()) {
            highest = index;
        }
    }
    // The loop closes a run only when the column changes, so the final run is closed here.
    closeRun(points.size() - 1);
    return reduced;
}
