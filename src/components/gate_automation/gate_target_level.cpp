/*
 * Turns the text typed as a target level into centimetres. parse reads the text with the C locale,
 * so the decimal separator is always a point whatever the interface language. evaluate refuses
 * text that is not a number. It converts a percentage into a point between the bounds, and
 * otherwise checks centimetres against the bounds. Each refusal carries a title and a message for
 * the error popup.
 */
#include "components/gate_automation/gate_target_level.h"

#include "extension/number_text.h"
#include "l10n/app_localizations.h"

#include <QLocale>

#include <cmath>
#include <optional>

namespace {

QString defaultTitle()
{
    return QStringLiteral("Hata");
}

// The field lets through digits with at most one point: "12", "12.", ".5". A number too large for a
// double counts as infinitely large, so it is refused by the range rather than as no number.
std::optional<double> parse(const QString &text)
{
    bool ok = false;
    // The C locale accepts only "." as the decimal separator, which matches what the field's
    // validator lets through.
    const double value = QLocale::c().toDouble(text, &ok);
    if (ok || std::isinf(value)) {
        return value;
    }
    return std::nullopt;
}

} // namespace

std::expected<double, GateTargetLevel::Refusal> GateTargetLevel::evaluate(
    const QString &text, Mode mode, double lower, double upper)
{
    const std::optional<double> value = parse(text);
    // An empty field, or one holding only ".", ends here as no number.
    if (!value) {
        return std::unexpected(Refusal { defaultTitle(),
            mode == Mode::Percent ? trEn(
                QStringLiteral("Lütfen yüzde değeri giriniz."), QStringLiteral("Please enter a percentage value."))
                                  : trEn(QStringLiteral("Lütfen cm cinsinden bir rakam giriniz."),
                                      QStringLiteral("Please enter a number in cm.")) });
    }
    if (mode == Mode::Percent) {
        if (*value < 0.0 || *value > 100.0) {
            return std::unexpected(Refusal { defaultTitle(),
                trEn(QStringLiteral("Yüzde değeri 0 ile 100 arasında olmalıdır."),
                    QStringLiteral("The percentage value should be between 0 and 100.")) });
        }
        // The whole-part cut applies to the distance above lower, not to the sum. For example,
        // 0..10 at 33 % gives 0 + trunc(3.3) = 3.
        return lower + std::trunc((upper - lower) * *value / 100.0);
    }
    // Both bounds are allowed. An infinitely large value from parse is refused here.
    if (*value < lower || *value > upper) {
        return std::unexpected(Refusal { trEn(QStringLiteral("Hata"), QStringLiteral("Error")),
            trEn(QStringLiteral("Seviye arasında olmalıdır"), QStringLiteral("The level must be between"))
                + QStringLiteral(" : (") + formatReal(lower) + QStringLiteral("-") + formatReal(upper)
                + QStringLiteral(")cm") });
    }
    return *value;
}
