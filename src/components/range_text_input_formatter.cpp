/*
 * Adds inclusive integer bounds on top of the digits-only filter.
 */
#include "components/range_text_input_formatter.h"

#include "extension/number_text.h"

RangeTextInputFormatter::RangeTextInputFormatter(int min, int max, QObject *parent)
    : DigitsOnlyFormatter(parent)
    , m_min(min)
    , m_max(max)
{ }

QValidator::State RangeTextInputFormatter::validate(QString &input, int &position) const
{
    DigitsOnlyFormatter::validate(input, position);
    if (input.isEmpty()) {
        return Acceptable;
    }
    const std::optional<qint64> value = parseInteger(input);
    // With min 1 and max 12, "0" and "13" are refused; text that does not parse as an integer is
    // refused too.
    return value && *value >= m_min && *value <= m_max ? Acceptable : Invalid;
}
