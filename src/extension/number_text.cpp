/*
 * Converts numbers to and from text without any locale. formatReal lays out the shortest
 * round-trip digits from std::to_chars as plain or exponent text. parseInteger accumulates digits
 * with saturation. readRealText checks a strict pattern before converting with the C locale.
 */
#include "extension/number_text.h"

#include <QLocale>
#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

// The shortest round-trip digits of |value| and its decimal exponent, as in d.ddd × 10^exponent.
struct ShortestDigits {
    std::string digits;
    int exponent = 0;
};

ShortestDigits shortestDigits(double magnitude)
{
    char buffer[64];
    // Scientific form without a precision gives the shortest digits that read back: 75.0 becomes
    // "7.5e+01", so the digits are "75" and the exponent is 1.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    const std::string text(buffer, result.ptr);
    const auto e = text.find('e');
    ShortestDigits out;
    for (char c : text.substr(0, e)) {
        if (c != '.') {
            out.digits += c;
        }
    }
    out.exponent = std::stoi(text.substr(e + 1));
    return out;
}

} // namespace

QString formatReal(double value)
{
    if (std::isnan(value)) {
        return QStringLiteral("NaN");
    }
    if (std::isinf(value)) {
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    }

    // Taken from the sign bit so that -0.0 shows as "-0.0".
    const QString sign = std::signbit(value) ? QStringLiteral("-") : QString();
    const double magnitude = std::fabs(value);
    if (magnitude == 0.0) {
        return sign + QStringLiteral("0.0");
    }

    const ShortestDigits shortest = shortestDigits(magnitude);
    const std::string &digits = shortest.digits;
    const int exponent = shortest.exponent;
    std::string text;

    if (magnitude >= 1e21 || magnitude < 1e-6) {
        text = digits.substr(0, 1);
        if (digits.size() > 1) {
            text += '.' + digits.substr(1);
        }
        text += 'e';
        text += exponent >= 0 ? '+' : '-';
        text += std::to_string(std::abs(exponent));
    } else if (exponent >= 0) {
        // Example: 1500 has digits "15" and exponent 3, which gives four integer digits, so zeros
        // are added: "1500.0"; 12.5 gives "12.5".
        const std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= integerDigits) {
            text = digits + std::string(integerDigits - digits.size(), '0') + ".0";
        } else {
            text = digits.substr(0, integerDigits) + '.' + digits.substr(integerDigits);
        }
    } else {
        // Example: 0.001 has digits "1" and exponent -3, so two zeros follow the point: "0.001".
        text = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    return sign + QString::fromStdString(text);
}

std::optional<qint64> parseInteger(QStringView text)
{
    bool negative = false;
    if (!text.isEmpty() && (text.front() == QLatin1Char('-') || text.front() == QLatin1Char('+'))) {
        negative = text.front() == QLatin1Char('-');
        text = text.mid(1);
    }
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // Accumulated as a negative number, which reaches the lowest 64-bit value as well.
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    qint64 value = 0;
    bool saturated = false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return std::nullopt;
        }
        const int digit = c.unicode() - u'0';
        // True when value * 10 - digit would go below the lowest value; later characters are still
        // checked, so a non-digit after the overflow still gives none.
        if (value < (lowest + digit) / 10) {
            saturated = true;
        } else if (!saturated) {
            value = value * 10 - digit;
        }
    }
    if (saturated) {
        return negative ? lowest : std::numeric_limits<qint64>::max();
    }
    if (!negative) {
        // A magnitude of exactly 2^63 reaches the lowest value; its negation does not fit, so the
        // highest value is returned.
        return value == lowest ? std::numeric_limits<qint64>::max() : -value;
    }
    return value;
}

std::optional<double> readRealText(const QString &text)
{
    // Requires at least one digit and only the point as separator; the pattern runs before the
    // C-locale conversion, so grouping and other forms never reach it.
    static const QRegularExpression real(
        QStringLiteral("\\A[+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?\\z"));
    if (!real.match(text).hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    // Overflowing text such as "1e999" yields none here.
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}
