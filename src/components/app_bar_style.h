#pragma once

class ColorNotifire;
class QWidget;

// The colours of a screen that has an app bar of its own: the page and its texts in the theme's
// colours, the bar on the container colour, and the bar's tool buttons flat in the text colour,
// greyed while disabled and framed while focused.
namespace AppBarStyle {

void apply(QWidget *page, QWidget *appBar, const ColorNotifire &colors);

} // namespace AppBarStyle
