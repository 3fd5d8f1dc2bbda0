/*
 * Turns an InputDecoration's fields into a Qt style sheet and applies it, with hint text and hint
 * colour, to line edits and combo boxes. getDefaultTextFieldDecoration builds a fresh decoration
 * for the text fields, with the caller's hint. defaultDropdownInputDecoration returns one shared
 * decoration for dropdowns, built on first use.
 */
#include "components/input_decoration.h"

#include "components/style_sheet.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QComboBox>
#include <QLineEdit>

QString InputDecoration::styleSheet(const QString &widgetClass) const
{
    // The first arg() fills %1 to %3. Each later single arg() fills the lowest remaining marker,
    // so %4 to %8 become radius, top, right, bottom and left, in CSS order.
    const QString plain = QStringLiteral(
        "%1 { background: %2; border: 1px solid %3; border-radius: %4px; padding: %5px %6px %7px %8px; }")
                              .arg(widgetClass, StyleSheet::color(fillColor), StyleSheet::color(borderColor))
                              .arg(cornerRadius)
                              .arg(contentPadding.top())
                              .arg(contentPadding.right())
                              .arg(contentPadding.bottom())
                              .arg(contentPadding.left());
    // The focus colour of the theme the sheet is made in: a field styled again when the theme changes
    // follows it, as its hint and text do.
    AppContext *app = AppContext::instance();
    // Without an AppContext instance, the focus ring of a default-constructed ColorNotifire is
    // used instead.
    const QColor ring = app ? app->colorNotifire().focusRing() : ColorNotifire().focusRing();
    // The focus frame gets the padding less one on each side. For example, the text fields' 10/16
    // padding becomes 9/15.
    return plain + QLatin1Char(' ') + StyleSheet::focusFrame(widgetClass, ring, contentPadding - QMargins(1, 1, 1, 1));
}

void InputDecoration::apply(QLineEdit *field) const
{
    field->setStyleSheet(styleSheet(QStringLiteral("QLineEdit")));
    field->setPlaceholderText(hintText);
    // A name the caller has already set is kept; the hint fills the name in only when none is set.
    if (field->accessibleName().isEmpty()) {
        field->setAccessibleName(hintText);
    }
    // A default-constructed QColor is invalid, so a decoration without a hint colour leaves the
    // palette's placeholder colour as it is.
    if (hintColor.isValid()) {
        QPalette palette = field->palette();
        palette.setColor(QPalette::PlaceholderText, hintColor);
        field->setPalette(palette);
    }
}

void InputDecoration::apply(QComboBox *dropdown) const
{
    dropdown->setStyleSheet(styleSheet(QStringLiteral("QComboBox")));
    // Unlike a line edit, a dropdown with an empty hint keeps its placeholder and accessible name
    // untouched. The shared dropdown decoration has no hint.
    if (!hintText.isEmpty()) {
        dropdown->setPlaceholderText(hintText);
        if (dropdown->accessibleName().isEmpty()) {
            dropdown->setAccessibleName(hintText);
        }
    }
}

InputDecoration getDefaultTextFieldDecoration(const QColor &hintColor, const QString &hintText)
{
    InputDecoration decoration;
    decoration.hintText = hintText;
    decoration.hintColor = hintColor;
    decoration.contentPadding = QMargins(10, 16, 10, 16);
    return decoration;
}

const InputDecoration &defaultDropdownInputDecoration()
{
    // A function-local static is built once, on the first call, and every caller receives the same
    // object.
    static const InputDecoration decoration = [] {
        InputDecoration dropdown;
        dropdown.contentPadding = QMargins(10, 13, 10, 13);
        return dropdown;
    }();
    return decoration;
}
