#pragma once

#include "components/korvalis_resposive_table.h"

#include <QColor>
#include <QMargins>
#include <QRect>

class QPainter;

// The measures and the drawing the application's tables share, so that a long list shown through a
// model looks like a table of widgets.
namespace TableLook {

inline constexpr QRgb lineRuleColor = 0xFFE0E0E0; // below each line of a grid
inline constexpr QRgb cardBorderColor = 0xFFBDBDBD;
inline constexpr int cellPadding = 8;
inline constexpr int cardRadius = 5;
inline constexpr int cardShadow = 3;
inline constexpr int cardGap = 10;
// Inside a card: around its header strip's content, above and below its body, and around each of
// its lines (a name beside its value), with the room between the two.
inline constexpr int stripPadding = cellPadding / 2;
inline constexpr int cardBodyPadding = cellPadding / 2;
inline constexpr QMargins cardLinePadding { cellPadding, cellPadding / 2, cellPadding, cellPadding / 2 };
inline constexpr int cardLineSpacing = cellPadding;

// A grid cell draws its lines on the top, left and bottom; only the last column draws the right
// one, so neighbouring cells never double a line. Its content sits inside these margins.
QMargins cellMargins(const BorderSide &border, bool last);
void paintCell(QPainter &painter, const QRect &cell, const QColor &fill, const BorderSide &border, bool last);

// A card over `area` (its shadow included): rounded, bordered and shadowed, filled, with `strip`
// tinted inside its outline.
void paintCard(QPainter &painter, const QRect &area, const QColor &fill, const QColor &stripColor, const QRect &strip);

} // namespace TableLook
