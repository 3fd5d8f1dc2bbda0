#pragma once

class QWidget;

// Moves the keyboard focus to the next (or previous) control inside the container, wrapping
// around at its ends, so Tab never reaches the screen beneath an overlay. Always handles the key.
bool moveFocusWithin(QWidget *container, bool next);
