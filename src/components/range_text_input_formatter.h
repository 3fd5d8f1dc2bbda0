#pragma once

#include "components/digits_only_formatter.h"

// The filter of an integer field with inclusive bounds: after the digits filter, an edit is kept
// when the field becomes empty (it can always be cleared) or holds a number from min to max, and
// refused otherwise, the field keeping its text. So a first digit 0 cannot be typed where min is 1,
// nor a last digit that takes the number past max.
class RangeTextInputFormatter : public DigitsOnlyFormatter
{
    Q_OBJECT

public:
    RangeTextInputFormatter(int min, int max, QObject *parent = nullptr);

    int min() const { return m_min; }
    int max() const { return m_max; }

    State validate(QString &input, int &position) const override;

private:
    int m_min;
    int m_max;
};
