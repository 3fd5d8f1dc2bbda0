#pragma once

#include <QColor>

// The contrast ratio of two opaque colours from their relative luminance: 1 for the same colour, 21
// for black on white. Texts want 4.5 at least, frames and other parts of a control 3.
double contrastRatio(const QColor &first, const QColor &second);

// What a colour that may be translucent gives over an opaque one.
QColor over(const QColor &top, const QColor &below);
