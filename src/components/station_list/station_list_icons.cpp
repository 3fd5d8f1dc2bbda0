/*
 * Draws the station list's icons, each as a lambda handed to AppIcons::drawOnGrid together with
 * its own key string, the requested pixel size and the colour. The coordinates in the lambdas lie
 * between 0 and 24 on each axis, the grid named in the header. The two helpers set the painter
 * either for outlined strokes with strokePen and no fill, or for solid shapes with no pen. An icon
 * that mixes the two calls them one after the other, so the order of the calls decides which
 * shapes come out outlined and which come out solid.
 */
#include "components/station_list/station_list_icons.h"

#include "components/app_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace {

using AppIcons::drawOnGrid;
using AppIcons::strokePen;

// Later shapes are outlined only and not filled, until filled() is called.
void lines(QPainter &painter, const QColor &ink)
{
    painter.setPen(strokePen(ink));
    painter.setBrush(Qt::NoBrush);
}

// Later shapes are solid ink with no outline, so their edges sit exactly on the given coordinates.
void filled(QPainter &painter, const QColor &ink)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
}

} // namespace

QPixmap StationListIcons::bell(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("StationListIcons::bell"), size, color, [](QPainter &painter, const QColor &ink) {
        lines(painter, ink);
        // The rim runs from 5 to 19 at y 17, rises through the shoulders at 6.5 and 17.5, and
        // closes under a dome whose top is at (12, 4.5).
        QPainterPath body;
        body.moveTo(5, 17);
        body.lineTo(6.5, 15);
        body.lineTo(6.5, 10.5);
        body.cubicTo(6.5, 7, 9, 4.5, 12, 4.5);
        body.cubicTo(15, 4.5, 17.5, 7, 17.5, 10.5);
        body.lineTo(17.5, 15);
        body.lineTo(19, 17);
        body.closeSubpath();
        painter.drawPath(body);
        // Qt counts angles in sixteenths of a degree, counterclockwise from three o'clock, so a
        // start of 180 with a span of 180 draws the lower half of the 5 by 4 box: a cup hanging
        // under the rim.
        painter.drawArc(QRectF(9.5, 17.5, 5, 4), 180 * 16, 180 * 16);
        // The short stem on top of the dome.
        painter.drawLine(QPointF(12, 2.5), QPointF(12, 4.5));
    });
}

QPixmap StationListIcons::map(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("StationListIcons::map"), size, color, [](QPainter &painter, const QColor &ink) {
        lines(painter, ink);
        // Three panels with a zigzag top at y 4 and 6 and a zigzag bottom at y 18 and 20, so the
        // sheet looks folded.
        painter.drawPolygon(QPolygonF { QPointF(3, 6), QPointF(9, 4), QPointF(15, 6), QPointF(21, 4), QPointF(21, 18),
            QPointF(15, 20), QPointF(9, 18), QPointF(3, 20) });
        // The two folds, drawn where the zigzag turns, at x 9 and 15.
        painter.drawLine(QPointF(9, 4), QPointF(9, 18));
        painter.drawLine(QPointF(15, 6), QPointF(15, 20));
    });
}

QPixmap StationListIcons::play(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("StationListIcons::play"), size, color, [](QPainter &painter, const QColor &ink) {
        filled(painter, ink);
        // The tip at (19, 12) sits at the grid's middle height, halfway between 4.5 and 19.5.
        painter.drawPolygon(QPolygonF { QPointF(7, 4.5), QPointF(19, 12), QPointF(7, 19.5) });
    });
}

QPixmap StationListIcons::addNote(const QColor &color, int size)
{
    return drawOnGrid(
        QStringLiteral("StationListIcons::addNote"), size, color, [](QPainter &painter, const QColor &ink) {
            lines(painter, ink);
            // An open outline: the sheet's lower right corner, from (18, 12) down to (13, 20), is
            // left out to make room for the plus.
            painter.drawPolyline(
                QPolygonF { QPointF(13, 20), QPointF(4, 20), QPointF(4, 4), QPointF(18, 4), QPointF(18, 12) });
            painter.drawLine(QPointF(7.5, 8.5), QPointF(14.5, 8.5));
            painter.drawLine(QPointF(7.5, 12.5), QPointF(12, 12.5));
            // The plus is centred on (18, 18.5), with arms of 3.5 units.
            painter.drawLine(QPointF(18, 15), QPointF(18, 22));
            painter.drawLine(QPointF(14.5, 18.5), QPointF(21.5, 18.5));
        });
}

QPixmap StationListIcons::filter(const QColor &color, int size)
{
    return drawOnGrid(
        QStringLiteral("StationListIcons::filter"), size, color, [](QPainter &painter, const QColor &ink) {
            lines(painter, ink);
            // A wide mouth at y 5 narrows to a stem between x 10 and 14 from y 12.5 down; the
            // bottom of the stem slants from y 19 to 21.
            painter.drawPolygon(QPolygonF { QPointF(3.5, 5), QPointF(20.5, 5), QPointF(14, 12.5), QPointF(14, 19),
                QPointF(10, 21), QPointF(10, 12.5) });
        });
}

QPixmap StationListIcons::signalBars(const QColor &color, int size)
{
    return drawOnGrid(
        QStringLiteral("StationListIcons::signalBars"), size, color, [](QPainter &painter, const QColor &ink) {
            filled(painter, ink);
            for (int bar = 0; bar < 4; ++bar) {
                // The bars share a bottom at y 20 and are 3 wide with 1.5 between them: bar 0 is 5
                // high at x 3.5, bar 3 is 17 high at x 17 and reaches up to y 3.
                const qreal height = 5 + 4 * bar;
                painter.drawRoundedRect(QRectF(3.5 + 4.5 * bar, 20 - height, 3, height), 0.8, 0.8);
            }
        });
}

QPixmap StationListIcons::battery(const QColor &color, int size)
{
    return drawOnGrid(
        QStringLiteral("StationListIcons::battery"), size, color, [](QPainter &painter, const QColor &ink) {
            lines(painter, ink);
            // The body is outlined; the terminal and the charge level come after filled() and are
            // solid.
            painter.drawRoundedRect(QRectF(7.5, 4.5, 9, 17), 1.5, 1.5);
            filled(painter, ink);
            painter.drawRect(QRectF(10, 2, 4, 2.5));
            // The level stays 2 units inside the body's sides and bottom, which lie at x 7.5 and
            // 16.5 and y 21.5.
            painter.drawRect(QRectF(9.5, 12, 5, 7.5));
        });
}

QPixmap StationListIcons::antenna(const QColor &color, int size)
{
    return drawOnGrid(
        QStringLiteral("StationListIcons::antenna"), size, color, [](QPainter &painter, const QColor &ink) {
            lines(painter, ink);
            // The mast and its foot.
            painter.drawLine(QPointF(12, 11), QPointF(12, 21));
            painter.drawLine(QPointF(8.5, 21), QPointF(15.5, 21));
            // Both pairs of arcs are centred on (12, 9), with radii 4 and 8. Each pair is drawn as
            // a 90-degree arc on the right and one on the left, so the waves spread sideways and
            // leave the top and bottom open.
            painter.drawArc(QRectF(8, 5, 8, 8), -45 * 16, 90 * 16);
            painter.drawArc(QRectF(8, 5, 8, 8), 135 * 16, 90 * 16);
            painter.drawArc(QRectF(4, 1, 16, 16), -45 * 16, 90 * 16);
            painter.drawArc(QRectF(4, 1, 16, 16), 135 * 16, 90 * 16);
            filled(painter, ink);
            // The solid dot at the top of the mast, on the waves' centre.
            painter.drawEllipse(QPointF(12, 9), 1.6, 1.6);
        });
}

QPixmap StationListIcons::cross(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("StationListIcons::cross"), size, color, [](QPainter &painter, const QColor &ink) {
        lines(painter, ink);
        // The two diagonals of the square from 6 to 18.
        painter.drawLine(QPointF(6, 6), QPointF(18, 18));
        painter.drawLine(QPointF(18, 6), QPointF(6, 18));
    });
}

QPixmap StationListIcons::warning(const QColor &color, int size)
{
    return drawOnGrid(
        QStringLiteral("StationListIcons::warning"), size, color, [](QPainter &painter, const QColor &ink) {
            lines(painter, ink);
            painter.drawPolygon(QPolygonF { QPointF(12, 3), QPointF(22, 20.5), QPointF(2, 20.5) });
            // The stroke of the exclamation mark. Its dot, drawn after filled(), sits at y 17.3,
            // below the stroke's end at 14.
            painter.drawLine(QPointF(12, 9), QPointF(12, 14));
            filled(painter, ink);
            painter.drawEllipse(QPointF(12, 17.3), 1.2, 1.2);
        });
}

QPixmap StationListIcons::brokenLink(const QColor &color, int size)
{
    return drawOnGrid(
        QStringLiteral("StationListIcons::brokenLink"), size, color, [](QPainter &painter, const QColor &ink) {
            lines(painter, ink);
            // Two chain links pulled apart, with the sparks of the break between them.
            painter.drawPolyline(QPolygonF { QPointF(10, 7), QPointF(7.5, 4.5), QPointF(4.5, 4.5), QPointF(2.5, 6.5),
                QPointF(2.5, 9.5), QPointF(5, 12) });
            painter.drawPolyline(QPolygonF { QPointF(14, 17), QPointF(16.5, 19.5), QPointF(19.5, 19.5),
                QPointF(21.5, 17.5), QPointF(21.5, 14.5), QPointF(19, 12) });
            // Two short strokes by the upper right half, two by the lower left.
            painter.drawLine(QPointF(14, 3), QPointF(14, 6));
            painter.drawLine(QPointF(17, 7), QPointF(20, 7));
            painter.drawLine(QPointF(10, 21), QPointF(10, 18));
            painter.drawLine(QPointF(7, 17), QPointF(4, 17));
        });
}

QPixmap StationListIcons::hourglass(const QColor &color, int size)
{
    return drawOnGrid(
        QStringLiteral("StationListIcons::hourglass"), size, color, [](QPainter &painter, const QColor &ink) {
            lines(painter, ink);
            // The top and bottom caps.
            painter.drawLine(QPointF(6, 3), QPointF(18, 3));
            painter.drawLine(QPointF(6, 21), QPointF(18, 21));
            // The two sides narrow from the caps and meet at (12, 12), which makes the waist.
            painter.drawPolyline(
                QPolygonF { QPointF(7.5, 3), QPointF(7.5, 7), QPointF(12, 12), QPointF(7.5, 17), QPointF(7.5, 21) });
            painter.drawPolyline(QPolygonF {
                QPointF(16.5, 3), QPointF(16.5, 7), QPointF(12, 12), QPointF(16.5, 17), QPointF(16.5, 21) });
        });
}
