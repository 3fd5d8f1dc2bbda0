/*
 * Filters a line edit's user edits. install keeps the field's last two texts in a shared
 * FieldTexts record, which textChanged keeps up to date. On each textEdited it runs the filters
 * over the edited text, passing the text from before the edit; if the result differs, it writes
 * the result back and places the cursor. The factory functions build single filters, and apply
 * chains them in list order.
 */
#include "components/text_input_filter.h"

#include "components/turkish_character_formatter.h"

#include <QLineEdit>
#include <QRegularExpression>

#include <memory>

namespace {

// The texts a field has shown, so that the handler of a user's edit knows the text before it,
// whichever of the two change signals comes first.
struct FieldTexts
{
    QString previous;
    QString current;
};

} // namespace

QString TextInputFilter::apply(const QList<Filter> &filters, const QString &oldText, const QString &newText)
{
    QString text = newText;
    for (const Filter &filter : filters) {
        text = filter(oldText, text);
    }
    return text;
}

void TextInputFilter::install(QLineEdit *field, QList<Filter> filters)
{
    // Both lambdas hold the same record through the shared pointer, and it lives as long as their
    // connections.
    auto texts = std::make_shared<FieldTexts>(FieldTexts { field->text(), field->text() });
    QObject::connect(field, &QLineEdit::textChanged, field, [texts](const QString &text) {
        texts->previous = texts->current;
        texts->current = text;
    });
    QObject::connect(field, &QLineEdit::textEdited, field, [field, texts, filters](const QString &edited) {
        // If textChanged for this edit has already run, current equals the edited text and the
        // text before it is in previous; otherwise current still holds it. Example: typing "c"
        // after "ab" gives "abc"; if textChanged came first, current is "abc" and "ab" is taken
        // from previous.
        const QString before = texts->current == edited ? texts->previous : texts->current;
        const QString filtered = apply(filters, before, edited);
        if (filtered == edited) {
            return;
        }
        const int cursor = field->cursorPosition();
        int position = 0;
        if (filtered == before) {
            // The edit was refused: the cursor goes back to where the edit began.
            position = cursor - int(edited.size() - before.size());
        } else {
            // Where what stood before the cursor ends up once filtered on its own.
            position = int(apply(filters, QString(), edited.left(cursor)).size());
        }
        // setText emits textChanged but not textEdited, so the record is updated without running
        // this handler again.
        field->setText(filtered);
        // qBound keeps the cursor inside the new text.
        field->setCursorPosition(qBound(0, position, int(filtered.size())));
    });
}

TextInputFilter::Filter TextInputFilter::maxLength(int length)
{
    return [length](const QString &oldText, const QString &newText) {
        if (newText.size() <= length) {
            return newText;
        }
        // A field that is already full refuses the edit by keeping the old text; a shorter one
        // takes the new text cut to length. Example: with length 3, "abcd" pasted over "ab"
        // becomes "abc", while typing "d" into "abc" leaves "abc".
        if (oldText.size() == length) {
            return oldText;
        }
        return newText.left(length);
    };
}

TextInputFilter::Filter TextInputFilter::turkishCharacters()
{
    return [](const QString &, const QString &newText) { return TurkishCharacterFormatter::formatEditUpdate(newText); };
}

TextInputFilter::Filter TextInputFilter::keepOnly(const QRegularExpression &allowed)
{
    // Anchoring the pattern makes each single character match it as a whole, not merely contain a
    // match.
    const QRegularExpression whole(QRegularExpression::anchoredPattern(allowed.pattern()), allowed.patternOptions());
    return [whole](const QString &, const QString &newText) {
        QString kept;
        kept.reserve(newText.size());
        for (const QChar character : newText) {
            // Each character is tested on its own, so a pattern that needs two or more characters
            // never matches and removes everything.
            if (whole.match(QString(character)).hasMatch()) {
                kept.append(character);
            }
        }
        return kept;
    };
}

TextInputFilter::Filter TextInputFilter::digitsOnly()
{
    return keepOnly(QRegularExpression(QStringLiteral("[0-9]")));
}

TextInputFilter::Filter TextInputFilter::leadingMatch(const QRegularExpression &pattern)
{
    return [pattern](const QString &, const QString &newText) {
        const QRegularExpressionMatch match
            = pattern.match(newText, 0, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        return match.hasMatch() ? match.captured(0) : QString();
    };
}
