#pragma once

#include <optional>

// The charge of the logger's batteries in percent, from their voltage. The values are not rounded
// (13.37 V on the external battery gives 100.00000000000001); callers decide how to show them.
// A voltage that is not a number gives no percentage.
std::optional<double> internalBatteryPercent(std::optional<double> voltage);
std::optional<double> externalBatteryPercent(std::optional<double> voltage);
