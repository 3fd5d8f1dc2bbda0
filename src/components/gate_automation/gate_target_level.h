#pragma once

#include <QString>

#include <expected>

// The target level an operator gives for a gate, typed in centimetres or as a percentage of the
// gate's travel between `lower` and `upper` (centimetres, both allowed).
namespace GateTargetLevel {

enum class Mode { Centimetres, Percent };

// Why a typed level is refused, as the error dialog shows it.
struct Refusal
{
    QString title;
    QString message;
};

// The level in centimetres that the typed text means. A percentage p gives lower plus the whole
// part of (upper - lower) x p / 100, so 50 % of 10.5..200 is 104.5 and 100 % of 0.5..250.7 is
// 250.5. Refused: a text that is no number, a percentage outside 0..100, centimetres outside
// lower..upper.
std::expected<double, Refusal> evaluate(const QString &text, Mode mode, double lower, double upper);

} // namespace GateTargetLevel
