#include "components/held_field_text.h"

#include "helpers/tools.h"

#include <QLineEdit>
#include <QVariant>

namespace {

// Kept on the field while it holds a cut text: the whole text, and the cut one it shows. Comparing
// with what is shown, rather than watching for changes, also holds after an edit is undone.
constexpr const char *wholeTextProperty = "heldWholeText";
constexpr const char *shownTextProperty = "heldShownText";

} // namespace

void HeldFieldText::set(QLineEdit *field, const QString &text)
{
    const int room = field->maxLength();
    const bool fits = text.size() <= room;
    const QString shown = fits ? text : Tools::shortened(text, room);
    // An invalid value removes the property: a text that fits needs nothing kept.
    field->setProperty(wholeTextProperty, fits ? QVariant() : QVariant(text));
    field->setProperty(shownTextProperty, fits ? QVariant() : QVariant(shown));
    field->setText(shown);
}

QString HeldFieldText::of(const QLineEdit *field)
{
    const QVariant whole = field->property(wholeTextProperty);
    if (whole.isValid() && field->text() == field->property(shownTextProperty).toString()) {
        return whole.toString();
    }
    return field->text();
}
