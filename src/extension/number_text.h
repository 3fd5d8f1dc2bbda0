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

// The text of a form's number field read on Apply as a decimal number (whole numbers: parseInteger).
// Only the point separates decimals, in every language; no blanks, no grouping, no "inf" or "nan".
// A decimal number: an optional sign, digits with at most one point ("12", "-0.5", "1.", ".5") and an
// optional exponent ("1e+21", as formatReal shows a large stored value). None for a text without a
// digit ("", "-", "."), for anything else, and for a value too large to be finite.
std::optional<double> readRealText(const QString &text);
