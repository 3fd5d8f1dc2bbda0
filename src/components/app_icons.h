#pragma once

#include <QColor>
#include <QIcon>
#include <QPen>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;

// The application's own line icons, drawn in a given colour, and tinting of image assets.
// Icons are drawn on a 24-unit grid and scaled to the size asked for. Each is drawn once per name,
// colour, size and device pixel ratio and given again afterwards.
namespace AppIcons {

// The pixmap kept under `key` for the present device pixel ratio, drawn by `draw` the first time.
// A screen made anew thus shows the very pixmap it showed before, and the toolkit finds the scaled
// and disabled forms it keeps by the pixmap's identity instead of adding new ones each time.
QPixmap drawnOnce(const QString &key, const std::function<QPixmap()> &draw);

using Drawing = std::function<void(QPainter &painter, const QColor &color)>;
// Paints a drawing made for a 24 x 24 grid into a transparent pixmap of the given size, once for
// each name (which tells the drawing and its variant apart), colour and size.
QPixmap drawOnGrid(const QString &name, int size, const QColor &color, const Drawing &drawing);
// A line pen with round caps and joins, as the icons draw their strokes.
QPen strokePen(const QColor &color, qreal width = 2.0);

QPixmap errorOutline(const QColor &color, int size);
QPixmap infoOutline(const QColor &color, int size);
QPixmap questionMark(const QColor &color, int size);
QPixmap backArrow(const QColor &color, int size);
QPixmap forwardArrow(const QColor &color, int size);
// A clock face with an open arc around it.
QPixmap timeLapse(const QColor &color, int size);
QPixmap visibility(const QColor &color, int size);
QPixmap visibilityOff(const QColor &color, int size);
// A globe.
QPixmap language(const QColor &color, int size);
QPixmap account(const QColor &color, int size);
QPixmap wifi(const QColor &color, int size);

// The records screens: line chart, new folder, download, calendar, and the up/down arrows of a filter.
QPixmap lineChart(const QColor &color, int size);
QPixmap newFolder(const QColor &color, int size);
QPixmap download(const QColor &color, int size);
// An arrow up onto a line: a file goes to the logger.
QPixmap upload(const QColor &color, int size);
// A paper plane with a small clock: a time is sent.
QPixmap scheduleSend(const QColor &color, int size);
QPixmap calendar(const QColor &color, int size);
QPixmap upDownArrows(const QColor &color, int size);
// The Excel screen: a sheet of paper with a folded corner and lines of text, and a hand with its
// index finger raised (press here).
QPixmap document(const QColor &color, int size);
QPixmap pointer(const QColor &color, int size);

// Icons of the app bars and of the single-station menu.
QPixmap menu(const QColor &color, int size);
QPixmap refresh(const QColor &color, int size);
QPixmap logout(const QColor &color, int size);
QPixmap camera(const QColor &color, int size);
QPixmap photoLibrary(const QColor &color, int size);
QPixmap gear(const QColor &color, int size);
// The gear drawn as an outline.
QPixmap gearOutline(const QColor &color, int size);
// A waste bin, for removing an entry.
QPixmap deleteBin(const QColor &color, int size);
// A plus in a filled circle, for adding an entry.
QPixmap addCircle(const QColor &color, int size);
QPixmap person(const QColor &color, int size);
QPixmap layers(const QColor &color, int size);
QPixmap login(const QColor &color, int size);
QPixmap robotArm(const QColor &color, int size);
// A chevron pointing down (open) or right (closed), for groups that open and close.
QPixmap chevron(const QColor &color, int size, bool open);
// The gate commands: a filled square (stop) and a water drop (confirm a level).
QPixmap stop(const QColor &color, int size);
// The media player's controls: a filled triangle, two bars, a loudspeaker.
QPixmap play(const QColor &color, int size);
QPixmap pause(const QColor &color, int size);
QPixmap volume(const QColor &color, int size);
QPixmap waterDrop(const QColor &color, int size);

// The captured-picture viewer: a picture, the arrows that open something full screen, sharing.
QPixmap image(const QColor &color, int size);
QPixmap expand(const QColor &color, int size);
QPixmap share(const QColor &color, int size);

// The map: a pin (a station), a flag on a pole (a station with an alarm), a location mark (a free
// point) and a magnifier with a plus (zoom in on something).
QPixmap pin(const QColor &color, int size);
QPixmap flag(const QColor &color, int size);
QPixmap location(const QColor &color, int size);
QPixmap zoomIn(const QColor &color, int size);

// Editing lists: a plus, a check mark, two sheets (copy) and a clipboard (paste).
QPixmap add(const QColor &color, int size);
QPixmap check(const QColor &color, int size);
QPixmap copy(const QColor &color, int size);
QPixmap paste(const QColor &color, int size);
// A pencil drawn as an outline, for switching a value to be typed in.
QPixmap editOutline(const QColor &color, int size);

// An image resource (":/assets/sun.png") with every visible pixel painted in the given colour.
QPixmap tinted(const QString &resource, const QColor &color, const QSize &size);

} // namespace AppIcons
