#pragma once

#include <QColor>
#include <QMargins>
#include <QString>

class ColorNotifire;
class QWidget;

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

// The frame of a focused input of the given selector ("QLineEdit"): 2 px in the ring colour (the
// theme's focusRing), in place of a 1 px frame whose inner spacing was `padding` plus 1, so that the
// text does not move. Without it a styled field shows no sign of the focus at all: its own sheet's
// frame replaces the style's focus frame.
QString focusFrame(const QString &selector, const QColor &ring, const QMargins &padding);

// Makes the inner pieces of a combo box (its list frame and the list's viewport) or of a scroll area
// (its viewport) styled widgets of their own, with a sheet that sets nothing. Qt's style-sheet style
// keeps what it works out for each widget under a style sheet until that widget is destroyed, but it
// draws these pieces for the control they belong to, and what it keeps for them is never dropped:
// every such control made under a style sheet left a few hundred bytes behind for as long as any
// styled widget lived. With a sheet of their own the pieces are dropped with the rest; nothing they
// are drawn with changes. Call it on each new combo box, and each new scroll area whose sheet gives
// it a background, before it or a parent has a style sheet.
void makeInnerPiecesStylable(QWidget *control);

} // namespace StyleSheet
