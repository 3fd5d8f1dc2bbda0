#pragma once

#include "providers/color_notifire.h"

#include <QColor>
#include <QMargins>
#include <QString>

class QComboBox;
class QLineEdit;

// The look of a form's input: outline, corner radius, inner spacing, fill and hint.
struct InputDecoration
{
    QString hintText;
    QColor hintColor;
    // Inner spacing: left/right and top/bottom.
    QMargins contentPadding;
    int cornerRadius = 8;
    QColor borderColor = QColor::fromRgba(AppColors::fieldFrame);
    // The toolkit's fill of a filled field: black at 4 % opacity.
    QColor fillColor = QColor::fromRgba(0x0A000000);

    // The style sheet for widgets of the given class ("QLineEdit", "QComboBox"), with the theme's
    // frame while the widget has the focus.
    QString styleSheet(const QString &widgetClass) const;

    void apply(QLineEdit *field) const;
    void apply(QComboBox *dropdown) const;
};

// The decoration of the forms' text fields: dense, filled, inner spacing 10 across and 16 down,
// corner radius 8, the given hint in the given colour.
InputDecoration getDefaultTextFieldDecoration(const QColor &hintColor, const QString &hintText);

// The one decoration of the forms' dropdowns: as above without hint, inner spacing 10 across and 13 down.
const InputDecoration &defaultDropdownInputDecoration();
