#pragma once

#include <QList>
#include <QString>

#include <functional>

class QLineEdit;
class QRegularExpression;

// Rewrites what the user types into a line edit, as a form's input filters do: after each edit by
// the user the whole text passes through the filters in order, each given the text before the edit
// and the text so far. Text the program sets is shown as it is until the user first edits it.
namespace TextInputFilter {

using Filter = std::function<QString(const QString &oldText, const QString &newText)>;

// Filters the field's edits from now on; the filters live as long as the field.
void install(QLineEdit *field, QList<Filter> filters);

// What the filters make of an edit from oldText to newText.
QString apply(const QList<Filter> &filters, const QString &oldText, const QString &newText);

// At most `length` characters: an edit that would go past a full field is refused, a longer text
// (a paste) is cut.
Filter maxLength(int length);
// The Turkish and accented letters become plain ones (TurkishCharacterFormatter).
Filter turkishCharacters();
// Only the characters that match `allowed` (a pattern for one character) remain.
Filter keepOnly(const QRegularExpression &allowed);
Filter digitsOnly();
// Only the leading part of the text that matches `pattern` (anchored at the start) remains.
Filter leadingMatch(const QRegularExpression &pattern);

} // namespace TextInputFilter
