/*
 * Turns a TextStyle into a font and a text colour, falling back on the base font's size and the
 * theme's text colour where the style leaves them unset.
 */
#include "components/text_style.h"

#include "providers/color_notifire.h"

#include <QPalette>
#include <QWidget>

QFont TextStyle::font(QFont base) const
{
    if (pixelSize > 0) {
        base.setPixelSize(pixelSize);
    }
    // Bold is always set, so a non-bold style clears the bold of a bold base font.
    base.setBold(bold);
    return base;
}

QColor TextStyle::colorIn(const ColorNotifire &colors) const
{
    return color.isValid() ? color : colors.textcolore();
}

void TextStyle::applyTo(QWidget *widget, const ColorNotifire &colors) const
{
    widget->setFont(font(widget->font()));
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colorIn(colors));
    widget->setPalette(palette);
}
