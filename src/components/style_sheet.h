#pragma once

#include <QColor>
#include <QString>

// Small helpers for writing Qt style sheets from theme colours.
namespace StyleSheet {

// "rgba(r,g,b,a)" with the alpha as a fraction, so translucent theme colours stay translucent.
QString color(const QColor &color);

} // namespace StyleSheet
