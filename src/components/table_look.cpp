/*
 * Geometry and painting helpers that the table delegates share. cellMargins and paintCell keep one
 * border rule: a cell owns its top, left and bottom lines and only the last column adds the right
 * one, so the margins reserve exactly the lines the painter draws. paintCard draws a rounded card
 * with a layered shadow inside the given area.
 */
#include "components/table_look.h"

#include <QPainter>
#include <QPainterPath>

namespace TableLook {

QMargins cellMargins(const BorderSide &border, bool last)
{
    // Example: with a border width of 1 and a padding of 8, the margins are 9 on the left, top and
    // bottom; on the right they are 9 for the last column and 8 otherwise. A negative width counts
    // as none.
    const int line = qMax(0, border.width);
    return { line + cellPadding, line + cellPadding, (last ? line : 0) + cellPadding, line + cellPadding };
}

void paintCell(QPainter &painter, const QRect &cell, const QColor &fill, const BorderSide &border, bool last)
{
    painter.fillRect(cell, fill);
    const int line = border.width;
    if (line <= 0) {
        return;
    }
    painter.fillRect(QRect(cell.x(), cell.y(), cell.width(), line), border.color);
    painter.fillRect(QRect(cell.x(), cell.y(), line, cell.height()), border.color);
    // QRect::bottom() is y + height − 1, so bottom() + 1 − line puts the line flush with the
    // cell's lower edge.
    painter.fillRect(QRect(cell.x(), cell.bottom() + 1 - line, cell.width(), line), border.color);
    if (last) {
        painter.fillRect(QRect(cell.right() + 1 - line, cell.y(), line, cell.height()), border.color);
    }
}

void paintCard(QPainter &painter, const QRect &area, const QColor &fill, const QColor &stripColor, const QRect &strip)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-pixel outline on pixel centres. Shrinking the right and
    // bottom by cardShadow leaves room for the shadow inside area.
    const QRectF body = QRectF(area).adjusted(0.5, 0.5, -0.5 - cardShadow, -0.5 - cardShadow);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 12));
    // Each shadow layer has alpha 12 and is offset down by step and right by half a step, with a
    // growing radius. Overlapping layers make the shadow darkest right next to the card.
    for (int step = cardShadow; step > 0; --step) {
        painter.drawRoundedRect(body.translated(step * 0.5, step), cardRadius + step, cardRadius + step);
    }
    QPainterPath outline;
    outline.addRoundedRect(body, cardRadius, cardRadius);
    painter.fillPath(outline, fill);
    if (!strip.isEmpty()) {
        painter.save();
        // Clipping to the outline makes the strip's corners follow the card's rounding.
        painter.setClipPath(outline);
        painter.fillRect(strip, stripColor);
        painter.restore();
    }
    painter.setPen(QPen(QColor::fromRgba(cardBorderColor), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
    painter.restore();
}

} // namespace TableLook
