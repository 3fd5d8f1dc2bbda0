#pragma once

#include <QRegularExpression>
#include <QString>

#include <limits>
#include <optional>

// What a form's number field does to its text. A form holds each number as the text of its field and
// reads it only on Apply; until then the rule keeps the text in shape:
//  - a filter on every edit of the user (not on the text the form puts there, so a stored value
//    outside the rule is shown as it is until the user edits the field or leaves it);
//  - optionally a correction after the filter, and one when the user leaves the field.
//
//     NumberFieldRule::longestMatchingBeginning(QStringLiteral("-?\\d{0,10}(\\.\\d{0,6})?"))
//     NumberFieldRule::digitsOnly(5).clampWhileTyping(0, 99999, 0).clampOnLeaving(NumberFieldRule::noMinimum, 99999,
//     QStringLiteral("0")) NumberFieldRule::offset()
class NumberFieldRule
{
public:
    // A new text, and whether the caret goes to its end.
    struct Outcome
    {
        QString text;
        bool caretToEnd = false;
    };

    // Keeps the longest beginning of the text that the whole pattern matches ("12a.5" with
    // "-?\\d*\\.?\\d{0,4}" keeps "12"); the rest is dropped.
    static NumberFieldRule longestMatchingBeginning(const QString &pattern);
    // Drops every character but 0 to 9. With a maxLength, an edit that would make the text longer
    // keeps only as much of what it inserts as fits: a fourth digit cannot be typed into a field of
    // three, and a paste is cut. A longer text the form put there stays until the user shortens it.
    static NumberFieldRule digitsOnly(int maxLength = 0);
    // The offset fields: drops every character but digits, "." and "-"; then a text longer than one
    // character that begins with "0" but not with "0." loses that first "0" and the caret goes to
    // the end, so typing 5 after the 0 gives "5" while "0.5" stays.
    static NumberFieldRule offset();

    // After the filter, a non-empty text is read as a whole number (`unreadable` when it does not
    // read), brought into [minimum, maximum] and written in plain digits, so leading zeros go.
    NumberFieldRule &clampWhileTyping(qint64 minimum, qint64 maximum, qint64 unreadable);
    // On leaving, a non-empty text that reads as a whole number is brought into [minimum, maximum]
    // (one that does not read is left alone); an empty text becomes `emptyText`.
    NumberFieldRule &clampOnLeaving(qint64 minimum, qint64 maximum, const QString &emptyText = {});
    // The caret goes to the end after every edit and every leaving of a non-empty field, not only
    // when a correction changed the text.
    NumberFieldRule &caretToEndAfterEveryEdit();

    // Whether only the digits 0 to 9 pass, for the keyboard the field asks for.
    bool digitsOnlyFilter() const { return m_filter == Filter::Digits; }

    // `edited` is the whole text after the user's edit, `before` the text it replaced.
    Outcome afterEdit(const QString &before, const QString &edited) const;
    Outcome afterLeaving(const QString &text) const;

    // No lower limit for a clamp.
    static constexpr qint64 noMinimum = std::numeric_limits<qint64>::min();

private:
    enum class Filter { Pattern, Digits, Offset };
    struct Clamp
    {
        qint64 minimum = 0;
        qint64 maximum = 0;
        qint64 unreadable = 0;
        QString emptyText;
    };

    explicit NumberFieldRule(Filter filter);
    QString filtered(const QString &text) const;
    QString limited(const QString &before, const QString &edited) const;

    Filter m_filter;
    QRegularExpression m_pattern;
    int m_maximumLength = 0;
    std::optional<Clamp> m_whileTyping;
    std::optional<Clamp> m_onLeaving;
    bool m_caretToEndAlways = false;
};
