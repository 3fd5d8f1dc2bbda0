/*
 * Draws the dashboard's status icons by handing a painting lambda to AppIcons::drawOnGrid along
 * with a key string, the size and the colour. Each lambda paints in 24-unit grid coordinates with
 * the ink it receives. Each variant (filled or outlined panel, open or closed door) passes its own
 * key string.
 */
#include "components/dashboard/status_icons.h"

#include "components/app_icons.h"

#include <QPainter>
#include <QPainterPath>

QPixmap StatusIcons::copy(const QColor &color, int size)
{
    return AppIcons::drawOnGrid(
        QStringLiteral("StatusIcons::copy"), size, color, [](QPainter &painter, const QColor &ink) {
            painter.setPen(AppIcons::strokePen(ink, 1.8));
            painter.setBrush(Qt::NoBrush);
            // The back sheet is an L with a rounded corner, running from (4,16) up to (4,5) and
            // across to (15,3). The front sheet, a rounded 12×14 rectangle at (8,7), sits lower
            // right, so only the back sheet's top and left edges show.
            QPainterPath back;
            back.moveTo(4, 16);
            back.lineTo(4, 5);
            back.quadTo(4, 3, 6, 3);
            back.lineTo(15, 3);
            painter.drawPath(back);
            painter.drawRoundedRect(QRectF(8, 7, 12, 14), 2, 2);
        });
}

QPixmap StatusIcons::solarPower(const QColor &color, int size, bool filled)
{
    return AppIcons::drawOnGrid(
        filled ? QStringLiteral("StatusIcons::solarPower filled") : QStringLiteral("StatusIcons::solarPower outlined"),
        size, color, [filled](QPainter &painter, const QColor &ink) {
            // The sun above the panel.
            painter.setPen(AppIcons::strokePen(ink, 1.4));
            painter.setBrush(filled ? QBrush(ink) : QBrush(Qt::NoBrush));
            // The sun is centred at (12,4) with radius 1.8. The three short strokes are its rays
            // above, left and right.
            painter.drawEllipse(QPointF(12, 4), 1.8, 1.8);
            painter.drawLine(QPointF(12, 0.6), QPointF(12, 0.9));
            painter.drawLine(QPointF(8.2, 4), QPointF(8.6, 4));
            painter.drawLine(QPointF(15.4, 4), QPointF(15.8, 4));

            // The panel: a trapezoid seen from the front and below, in two rows of three cells.
            const QPointF topLeft(6, 8), topRight(18, 8), bottomRight(21.5, 17), bottomLeft(2.5, 17);
            // Maps fractions of the trapezoid to points. It interpolates both side edges at the
            // fraction down, then between them at the fraction across. For example, at(0.5, 0.5)
            // gives left (4.25,12.5) and right (19.75,12.5), hence (12,12.5).
            const auto at = [&](qreal across, qreal down) {
                const QPointF left = topLeft + (bottomLeft - topLeft) * down;
                const QPointF right = topRight + (bottomRight - topRight) * down;
                return left + (right - left) * across;
            };
            // Filled cells have no pen and are parted by gaps. Columns are 0.06 of the width
            // apart, with half a gap on each inner side. Rows are 0.12 of the height apart, with a
            // full gap on each side of the middle. Outlined cells share their edges.
            const qreal gap = filled ? 0.06 : 0.0;
            painter.setPen(filled ? Qt::NoPen : AppIcons::strokePen(ink, 1.4));
            for (int row = 0; row < 2; ++row) {
                for (int column = 0; column < 3; ++column) {
                    // Middle column when filled: a0 = 1/3 + 0.03 ≈ 0.363 and a1 = 2/3 − 0.03 ≈
                    // 0.637. The panel's outer edges get no gap.
                    const qreal a0 = column / 3.0 + (column > 0 ? gap / 2 : 0);
                    const qreal a1 = (column + 1) / 3.0 - (column < 2 ? gap / 2 : 0);
                    const qreal d0 = row / 2.0 + (row > 0 ? gap : 0);
                    const qreal d1 = (row + 1) / 2.0 - (row < 1 ? gap : 0);
                    QPainterPath cell;
                    cell.moveTo(at(a0, d0));
                    cell.lineTo(at(a1, d0));
                    cell.lineTo(at(a1, d1));
                    cell.lineTo(at(a0, d1));
                    cell.closeSubpath();
                    painter.drawPath(cell);
                }
            }
            // The stand.
            painter.setPen(AppIcons::strokePen(ink, 1.6));
            // The stand runs from the panel's bottom centre down to a short base line.
            painter.drawLine(QPointF(12, 17), QPointF(12, 22));
            painter.drawLine(QPointF(8, 22), QPointF(16, 22));
        });
}

QPixmap StatusIcons::door(const QColor &color, int size, bool open)
{
    return AppIcons::drawOnGrid(
        open ? QStringLiteral("StatusIcons::door open") : QStringLiteral("StatusIcons::door closed"), size, color,
        [open](QPainter &painter, const QColor &ink) {
            painter.setPen(AppIcons::strokePen(ink, 1.8));
            painter.setBrush(Qt::NoBrush);
            // The frame, standing on the floor line.
            painter.drawLine(QPointF(3, 21.5), QPointF(21, 21.5));
            QPainterPath frame;
            frame.moveTo(6, 21.5);
            frame.lineTo(6, 2.5);
            frame.lineTo(18, 2.5);
            frame.lineTo(18, 21.5);
            painter.drawPath(frame);
            if (open) {
                // The leaf swung towards the viewer on its left hinge.
                QPainterPath leaf;
                leaf.moveTo(6, 2.5);
                leaf.lineTo(13, 5);
                leaf.lineTo(13, 23);
                leaf.lineTo(6, 21.5);
                leaf.closeSubpath();
                painter.setBrush(ink);
                painter.drawPath(leaf);
            } else {
                // A closed door is the empty frame plus a filled handle dot at (15,12.5).
                painter.setPen(Qt::NoPen);
                painter.setBrush(ink);
                painter.drawEllipse(QPointF(15, 12.5), 1.3, 1.3);
            }
        });
}
