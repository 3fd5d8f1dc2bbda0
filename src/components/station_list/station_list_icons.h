#pragma once

#include <QColor>
#include <QPixmap>

// The line icons of the station list and the alarm watch, drawn like AppIcons on a 24-unit grid.
namespace StationListIcons {

// App bar: a bell (notifications) and a folded map.
QPixmap bell(const QColor &color, int size);
QPixmap map(const QColor &color, int size);
// Toolbar: a play triangle (collect records) and a sheet with a plus (add a station).
QPixmap play(const QColor &color, int size);
QPixmap addNote(const QColor &color, int size);
// A funnel, for the filter section.
QPixmap filter(const QColor &color, int size);
// Card badges: rising signal bars and a battery.
QPixmap signalBars(const QColor &color, int size);
QPixmap battery(const QColor &color, int size);
// A mast sending waves, for connecting to one station by hand.
QPixmap antenna(const QColor &color, int size);
// Outcome marks: a cross, a warning triangle, a broken link and an hourglass (paused).
QPixmap cross(const QColor &color, int size);
QPixmap warning(const QColor &color, int size);
QPixmap brokenLink(const QColor &color, int size);
QPixmap hourglass(const QColor &color, int size);

} // namespace StationListIcons
