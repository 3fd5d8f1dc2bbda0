/*
 * Draws the app's icons as pixmaps at runtime, most of them on a 24-unit grid scaled to the
 * requested size, and keeps every result in one process-wide cache. Each public icon passes a name
 * and a drawing lambda to drawOnGrid, which keys it by name, colour and size and hands drawnOnce a
 * callback. drawnOnce adds the device pixel ratio to the key, returns the kept pixmap on a hit,
 * and otherwise draws, stores and returns the new one. tinted takes the same path to recolour an
 * image resource. Helpers in the anonymous namespaces share pens and shapes between icons, and
 * each colour or size asked for becomes its own cache entry.
 */
#include "components/app_icons.h"

#include <QCache>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <functional>

namespace {

// Every pixmap drawnOnce() has drawn, by its key. The icons of every screen in both themes take a
// few hundred kilobytes; the bound only matters for pictures drawn at many sizes (a logo fitted to
// a window being resized), whose least recently used ones go.
constexpr int keptKilobytes = 8 * 1024;

QCache<QString, QPixmap> &keptPixmaps()
{
    // The function-local static is built on first use, so the cleanup routine is registered
    // exactly once, on that first call.
    static QCache<QString, QPixmap> pixmaps = [] {
        // Let go while the application still stands, as its pixmaps need it.
        qAddPostRoutine([] { keptPixmaps().clear(); });
        // The maximum cost is 8192, in the same kilobyte units that drawnOnce charges per pixmap,
        // so about 8 MiB.
        return QCache<QString, QPixmap>(keptKilobytes);
    }();
    return pixmaps;
}

qreal applicationRatio()
{
    // With no application object this falls back to 1.0; otherwise it uses the highest ratio among
    // the screens.
    return qApp ? qApp->devicePixelRatio() : 1.0;
}

// The pixmap is allocated in device pixels but reports logical size: size 20 at ratio 2 gives
// 40×40 pixels that paint as 20×20. The fill is needed because a new pixmap's contents are
// undefined.
QPixmap drawOnGridNow(int size, const QColor &color, const AppIcons::Drawing &drawing)
{
    const qreal ratio = applicationRatio();
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // One grid unit becomes size/24 logical pixels. At size 20 the factor is about 0.833, so grid
    // point (12, 12) lands at (10, 10) and pen widths shrink by the same factor.
    painter.scale(size / 24.0, size / 24.0);
    drawing(painter, color);
    return pixmap;
}

} // namespace

QPixmap AppIcons::drawnOnce(const QString &key, const std::function<QPixmap()> &draw)
{
    // The ratio is part of the key, so a pixmap drawn for one screen density is never reused on
    // another. A key ends like "AppIcons::add <rgba> 20@2".
    const QString fullKey = key + QLatin1Char('@') + QString::number(applicationRatio());
    if (const QPixmap *kept = keptPixmaps().object(fullKey)) {
        // Returning by value hands out a shared copy of the cached pixmap.
        return *kept;
    }
    const QPixmap drawn = draw();
    // The arithmetic is done in 64 bits because very large pixmaps would overflow int. qMax(1,
    // depth) keeps a null pixmap, whose depth is 0, from costing nothing.
    const qint64 bytes = qint64(drawn.width()) * drawn.height() * qMax(1, drawn.depth()) / 8;
    // The cost is in kilobytes, at least 1. A 40×40 pixmap at depth 32 is 6400 bytes, so cost 6; a
    // 20×20 one is 1600 bytes, so cost 1. QCache rejects and deletes anything costing more than
    // 8192, for example 1500×1500 at depth 32 (about 8789 KB). Such a pixmap is still returned but
    // not kept.
    keptPixmaps().insert(fullKey, new QPixmap(drawn), int(qMax<qint64>(1, bytes / 1024)));
    // The local copy is returned rather than the cached pointer, because the cache may already
    // have deleted that object on rejection or eviction.
    return drawn;
}

QPixmap AppIcons::drawOnGrid(const QString &name, int size, const QColor &color, const Drawing &drawing)
{
    // Using rgba in the key keeps colours that differ only in alpha apart. The callback captures
    // colour and drawing by reference; that holds only because drawnOnce calls it before
    // returning.
    return drawnOnce(QStringLiteral("%1 %2 %3").arg(name).arg(color.rgba()).arg(size),
        [size, &color, &drawing] { return drawOnGridNow(size, color, drawing); });
}

QPen AppIcons::strokePen(const QColor &color, qreal width)
{
    // Round caps and joins round off line ends and polyline corners. The width is in grid units,
    // so 2.4 at size 20 draws 2 pixels.
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

namespace {

using AppIcons::strokePen;

// Lines only, in the icon's pen.
void strokeOnly(QPainter &painter, const QColor &color)
{
    // Clearing the brush matters because drawEllipse and drawPolygon would otherwise fill with
    // whatever brush an earlier step left set.
    painter.setPen(strokePen(color));
    painter.setBrush(Qt::NoBrush);
}

// A door frame, open towards frameOpen, and a level arrow from arrowStart pointing right to arrowTip.
void frameAndArrow(
    QPainter &painter, const QColor &ink, qreal frameOpen, qreal frameBack, qreal arrowStart, qreal arrowTip)
{
    strokeOnly(painter, ink);
    painter.drawPolyline(
        QPolygonF { QPointF(frameOpen, 4), QPointF(frameBack, 4), QPointF(frameBack, 20), QPointF(frameOpen, 20) });
    painter.drawLine(QPointF(arrowStart, 12), QPointF(arrowTip, 12));
    // The head's two strokes start 4 units back from the tip and 4 up and down. logout runs its
    // arrow from 10 to 20 out of a frame whose back is at x 5; login ends its arrow at 14, the
    // open side of a frame whose back is at x 19.
    painter.drawPolyline(QPolygonF { QPointF(arrowTip - 4, 8), QPointF(arrowTip, 12), QPointF(arrowTip - 4, 16) });
}

void ring(QPainter &painter, const QColor &color)
{
    painter.setPen(strokePen(color));
    painter.setBrush(Qt::NoBrush);
    // Radius 9 about the grid centre spans 3 to 21, leaving a 3-unit margin for the pen.
    painter.drawEllipse(QPointF(12, 12), 9, 9);
}

// A ring with a bar 7 units long from barTop and a dot at dotY, on the vertical middle line.
void markedRing(QPainter &painter, const QColor &color, qreal barTop, qreal dotY)
{
    ring(painter, color);
    // Dropping the pen keeps the filled bar and dot from being widened by a stroke. The bar spans
    // x 11 to 13, centred on 12.
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(11, barTop, 2, 7), 1, 1);
    // errorOutline puts the bar at 6.5 to 13.5 with the dot at 16.5; infoOutline puts the dot at
    // 7.5 with the bar at 10.5 to 17.5.
    painter.drawEllipse(QPointF(12, dotY), 1.2, 1.2);
}

void eye(QPainter &painter, const QColor &color)
{
    QPainterPath outline;
    outline.moveTo(2, 12);
    // The two quadratic curves join (2, 12) and (22, 12) through control points at y 1 and y 23.
    // Each curve bulges halfway towards its control point, so the outline reaches y 6.5 and 17.5.
    outline.quadTo(12, 1, 22, 12);
    outline.quadTo(12, 23, 2, 12);
    painter.setPen(strokePen(color));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QPointF(12, 12), 3.5, 3.5);
}

} // namespace

QPixmap AppIcons::errorOutline(const QColor &color, int size)
{
    // "!": the bar above the dot.
    return drawOnGrid(QStringLiteral("AppIcons::errorOutline"), size, color,
        [](QPainter &painter, const QColor &ink) { markedRing(painter, ink, 6.5, 16.5); });
}

QPixmap AppIcons::infoOutline(const QColor &color, int size)
{
    // "i": the dot above the bar.
    return drawOnGrid(QStringLiteral("AppIcons::infoOutline"), size, color,
        [](QPainter &painter, const QColor &ink) { markedRing(painter, ink, 10.5, 7.5); });
}

QPixmap AppIcons::questionMark(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::questionMark"), size, color, [](QPainter &painter, const QColor &ink) {
        QPainterPath hook;
        hook.moveTo(7.5, 8.5);
        hook.cubicTo(7.5, 2.5, 16.5, 2.5, 16.5, 8.0);
        hook.cubicTo(16.5, 11.5, 12, 11.5, 12, 15.0);
        // This pen is thicker than the default so the open hook reads at small sizes. The dot
        // below starts 3 units under the hook's end at y 15.
        painter.setPen(strokePen(ink, 2.4));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(hook);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawEllipse(QPointF(12, 19.5), 1.5, 1.5);
    });
}

QPixmap AppIcons::backArrow(const QColor &color, int size)
{
    // This is forwardArrow mirrored about x = 12: the shaft runs from 20 to 4.5, with the head's
    // tip at x 4.
    return drawOnGrid(QStringLiteral("AppIcons::backArrow"), size, color, [](QPainter &painter, const QColor &ink) {
        painter.setPen(strokePen(ink));
        painter.drawLine(QPointF(20, 12), QPointF(4.5, 12));
        painter.drawPolyline(QPolygonF { QPointF(11, 5), QPointF(4, 12), QPointF(11, 19) });
    });
}

QPixmap AppIcons::forwardArrow(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::forwardArrow"), size, color, [](QPainter &painter, const QColor &ink) {
        painter.setPen(strokePen(ink));
        painter.drawLine(QPointF(4, 12), QPointF(19.5, 12));
        painter.drawPolyline(QPolygonF { QPointF(13, 5), QPointF(20, 12), QPointF(13, 19) });
    });
}

QPixmap AppIcons::timeLapse(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::timeLapse"), size, color, [](QPainter &painter, const QColor &ink) {
        strokeOnly(painter, ink);
        painter.drawEllipse(QPointF(12, 12), 9, 9);
        // The hands run from the centre 5 units up and out to (15.5, 14).
        painter.drawPolyline(QPolygonF { QPointF(12, 7), QPointF(12, 12), QPointF(15.5, 14) });
    });
}

QPixmap AppIcons::visibility(const QColor &color, int size)
{
    // eye already has the drawing signature, so it is passed directly without a lambda.
    return drawOnGrid(QStringLiteral("AppIcons::visibility"), size, color, eye);
}

QPixmap AppIcons::visibilityOff(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::visibilityOff"), size, color, [](QPainter &painter, const QColor &ink) {
        eye(painter, ink);
        // eye leaves the pen off after its pupil, so the slash needs the pen set again.
        painter.setPen(strokePen(ink));
        painter.drawLine(QPointF(3.5, 3.5), QPointF(20.5, 20.5));
    });
}

QPixmap AppIcons::language(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::language"), size, color, [](QPainter &painter, const QColor &ink) {
        ring(painter, ink);
        painter.setPen(strokePen(ink, 1.5));
        // The meridian is an ellipse 4 units wide and as tall as the ring.
        painter.drawEllipse(QPointF(12, 12), 4, 9);
        painter.drawLine(QPointF(3, 12), QPointF(21, 12));
        // At y 7.5 the ring's inner edge is about 7.79 units from the centre (x 4.21 to 19.79), so
        // lines from 4.5 to 19.5 stay inside it.
        painter.drawLine(QPointF(4.5, 7.5), QPointF(19.5, 7.5));
        painter.drawLine(QPointF(4.5, 16.5), QPointF(19.5, 16.5));
    });
}

QPixmap AppIcons::lineChart(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::lineChart"), size, color, [](QPainter &painter, const QColor &ink) {
        strokeOnly(painter, ink);
        painter.drawPolyline(QPolygonF({ { 3, 3 }, { 3, 21 }, { 21, 21 } }));
        // The axes come first and the data line rises across them from (6, 16) to (20, 6).
        painter.drawPolyline(QPolygonF({ { 6, 16 }, { 10, 11 }, { 14, 14 }, { 20, 6 } }));
    });
}

QPixmap AppIcons::newFolder(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::newFolder"), size, color, [](QPainter &painter, const QColor &ink) {
        strokeOnly(painter, ink);
        QPainterPath folder;
        folder.moveTo(3, 6);
        folder.lineTo(9, 6);
        folder.lineTo(11, 8);
        folder.lineTo(21, 8);
        folder.lineTo(21, 19);
        folder.lineTo(3, 19);
        folder.closeSubpath();
        painter.drawPath(folder);
        // The plus is centred at (12, 14), inside the folder body below its tab.
        painter.drawLine(QPointF(12, 11), QPointF(12, 17));
        painter.drawLine(QPointF(9, 14), QPointF(15, 14));
    });
}

QPixmap AppIcons::download(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::download"), size, color, [](QPainter &painter, const QColor &ink) {
        strokeOnly(painter, ink);
        painter.drawLine(QPointF(12, 3), QPointF(12, 15));
        painter.drawPolyline(QPolygonF({ { 7, 10 }, { 12, 15 }, { 17, 10 } }));
        // download and upload share the shaft and base line; only the head's side differs.
        painter.drawLine(QPointF(5, 20), QPointF(19, 20));
    });
}

QPixmap AppIcons::upload(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::upload"), size, color, [](QPainter &painter, const QColor &ink) {
        strokeOnly(painter, ink);
        painter.drawLine(QPointF(12, 15), QPointF(12, 3));
        painter.drawPolyline(QPolygonF({ { 7, 8 }, { 12, 3 }, { 17, 8 } }));
        painter.drawLine(QPointF(5, 20), QPointF(19, 20));
    });
}

QPixmap AppIcons::scheduleSend(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::scheduleSend"), size, color, [](QPainter &painter, const QColor &ink) {
        strokeOnly(painter, ink);
        // The paper-plane outline has a notch at (5, 10), where the fold line starts. The clock
        // sits at (17, 17), radius 4.5, in the lower right.
        painter.drawPolygon(QPolygonF({ { 3, 4 }, { 15, 10 }, { 3, 16 }, { 5, 10 } }));
        painter.drawLine(QPointF(5, 10), QPointF(10, 10));
        painter.drawEllipse(QPointF(17, 17), 4.5, 4.5);
        painter.drawPolyline(QPolygonF({ { 17, 14.5 }, { 17, 17 }, { 18.8, 18 } }));
    });
}

QPixmap AppIcons::calendar(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::calendar"), size, color, [](QPainter &painter, const QColor &ink) {
        strokeOnly(painter, ink);
        painter.drawRoundedRect(QRectF(3, 5, 18, 16), 2, 2);
        painter.drawLine(QPointF(3, 10), QPointF(21, 10));
        // The two binding posts cross the top edge at y 5.
        painter.drawLine(QPointF(8, 3), QPointF(8, 7));
        painter.drawLine(QPointF(16, 3), QPointF(16, 7));
    });
}

QPixmap AppIcons::upDownArrows(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::upDownArrows"), size, color, [](QPainter &painter, const QColor &ink) {
        strokeOnly(painter, ink);
        painter.drawLine(QPointF(8, 4), QPointF(8, 20));
        painter.drawPolyline(QPolygonF({ { 4, 8 }, { 8, 4 }, { 12, 8 } }));
        painter.drawLine(QPointF(16, 4), QPointF(16, 20));
        painter.drawPolyline(QPolygonF({ { 12, 16 }, { 16, 20 }, { 20, 16 } }));
    });
}

QPixmap AppIcons::account(const QColor &color, int size)
{
    // A head and shoulders inside a ring.
    return drawOnGrid(QStringLiteral("AppIcons::account"), size, color, [](QPainter &painter, const QColor &ink) {
        ring(painter, ink);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawEllipse(QPointF(12, 9.5), 3.2, 3.2);
        QPainterPath shoulders;
        shoulders.moveTo(6.2, 18.2);
        shoulders.cubicTo(7.5, 14.2, 16.5, 14.2, 17.8, 18.2);
        shoulders.cubicTo(16.2, 19.6, 14.2, 20.3, 12, 20.3);
        shoulders.cubicTo(9.8, 20.3, 7.8, 19.6, 6.2, 18.2);
        painter.drawPath(shoulders);
    });
}

QPixmap AppIcons::wifi(const QColor &color, int size)
{
    // Three arcs over a dot, opening upwards.
    return drawOnGrid(QStringLiteral("AppIcons::wifi"), size, color, [](QPainter &painter, const QColor &ink) {
        painter.setPen(strokePen(ink));
        painter.setBrush(Qt::NoBrush);
        const QPointF centre(12, 19);
        for (const qreal radius : { 5.0, 10.0, 15.0 }) {
            // Angles are in 1/16 degree and count anticlockwise from 3 o'clock, so each arc sweeps
            // from 45° to 135°, centred straight up. The largest arc, radius 15 around (12, 19),
            // peaks at y 4.
            painter.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 45 * 16, 90 * 16);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawEllipse(centre, 1.6, 1.6);
    });
}

QPixmap AppIcons::document(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::document"), size, color, [](QPainter &painter, const QColor &ink) {
        strokeOnly(painter, ink);
        QPainterPath sheet;
        sheet.moveTo(6, 3);
        sheet.lineTo(14, 3);
        sheet.lineTo(19, 8);
        sheet.lineTo(19, 21);
        sheet.lineTo(6, 21);
        sheet.closeSubpath();
        painter.drawPath(sheet);
        // The folded corner sits between x 14 and 19, where the sheet's outline is cut diagonally.
        painter.drawPolyline(QPolygonF({ { 14, 3 }, { 14, 8 }, { 19, 8 } }));
        painter.drawLine(QPointF(9, 12), QPointF(16, 12));
        painter.drawLine(QPointF(9, 16), QPointF(16, 16));
    });
}

QPixmap AppIcons::pointer(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::pointer"), size, color, [](QPainter &painter, const QColor &ink) {
        strokeOnly(painter, ink);
        QPainterPath hand;
        hand.moveTo(9, 13);
        hand.lineTo(9, 4.5);
        // The arc starts at the rect's left point (9, 4.5), where the line above ended, and sweeps
        // 180° clockwise over the top to (12, 4.5), rounding the fingertip.
        hand.arcTo(QRectF(9, 3, 3, 3), 180, -180);
        hand.lineTo(12, 11);
        hand.lineTo(18, 12);
        hand.cubicTo(19.5, 12.3, 20, 13.5, 19.7, 15);
        hand.lineTo(19, 19);
        hand.cubicTo(18.6, 20.4, 17.6, 21, 16.5, 21);
        hand.lineTo(11.5, 21);
        hand.cubicTo(10.5, 21, 9.7, 20.5, 9.2, 19.7);
        hand.lineTo(5.5, 14.5);
        hand.cubicTo(5, 13.7, 5.3, 12.7, 6.2, 12.4);
        hand.cubicTo(7, 12.1, 8, 12.4, 9, 13);
        painter.drawPath(hand);
    });
}

QPixmap AppIcons::editOutline(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::editOutline"), size, color, [](QPainter &painter, const QColor &ink) {
        // A pencil lying from the lower left to the upper right, its ferrule marked across it.
        painter.setPen(strokePen(ink, 1.6));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolygon(QPolygonF {
            QPointF(4, 20), QPointF(4.8, 15.6), QPointF(15.4, 5), QPointF(19, 8.6), QPointF(8.4, 19.2) });
        painter.drawLine(QPointF(13, 7.4), QPointF(16.6, 11));
    });
}

QPixmap AppIcons::tinted(const QString &resource, const QColor &color, const QSize &size)
{
    // The key holds the resource path, colour and logical width×height; drawnOnce appends the
    // ratio.
    const QString key = QStringLiteral("AppIcons::tinted %1 %2 %3x%4")
                            .arg(resource)
                            .arg(color.rgba())
                            .arg(size.width())
                            .arg(size.height());
    // The lambda captures by reference; this is valid only because drawnOnce calls it
    // synchronously.
    return drawnOnce(key, [&resource, &color, &size] {
        const qreal ratio = applicationRatio();
        QPixmap pixmap(size * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The resource is scaled into the logical rect. A resource that fails to load draws
        // nothing and leaves a transparent pixmap, which is cached like any other result.
        painter.drawPixmap(QRect(QPoint(0, 0), size), QPixmap(resource));
        // SourceIn keeps the drawn image's alpha and replaces its colour. Opaque pixels become the
        // given colour, transparent ones stay transparent, and partly transparent edges keep their
        // coverage multiplied by the colour's alpha.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRect(QPoint(0, 0), size), color);
        return pixmap;
    });
}

QPixmap AppIcons::menu(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::menu"), size, color, [](QPainter &painter, const QColor &ink) {
        painter.setPen(strokePen(ink));
        // Three bars evenly spaced 6 units apart, centred on y 12.
        for (const qreal y : { 6.0, 12.0, 18.0 }) {
            painter.drawLine(QPointF(4, y), QPointF(20, y));
        }
    });
}

QPixmap AppIcons::refresh(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::refresh"), size, color, [](QPainter &painter, const QColor &ink) {
        strokeOnly(painter, ink);
        // Most of a circle, open at the top right, with the arrow head at its end.
        painter.drawArc(QRectF(4, 4, 16, 16), 60 * 16, 280 * 16);
        painter.drawPolyline(QPolygonF { QPointF(14.5, 2.5), QPointF(17.5, 5.2), QPointF(14.2, 7.8) });
    });
}

QPixmap AppIcons::logout(const QColor &color, int size)
{
    // Out of a frame on the left.
    return drawOnGrid(QStringLiteral("AppIcons::logout"), size, color,
        [](QPainter &painter, const QColor &ink) { frameAndArrow(painter, ink, 10, 5, 10, 20); });
}

QPixmap AppIcons::camera(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::camera"), size, color, [](QPainter &painter, const QColor &ink) {
        strokeOnly(painter, ink);
        QPainterPath body;
        body.moveTo(3, 8);
        body.lineTo(7, 8);
        body.lineTo(9, 5);
        body.lineTo(15, 5);
        body.lineTo(17, 8);
        body.lineTo(21, 8);
        body.lineTo(21, 19);
        body.lineTo(3, 19);
        body.closeSubpath();
        painter.drawPath(body);
        // The lens circle sits at (12, 13), inside the body below the raised top.
        painter.drawEllipse(QPointF(12, 13), 3.5, 3.5);
    });
}

QPixmap AppIcons::photoLibrary(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::photoLibrary"), size, color, [](QPainter &painter, const QColor &ink) {
        strokeOnly(painter, ink);
        painter.drawRoundedRect(QRectF(7, 3, 14, 14), 1.5, 1.5);
        // The back picture is only an L along its left and bottom edges; the parts hidden behind
        // the front rectangle are never drawn.
        painter.drawPolyline(QPolygonF { QPointF(3, 7), QPointF(3, 21), QPointF(17, 21) });
        painter.drawPolyline(
            QPolygonF { QPointF(9, 14), QPointF(12, 10), QPointF(14, 12.5), QPointF(16, 10.5), QPointF(19, 14) });
    });
}

namespace {

// Eight teeth around a wheel with a hole.
QPainterPath gearShape()
{
    // The teeth are merged into the wheel by path union, so fill and stroke both follow one outer
    // outline.
    QPainterPath wheel;
    wheel.addEllipse(QPointF(12, 12), 6.5, 6.5);
    for (int tooth = 0; tooth < 8; ++tooth) {
        QPainterPath block;
        // Each tooth spans x 10.2 to 13.8, centred on 12, and y 2.5 to 7.5. It reaches 2 units
        // past the wheel's top edge at 5.5, so every union overlaps and joins.
        block.addRoundedRect(QRectF(10.2, 2.5, 3.6, 5), 0.8, 0.8);
        QTransform turn;
        // Translating to the centre, rotating, then translating back turns the tooth about (12,
        // 12) instead of the origin, in 45° steps for eight teeth.
        turn.translate(12, 12);
        turn.rotate(45.0 * tooth);
        turn.translate(-12, -12);
        wheel = wheel.united(turn.map(block));
    }
    QPainterPath hole;
    hole.addEllipse(QPointF(12, 12), 2.8, 2.8);
    // The hole is subtracted after all the unions, so no tooth can cover it.
    return wheel.subtracted(hole);
}

} // namespace

QPixmap AppIcons::gear(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::gear"), size, color, [](QPainter &painter, const QColor &ink) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        // Filled, the path shows the hole as a gap; gearOutline strokes the same path, tracing
        // both the outer edge and the hole's rim.
        painter.drawPath(gearShape());
    });
}

QPixmap AppIcons::gearOutline(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::gearOutline"), size, color, [](QPainter &painter, const QColor &ink) {
        painter.setPen(strokePen(ink, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(gearShape());
    });
}

QPixmap AppIcons::deleteBin(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::deleteBin"), size, color, [](QPainter &painter, const QColor &ink) {
        // A lid with its handle over a bin with two grooves.
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawRect(QRectF(4.5, 5, 15, 2));
        painter.drawRect(QRectF(9.5, 3, 5, 2));
        QPainterPath bin;
        bin.addRoundedRect(QRectF(6, 8, 12, 13), 1.5, 1.5);
        QPainterPath grooves;
        grooves.addRect(QRectF(9.2, 10.5, 1.6, 8));
        grooves.addRect(QRectF(13.2, 10.5, 1.6, 8));
        // Subtracting the grooves cuts them out of the bin, so the background shows through
        // instead of paint being laid over it.
        painter.drawPath(bin.subtracted(grooves));
    });
}

QPixmap AppIcons::addCircle(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::addCircle"), size, color, [](QPainter &painter, const QColor &ink) {
        QPainterPath disc;
        disc.addEllipse(QPointF(12, 12), 10, 10);
        QPainterPath plus;
        plus.addRect(QRectF(11, 6.5, 2, 11));
        plus.addRect(QRectF(6.5, 11, 11, 2));
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        // Two overlapping rectangles in one path would, under the path's default odd-even fill,
        // leave their shared centre square (11–13 on both axes) unfilled. simplified merges them
        // into one outline, so the whole plus is cut out of the disc.
        painter.drawPath(disc.subtracted(plus.simplified()));
    });
}

QPixmap AppIcons::person(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::person"), size, color, [](QPainter &painter, const QColor &ink) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawEllipse(QPointF(12, 8), 4, 4);
        QPainterPath body;
        body.moveTo(4, 20);
        // One cubic from (4, 20) to (20, 20), closed back along the bottom, forms the shoulders
        // below the head at (12, 8).
        body.cubicTo(4, 13, 20, 13, 20, 20);
        body.closeSubpath();
        painter.drawPath(body);
    });
}

QPixmap AppIcons::layers(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::layers"), size, color, [](QPainter &painter, const QColor &ink) {
        strokeOnly(painter, ink);
        painter.drawPolygon(QPolygonF { QPointF(12, 3), QPointF(21, 8.5), QPointF(12, 14), QPointF(3, 8.5) });
        // The two lower chevrons stack under the diamond at y 13 and 17, each as wide as the
        // diamond.
        painter.drawPolyline(QPolygonF { QPointF(3, 13), QPointF(12, 18.5), QPointF(21, 13) });
        painter.drawPolyline(QPolygonF { QPointF(3, 17), QPointF(12, 22), QPointF(21, 17) });
    });
}

QPixmap AppIcons::login(const QColor &color, int size)
{
    // Into a frame on the right.
    return drawOnGrid(QStringLiteral("AppIcons::login"), size, color,
        [](QPainter &painter, const QColor &ink) { frameAndArrow(painter, ink, 14, 19, 4, 14); });
}

QPixmap AppIcons::robotArm(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::robotArm"), size, color, [](QPainter &painter, const QColor &ink) {
        // A base, two arm segments with joints, and a gripper.
        strokeOnly(painter, ink);
        painter.drawLine(QPointF(4, 21), QPointF(14, 21));
        painter.drawLine(QPointF(9, 21), QPointF(7, 13));
        painter.drawLine(QPointF(7, 13), QPointF(15, 6));
        painter.drawPolyline(QPolygonF { QPointF(18, 3.5), QPointF(15, 6), QPointF(18, 8.5) });
        painter.drawLine(QPointF(15, 6), QPointF(20, 6));
        painter.setPen(Qt::NoPen);
        // The joints are filled after the segments, so they cover the line ends where the segments
        // meet.
        painter.setBrush(ink);
        painter.drawEllipse(QPointF(7, 13), 2, 2);
        painter.drawEllipse(QPointF(15, 6), 1.6, 1.6);
    });
}

QPixmap AppIcons::chevron(const QColor &color, int size, bool open)
{
    // Each state has its own key, so the open and closed pixmaps are cached separately. open
    // points the chevron down and closed points it right.
    return drawOnGrid(open ? QStringLiteral("AppIcons::chevron open") : QStringLiteral("AppIcons::chevron closed"),
        size, color, [open](QPainter &painter, const QColor &ink) {
            painter.setPen(strokePen(ink));
            if (open) {
                painter.drawPolyline(QPolygonF { QPointF(6, 9), QPointF(12, 15), QPointF(18, 9) });
            } else {
                painter.drawPolyline(QPolygonF { QPointF(9, 6), QPointF(15, 12), QPointF(9, 18) });
            }
        });
}

QPixmap AppIcons::image(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::image"), size, color, [](QPainter &painter, const QColor &ink) {
        // A framed picture of a mountain under a sun.
        strokeOnly(painter, ink);
        painter.drawRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
        painter.drawPolyline(
            QPolygonF { QPointF(3, 17), QPointF(9, 11), QPointF(13, 15), QPointF(16, 12.5), QPointF(21, 17) });
        // The sun at (15.5, 8.5) sits above the mountain line's highest point at y 11.
        painter.drawEllipse(QPointF(15.5, 8.5), 1.5, 1.5);
    });
}

QPixmap AppIcons::expand(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::expand"), size, color, [](QPainter &painter, const QColor &ink) {
        // Two arrows pointing out to opposite corners.
        strokeOnly(painter, ink);
        // Each arrow's shaft runs from near the centre out to a corner, where the two strokes of
        // its head meet.
        painter.drawLine(QPointF(14, 10), QPointF(20, 4));
        painter.drawPolyline(QPolygonF { QPointF(14, 4), QPointF(20, 4), QPointF(20, 10) });
        painter.drawLine(QPointF(10, 14), QPointF(4, 20));
        painter.drawPolyline(QPolygonF { QPointF(4, 14), QPointF(4, 20), QPointF(10, 20) });
    });
}

QPixmap AppIcons::share(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::share"), size, color, [](QPainter &painter, const QColor &ink) {
        // Three nodes joined by two lines.
        strokeOnly(painter, ink);
        // The connecting lines stop short of the three circle centres, near their rims, so they do
        // not run inside the nodes.
        painter.drawLine(QPointF(8.2, 10.8), QPointF(15.8, 6.2));
        painter.drawLine(QPointF(8.2, 13.2), QPointF(15.8, 17.8));
        painter.drawEllipse(QPointF(18, 5), 2.5, 2.5);
        painter.drawEllipse(QPointF(6, 12), 2.5, 2.5);
        painter.drawEllipse(QPointF(18, 19), 2.5, 2.5);
    });
}

QPixmap AppIcons::add(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::add"), size, color, [](QPainter &painter, const QColor &ink) {
        painter.setPen(strokePen(ink));
        // Two strokes of equal length, 5 to 19, cross at the grid centre.
        painter.drawLine(QPointF(12, 5), QPointF(12, 19));
        painter.drawLine(QPointF(5, 12), QPointF(19, 12));
    });
}

QPixmap AppIcons::check(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::check"), size, color, [](QPainter &painter, const QColor &ink) {
        strokeOnly(painter, ink);
        // The tick's short stroke ends at (10, 17.5) and the long stroke climbs to (19.5, 7).
        painter.drawPolyline(QPolygonF { QPointF(5, 12.5), QPointF(10, 17.5), QPointF(19.5, 7) });
    });
}

QPixmap AppIcons::copy(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::copy"), size, color, [](QPainter &painter, const QColor &ink) {
        strokeOnly(painter, ink);
        painter.drawRoundedRect(QRectF(8.5, 7.5, 11, 13), 1.5, 1.5);
        // The back sheet is only an L along its top and left edges, so it seems to lie behind the
        // front rectangle.
        painter.drawPolyline(QPolygonF { QPointF(15.5, 3.5), QPointF(4.5, 3.5), QPointF(4.5, 16.5) });
    });
}

QPixmap AppIcons::paste(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::paste"), size, color, [](QPainter &painter, const QColor &ink) {
        strokeOnly(painter, ink);
        painter.drawRoundedRect(QRectF(5, 4.5, 14, 16.5), 1.5, 1.5);
        // The clip at the top overlaps the board's upper edge at y 4.5.
        painter.drawRoundedRect(QRectF(9, 2.5, 6, 4), 1, 1);
        painter.drawLine(QPointF(8.5, 11), QPointF(15.5, 11));
        painter.drawLine(QPointF(8.5, 15), QPointF(13.5, 15));
    });
}

QPixmap AppIcons::stop(const QColor &color, int size)
{
    // A filled square, the sign for stopping a movement.
    return drawOnGrid(QStringLiteral("AppIcons::stop"), size, color, [](QPainter &painter, const QColor &ink) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawRoundedRect(QRectF(6, 6, 12, 12), 1.5, 1.5);
    });
}

QPixmap AppIcons::play(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::play"), size, color, [](QPainter &painter, const QColor &ink) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        // The triangle's point at (19.5, 12) is on the grid's middle line.
        painter.drawPolygon(QPolygonF { QPointF(7, 4.5), QPointF(19.5, 12), QPointF(7, 19.5) });
    });
}

QPixmap AppIcons::pause(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::pause"), size, color, [](QPainter &painter, const QColor &ink) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawRoundedRect(QRectF(6, 5, 4, 14), 1, 1);
        // The two bars are 4 units wide with a 4-unit gap between them.
        painter.drawRoundedRect(QRectF(14, 5, 4, 14), 1, 1);
    });
}

QPixmap AppIcons::volume(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::volume"), size, color, [](QPainter &painter, const QColor &ink) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawPolygon(
            QPolygonF { QPointF(3, 9), QPointF(7, 9), QPointF(12, 4.5), QPointF(12, 19.5), QPointF(7, 15), QPointF(3, 15) });
        // The filled speaker body is drawn first; the brush is then cleared so the arcs stay open
        // lines.
        strokeOnly(painter, ink);
        // Both waves sweep from −60° to 60°, opening to the right of the speaker.
        painter.drawArc(QRectF(9, 8, 8, 8), -60 * 16, 120 * 16);
        painter.drawArc(QRectF(8, 4.5, 14, 15), -60 * 16, 120 * 16);
    });
}

QPixmap AppIcons::waterDrop(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::waterDrop"), size, color, [](QPainter &painter, const QColor &ink) {
        // A drop: a point at the top widening into a round bottom.
        QPainterPath drop;
        drop.moveTo(12, 2.5);
        drop.cubicTo(12, 2.5, 5, 10.5, 5, 14.5);
        drop.cubicTo(5, 18.4, 8.1, 21.5, 12, 21.5);
        drop.cubicTo(15.9, 21.5, 19, 18.4, 19, 14.5);
        // The last curve's control points coincide with the start point, so the top closes in a
        // sharp tip.
        drop.cubicTo(19, 10.5, 12, 2.5, 12, 2.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawPath(drop);
    });
}

QPixmap AppIcons::pin(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::pin"), size, color, [](QPainter &painter, const QColor &ink) {
        // A filled drop pointing down with a white hole, its tip on the grid's bottom middle.
        QPainterPath drop;
        drop.moveTo(12, 22);
        drop.cubicTo(QPointF(5, 14), QPointF(4, 11), QPointF(4, 9.5));
        drop.arcTo(QRectF(4, 1.5, 16, 16), 180, -180);
        drop.cubicTo(QPointF(20, 11), QPointF(19, 14), QPointF(12, 22));
        QPainterPath hole;
        hole.addEllipse(QPointF(12, 9.5), 3, 3);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        // The hole is cut out of the path rather than painted, so whatever lies behind the pixmap
        // shows through it.
        painter.drawPath(drop.subtracted(hole));
    });
}

QPixmap AppIcons::flag(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::flag"), size, color, [](QPainter &painter, const QColor &ink) {
        painter.setPen(strokePen(ink));
        painter.drawLine(QPointF(5, 3), QPointF(5, 21));
        QPainterPath cloth;
        cloth.moveTo(6, 4);
        cloth.lineTo(19, 4);
        cloth.lineTo(16, 8.5);
        cloth.lineTo(19, 13);
        cloth.lineTo(6, 13);
        cloth.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        // The cloth starts at x 6, just right of the pole at x 5, and its right edge has a notch
        // at (16, 8.5).
        painter.drawPath(cloth);
    });
}

QPixmap AppIcons::location(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::location"), size, color, [](QPainter &painter, const QColor &ink) {
        // Cross hairs around a dot.
        painter.setPen(strokePen(ink));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(12, 12), 7, 7);
        // The four ticks stand outside the radius-7 circle, from its rim out towards the grid's
        // edges.
        painter.drawLine(QPointF(12, 1.5), QPointF(12, 5));
        painter.drawLine(QPointF(12, 19), QPointF(12, 22.5));
        painter.drawLine(QPointF(1.5, 12), QPointF(5, 12));
        painter.drawLine(QPointF(19, 12), QPointF(22.5, 12));
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawEllipse(QPointF(12, 12), 3, 3);
    });
}

QPixmap AppIcons::zoomIn(const QColor &color, int size)
{
    return drawOnGrid(QStringLiteral("AppIcons::zoomIn"), size, color, [](QPainter &painter, const QColor &ink) {
        painter.setPen(strokePen(ink));
        painter.setBrush(Qt::NoBrush);
        // The lens spans 3.5 to 16.5, centre (10, 10), radius 6.5. The handle runs diagonally from
        // (15, 15) to (20.5, 20.5).
        painter.drawEllipse(QRectF(3.5, 3.5, 13, 13));
        painter.drawLine(QPointF(15, 15), QPointF(20.5, 20.5));
        // The plus is centred on the lens centre at (10, 10), 3 units to each side.
        painter.drawLine(QPointF(7, 10), QPointF(13, 10));
        painter.drawLine(QPointF(10, 7), QPointF(10, 13));
    });
}
