#pragma once

#include <QString>

// A real number shown without a format: the shortest decimal text that reads back as the same value,
// with ".0" after a whole value ("75.0"), no rounding, no grouping; exponent form ("1e+21", "1e-7")
// from 10^21 up and below 10^-6.
QString formatReal(double value);
