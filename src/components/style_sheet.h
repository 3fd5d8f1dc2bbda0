#pragma once

#include <QColor>
#include <QString>

// Small helpers for writing Qt style sheets from theme colours.
namespace StyleSheet {

// "rgba(r,g,b,a)" with the alpha as a fraction, so translucent theme colours stay translucent.
QString color(const QColor &color);

// A thin scroll bar without arrows, of either direction: the handle in the given colour on a clear
// track, so it suits the light and the dark mode alike.
QString thinScrollBar(const QColor &handle);

} // namespace StyleSheet
