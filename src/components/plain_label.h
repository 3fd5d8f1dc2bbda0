#pragma once

#include <QLabel>

// A label that shows its text as plain text (never as rich text), in the application font at the
// given pixel size (0 keeps the size) and weight. A text longer than a screenful (a logger's name
// of megabytes) is cut to a readable length, as setShownText does.
QLabel *plainLabel(const QString &text, int pixelSize = 0, bool bold = false);

// Shows a text that may come from outside (a logger, a file) on the label, cut to a readable
// length: laid out whole, a megabyte-long name would hold the window for seconds. What the text
// belongs to (a stored name, a document sent back) keeps it whole.
void setShownText(QLabel *label, const QString &text);
