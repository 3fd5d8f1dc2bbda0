#pragma once

#include <QColor>
#include <QPixmap>

// The line icons of the dashboard's cards, drawn on a 24-unit grid in the given colour and size.
namespace StatusIcons {

// Two overlapping sheets.
QPixmap copy(const QColor &color, int size);
// A solar panel under a small sun: cells filled when the panel is connected, outlined when not.
QPixmap solarPower(const QColor &color, int size, bool filled);
// A door in its frame: the leaf swung out when open, shut with its handle when closed.
QPixmap door(const QColor &color, int size, bool open);

} // namespace StatusIcons
