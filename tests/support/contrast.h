#pragma once

#include <QColor>

class QWidget;

// The contrast ratio of two opaque colours from their relative luminance: 1 for the same colour, 21
// for black on white. Texts want 4.5 at least, frames and other parts of a control 3.
double contrastRatio(const QColor &first, const QColor &second);

// What a colour that may be translucent gives over an opaque one.
QColor over(const QColor &top, const QColor &below);

// How plainly a field shows that it has the focus, from its window as drawn before and after the field
// takes the focus (it keeps it; a scrolled view around it is scrolled to show it whole). On each of its
// four sides, at the middle, the frame is looked for in the field's outer three pixels: each is scored
// by the lesser of its contrast against what lies 2 px outside the field and against what the same
// pixel showed unfocused, and the side by its second best pixel: a frame a keyboard user sees is 2 px
// wide, so a 2 px frame whose outer pixel barely differs from the unfocused frame it replaces shows a
// change only 1 px wide. The weakest side is the answer: 3 or more is a frame a keyboard user sees; 1
// when the field could not take the focus.
double focusFrameContrast(QWidget *field);
