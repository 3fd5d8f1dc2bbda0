#include "helpers/battery_percentage.h"

#include <cmath>

namespace {

// Linear between the empty and the full voltage, both bounds included; 0 below, 100 above.
// The expression keeps this order so that the results match the logger's own figures to the last bit.
std::optional<double> percentBetween(std::optional<double> voltage, double empty, double full)
{
    if (!voltage || std::isnan(*voltage)) {
        return std::nullopt;
    }
    const double v = *voltage;
    if (v < empty) {
        return 0.0;
    }
    if (v > full) {
        return 100.0;
    }
    return (v - empty) * 100 / (full - empty);
}

} // namespace

std::optional<double> internalBatteryPercent(std::optional<double> voltage)
{
    return percentBetween(voltage, 9.0, 12.37);
}

std::optional<double> externalBatteryPercent(std::optional<double> voltage)
{
    return percentBetween(voltage, 10.5, 13.37);
}
