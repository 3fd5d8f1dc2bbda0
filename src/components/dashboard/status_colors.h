#pragma once

#include <QRgb>

// Colours that carry meaning on the dashboard's cards, the same in both themes:
// green good, red bad, grey no data, light blue for measured voltages.
namespace StatusColors {
inline constexpr QRgb good = 0xFF4CAF50;
inline constexpr QRgb bad = 0xFFF44336;
inline constexpr QRgb noData = 0xFF9E9E9E;
inline constexpr QRgb measured = 0xFF03A9F4;
// The battery gauge's shades for a low and a middling charge.
inline constexpr QRgb batteryLow = 0xFFD32F2F;
inline constexpr QRgb batteryNormal = 0xFFF57C00;
} // namespace StatusColors
