#pragma once

#include <QLabel>

// A label that shows its text as plain text (never as rich text), in the application font at the
// given pixel size (0 keeps the size) and weight.
QLabel *plainLabel(const QString &text, int pixelSize = 0, bool bold = false);
