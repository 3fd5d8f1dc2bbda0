#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// A real number shown without a format: the shortest decimal text that reads back as the same value,
// with ".0" after a whole value ("75.0"), no rounding, no grouping; exponent form ("1e+21", "1e-7")
// from 10^21 up and below 10^-6.
QString formatReal(double value);

// A whole number written as an optional sign followed by decimal digits and nothing else (no
// blanks); none for any other text. A number too large for 64 bits gives the nearest 64-bit value,
// so range checks still see which side of a bound it is on.
std::optional<qint64> parseInteger(QStringView text);
