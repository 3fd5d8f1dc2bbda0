/*
 * Keeps the text of a form's number field in shape. The static factories pick one of three
 * filters, and the chained setters add optional clamps and caret behaviour to the same rule.
 * afterEdit runs the filter, then the length limit, then the offset leading-zero rule, then the
 * typing clamp, in that order, and reports whether the caret should jump to the end. afterLeaving
 * applies only the leaving clamp, or the empty text.
 */
#include "helpers/number_field_rule.h"

#include "extension/number_text.h"

#include <algorithm>

NumberFieldRule::NumberFieldRule(Filter filter)
    : m_filter(filter)
{ }

NumberFieldRule NumberFieldRule::longestMatchingBeginning(const QString &pattern)
{
    NumberFieldRule rule(Filter::Pattern);
    rule.m_pattern.setPattern(QRegularExpression::anchoredPattern(pattern));
    return rule;
}

NumberFieldRule NumberFieldRule::digitsOnly(int maxLength)
{
    NumberFieldRule rule(Filter::Digits);
    // A negative maximum becomes 0, which limited() reads as no length limit.
    rule.m_maximumLength = std::max(0, maxLength);
    return rule;
}

NumberFieldRule NumberFieldRule::offset()
{
    return NumberFieldRule(Filter::Offset);
}

NumberFieldRule &NumberFieldRule::clampWhileTyping(qint64 minimum, qint64 maximum, qint64 unreadable)
{
    m_whileTyping = Clamp { minimum, maximum, unreadable, {} };
    return *this;
}

NumberFieldRule &NumberFieldRule::clampOnLeaving(qint64 minimum, qint64 maximum, const QString &emptyText)
{
    m_onLeaving = Clamp { minimum, maximum, 0, emptyText };
    return *this;
}

NumberFieldRule &NumberFieldRule::caretToEndAfterEveryEdit()
{
    m_caretToEndAlways = true;
    return *this;
}

QString NumberFieldRule::filtered(const QString &text) const
{
    switch (m_filter) {
    case Filter::Pattern: {
        // Walk forward while some longer text could still match; a pasted text stops at its first
        // character that no continuation can accept.
        qsizetype longest = 0;
        // Lengths run from 0 to the whole size, and the loop stops at the first prefix that
        // neither matches nor could still match. With "-?\\d{0,10}(\\.\\d{0,6})?" and "12a",
        // lengths 0 to 2 match and "12a" fails, so "12" is kept.
        for (qsizetype length = 0; length <= text.size(); ++length) {
            const QRegularExpressionMatch match
                = m_pattern.match(QStringView(text).left(length), 0, QRegularExpression::PartialPreferCompleteMatch);
            if (match.hasMatch()) {
                longest = length;
            } else if (!match.hasPartialMatch()) {
                break;
            }
        }
        return text.left(longest);
    }
    case Filter::Digits: {
        QString digits;
        for (const QChar character : text) {
            if (character >= u'0' && character <= u'9') {
                digits.append(character);
            }
        }
        return digits;
    }
    case Filter::Offset: {
        QString kept;
        for (const QChar character : text) {
            if ((character >= u'0' && character <= u'9') || character == u'.' || character == u'-') {
                kept.append(character);
            }
        }
        return kept;
    }
    }
    return text;
}

QString NumberFieldRule::limited(const QString &before, const QString &edited) const
{
    // No limit, a text that fits, or an edit that did not lengthen the text is left alone, so a
    // deletion never gets cut.
    if (m_maximumLength <= 0 || edited.size() <= m_maximumLength || edited.size() <= before.size()) {
        return edited;
    }
    // What the edit inserted lies between the parts the two texts share at their ends.
    qsizetype prefix = 0;
    while (prefix < before.size() && before.at(prefix) == edited.at(prefix)) {
        ++prefix;
    }
    qsizetype suffix = 0;
    // The suffix may not reach into the shared prefix of `before`. With maximum 3, "123" edited to
    // "1453" gives prefix 1, suffix 1 and room 1, so "45" is cut to "4" and the result is "143".
    while (suffix < before.size() - prefix
        && before.at(before.size() - 1 - suffix) == edited.at(edited.size() - 1 - suffix)) {
        ++suffix;
    }
    const qsizetype room = std::max<qsizetype>(0, m_maximumLength - prefix - suffix);
    const QString inserted = edited.mid(prefix, edited.size() - prefix - suffix);
    return edited.left(prefix) + inserted.left(room) + edited.right(suffix);
}

NumberFieldRule::Outcome NumberFieldRule::afterEdit(const QString &before, const QString &edited) const
{
    const QString text = limited(before, filtered(edited));
    Outcome outcome { text, m_caretToEndAlways };
    if (m_filter == Filter::Offset && outcome.text.size() > 1 && outcome.text.startsWith(u'0')
        && !outcome.text.startsWith(QLatin1String("0."))) {
        outcome.text.remove(0, 1);
        outcome.caretToEnd = true;
    }
    if (m_whileTyping && !outcome.text.isEmpty()) {
        // A text that does not read takes the `unreadable` value, which is clamped like any other.
        const qint64 value = parseInteger(outcome.text).value_or(m_whileTyping->unreadable);
        outcome.text = QString::number(std::clamp(value, m_whileTyping->minimum, m_whileTyping->maximum));
    }
    if (outcome.text != edited) {
        // A changed text sends the caret to the end only when a typing clamp is set, or when an
        // earlier step already asked for it.
        outcome.caretToEnd = outcome.caretToEnd || m_whileTyping.has_value();
    }
    return outcome;
}

NumberFieldRule::Outcome NumberFieldRule::afterLeaving(const QString &text) const
{
    // An empty field never moves the caret, even with caretToEndAfterEveryEdit.
    Outcome outcome { text, m_caretToEndAlways && !text.isEmpty() };
    if (!m_onLeaving) {
        return outcome;
    }
    if (text.isEmpty()) {
        outcome.text = m_onLeaving->emptyText;
    } else if (const std::optional<qint64> value = parseInteger(text)) {
        outcome.text = QString::number(std::clamp(*value, m_onLeaving->minimum, m_onLeaving->maximum));
    }
    outcome.caretToEnd = outcome.caretToEnd || outcome.text != text;
    return outcome;
}
