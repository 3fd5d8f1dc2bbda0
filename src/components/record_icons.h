#pragma once

#include <QColor>
#include <QPixmap>

// Line icons of the records screens, drawn in a given colour on a 24-unit grid.
namespace RecordIcons {

QPixmap lineChart(const QColor &color, int size);
QPixmap newFolder(const QColor &color, int size);
QPixmap download(const QColor &color, int size);
QPixmap calendar(const QColor &color, int size);
// Two arrows, one up and one down: the sort/filter mark.
QPixmap upDownArrows(const QColor &color, int size);

} // namespace RecordIcons
