/*
 * Draws each icon as round-capped strokes on a transparent square pixmap. Every public function
 * passes a lambda to the shared draw helper, which prepares the pixmap, the pen and a scale from
 * the 24-unit grid, then runs the lambda. The coordinates in the lambdas are therefore grid units,
 * not pixels.
 */
#include "components/record_icons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

using Drawing = std::function<void(QPainter &painter)>;

QPixmap draw(int size, const QColor &color, const Drawing &drawing)
{
    // The pixmap is sized in device pixels and tagged with the ratio. So size 24 at ratio 2 gets
    // 48×48 pixels but still lays out as 24. Without an application object the ratio falls back to
    // 1.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // This maps the grid onto the logical size: at size 48, grid point 12 lands at 24, and the
    // 2-unit pen scales with it to 4.
    painter.scale(size / 24.0, size / 24.0);
    QPen pen(color, 2.0);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    drawing(painter);
    return pixmap;
}

} // namespace

QPixmap RecordIcons::lineChart(const QColor &color, int size)
{
    return draw(size, color, [](QPainter &painter) {
        painter.drawPolyline(QPolygonF({ { 3, 3 }, { 3, 21 }, { 21, 21 } }));
        painter.drawPolyline(QPolygonF({ { 6, 16 }, { 10, 11 }, { 14, 14 }, { 20, 6 } }));
    });
}

QPixmap RecordIcons::newFolder(const QColor &color, int size)
{
    return draw(size, color, [](QPainter &painter) {
        QPainterPath folder;
        folder.moveTo(3, 6);
        folder.lineTo(9, 6);
        folder.lineTo(11, 8);
        folder.lineTo(21, 8);
        folder.lineTo(21, 19);
        folder.lineTo(3, 19);
        folder.closeSubpath();
        painter.drawPath(folder);
        // The plus sign's two strokes cross at grid point (12, 14), inside the folder body.
        painter.drawLine(QPointF(12, 11), QPointF(12, 17));
        painter.drawLine(QPointF(9, 14), QPointF(15, 14));
    });
}

QPixmap RecordIcons::download(const QColor &color, int size)
{
    return draw(size, color, [](QPainter &painter) {
        painter.drawLine(QPointF(12, 3), QPointF(12, 15));
        painter.drawPolyline(QPolygonF({ { 7, 10 }, { 12, 15 }, { 17, 10 } }));
        painter.drawLine(QPointF(5, 20), QPointF(19, 20));
    });
}

QPixmap RecordIcons::calendar(const QColor &color, int size)
{
    return draw(size, color, [](QPainter &painter) {
        painter.drawRoundedRect(QRectF(3, 5, 18, 16), 2, 2);
        painter.drawLine(QPointF(3, 10), QPointF(21, 10));
        painter.drawLine(QPointF(8, 3), QPointF(8, 7));
        painter.drawLine(QPointF(16, 3), QPointF(16, 7));
    });
}

QPixmap RecordIcons::upDownArrows(const QColor &color, int size)
{
    return draw(size, color, [](QPainter &painter) {
        painter.drawLine(QPointF(8, 4), QPointF(8, 20));
        painter.drawPolyline(QPolygonF({ { 4, 8 }, { 8, 4 }, { 12, 8 } }));
        painter.drawLine(QPointF(16, 4), QPointF(16, 20));
        painter.drawPolyline(QPolygonF({ { 12, 16 }, { 16, 20 }, { 20, 16 } }));
    });
}
