#include "components/number_field.h"

#include <QFocusEvent>

#include <algorithm>

NumberField::NumberField(const NumberFieldRule &rule, QWidget *parent)
    : QLineEdit(parent)
    , m_rule(rule)
{
    // No setMaxLength: it would also cut a longer stored value the form shows; the rule limits edits.
    setInputMethodHints(m_rule.digitsOnlyFilter() ? Qt::ImhDigitsOnly : Qt::ImhFormattedNumbersOnly);
    // The line edit reports an edit before the change of its text, so m_shownText still holds the
    // text the edit replaced when correctEdit runs.
    connect(this, &QLineEdit::textEdited, this, &NumberField::correctEdit);
    connect(this, &QLineEdit::textChanged, this, [this] { m_shownText = QLineEdit::text(); });
}

void NumberField::correctEdit(const QString &text)
{
    show(m_rule.afterEdit(m_shownText, text));
    Q_EMIT edited(this->text());
}

void NumberField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // A context menu or another window taking the focus is not the user leaving the field.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) {
        return;
    }
    const QString before = text();
    show(m_rule.afterLeaving(before));
    if (text() != before) {
        Q_EMIT edited(text());
    }
}

void NumberField::show(const NumberFieldRule::Outcome &outcome)
{
    const QString before = text();
    if (outcome.text == before) {
        if (outcome.caretToEnd) {
            setCursorPosition(int(before.size()));
        }
        return;
    }
    // Characters dropped before the caret move it back by as many; a cut-off end leaves it in place.
    const int caret = cursorPosition();
    const int removed = int(before.size() - outcome.text.size());
    setText(outcome.text);
    if (outcome.caretToEnd) {
        setCursorPosition(int(outcome.text.size()));
    } else if (before.startsWith(outcome.text)) {
        setCursorPosition(std::min(caret, int(outcome.text.size())));
    } else {
        setCursorPosition(std::clamp(caret - removed, 0, int(outcome.text.size())));
    }
}
