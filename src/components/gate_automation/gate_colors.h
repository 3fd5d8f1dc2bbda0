#pragma once

#include <QColor>

// The colours of the gate screen's chips and command buttons, the same in the light and dark mode.
namespace GateColors {

// On, healthy, or "go to a level".
inline const QColor green = QColor::fromRgb(0x43, 0xA0, 0x47);
// Off.
inline const QColor grey = QColor::fromRgb(0x75, 0x75, 0x75);
// A problem, or "stop".
inline const QColor red = QColor::fromRgb(0xE5, 0x39, 0x35);
// A reading, or "read again".
inline const QColor amber = QColor::fromRgb(0xFF, 0x8F, 0x00);

} // namespace GateColors
