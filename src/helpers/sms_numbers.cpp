/*
 * Converts between the logger's comma-joined alarm numbers and a list, and merges pasted numbers
 * into that list.
 */
#include "helpers/sms_numbers.h"

#include <QRegularExpression>

namespace {

// The longest number an SMS can go to: E.164 allows 15 digits; the "+" counts here too.
constexpr int longestPastedNumber = 15;

} // namespace

QStringList SmsNumbers::split(const QString &stored)
{
    // Without this check an empty text would split into one empty number.
    if (stored.isEmpty()) {
        return {};
    }
    return stored.split(QLatin1Char(','));
}

QString SmsNumbers::join(const QStringList &numbers)
{
    return numbers.join(QLatin1Char(','));
}

QStringList SmsNumbers::withPasted(const QStringList &numbers, const QString &pasted)
{
    static const QRegularExpression international(QStringLiteral("^\\+[0-9]+$"));
    QStringList result = numbers;
    for (QString piece : split(pasted)) {
        // Only spaces are removed inside a piece; tabs and other white space are dropped only at
        // its ends, so "+90\t532" fails the pattern.
        piece = piece.remove(QLatin1Char(' ')).trimmed();
        if (result.contains(piece) || piece.size() > longestPastedNumber || !international.match(piece).hasMatch()) {
            continue;
        }
        result.append(piece);
    }
    return result;
}
