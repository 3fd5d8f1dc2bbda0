#pragma once

#include <QColor>
#include <QString>

class ColorNotifire;

// Small helpers for writing Qt style sheets from theme colours.
namespace StyleSheet {

// "rgba(r,g,b,a)" with the alpha as a fraction, so translucent theme colours stay translucent.
QString color(const QColor &color);

// A thin scroll bar without arrows, of either direction: the handle in the given colour on a clear
// track, so it suits the light and the dark mode alike.
QString thinScrollBar(const QColor &handle);

// Check boxes whose box shows on every background of either mode: framed in the secondary grey
// (3:1 at least on every container), filled with the outlined buttons' blue and a white tick when
// checked, and the label in the text colour. The toolkit's own frame is derived from the window
// colour and all but disappears on a dark dialog.
QString checkBox(const ColorNotifire &theme);

} // namespace StyleSheet
