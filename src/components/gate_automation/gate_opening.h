#pragma once

#include "apimodels/gate_controller_module_detail.h"

#include <QString>

#include <optional>

// How far a gate is open, from the levels of its live state.
namespace GateOpening {

// (opening - minimum) / (maximum - minimum) x 100, not limited to 0..100; none when the gate has
// no travel (maximum equal to minimum) or the result is not a finite number.
std::optional<double> percent(const GateControllerModuleDetail &detail);
// The same limited to 0..100, as the opening graphic draws it; none as above.
std::optional<double> limitedPercent(const GateControllerModuleDetail &detail);
// The percentage with one decimal ("37.5"), or "-" when there is none.
QString percentText(std::optional<double> percent);

} // namespace GateOpening
