/*
 * Removes every character except the digits 0 to 9 and moves the cursor back once for each removed
 * character that stood before it, so the result is always Acceptable.
 */
#include "components/digits_only_formatter.h"

QValidator::State DigitsOnlyFormatter::validate(QString &input, int &position) const
{
    QString digits;
    digits.reserve(input.size());
    int cursor = position;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits.append(c);
        } else if (i < position) {
            --cursor;
        }
    }
    input = digits;
    position = cursor;
    return Acceptable;
}
