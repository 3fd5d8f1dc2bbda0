/*
 * Turns a gate's live levels into its opening as a percentage of its travel, optionally clamped,
 * and formats it for display.
 */
#include "components/gate_automation/gate_opening.h"

#include <algorithm>
#include <cmath>

std::optional<double> GateOpening::percent(const GateControllerModuleDetail &detail)
{
    const double travel = detail.maximumGateLevel - detail.minimumGateLevel;
    // A gate with no travel would divide by zero, so it has no percentage.
    if (travel == 0.0) {
        return std::nullopt;
    }
    // Example: minimum 10, maximum 50, opening 25 gives 15 / 40 x 100 = 37.5; an opening of 58
    // gives 120, which limitedPercent clamps to 100.
    const double value = (detail.gateOpeningLevel - detail.minimumGateLevel) / travel * 100.0;
    // Non-finite levels, such as NaN, yield no percentage instead of a value that cannot be shown.
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> GateOpening::limitedPercent(const GateControllerModuleDetail &detail)
{
    const std::optional<double> value = percent(detail);
    if (!value) {
        return std::nullopt;
    }
    return std::clamp(*value, 0.0, 100.0);
}

QString GateOpening::percentText(std::optional<double> percent)
{
    return percent ? QString::number(*percent, 'f', 1) : QStringLiteral("-");
}
