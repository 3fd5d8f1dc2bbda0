#pragma once

#include <QColor>
#include <QFont>
#include <QtGlobal>

class ColorNotifire;
class QWidget;

// How a piece of text looks: size, weight and colour, the rest taken from the application font.
struct TextStyle
{
    int pixelSize = 0; // 0 keeps the application font's size
    bool bold = false;
    QColor color = {}; // invalid: the theme's text colour

    // The given font in this style.
    QFont font(QFont base) const;
    QColor colorIn(const ColorNotifire &colors) const;

    // Gives the widget's font and text colour this style.
    void applyTo(QWidget *widget, const ColorNotifire &colors) const;
};
