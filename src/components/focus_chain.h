#pragma once

#include <Qt>

class QWidget;

// Moves the keyboard focus to the next (or previous) control inside the container, wrapping
// around at its ends, so Tab never reaches the screen beneath an overlay. Always handles the key.
bool moveFocusWithin(QWidget *container, bool next);

// Gives the focus to the first control inside the container; false when it has none.
bool focusFirstWithin(QWidget *container, Qt::FocusReason reason);
