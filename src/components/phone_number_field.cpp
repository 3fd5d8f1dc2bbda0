/*
 * A phone number input made of a country button showing a flag and dial code, a line edit for the
 * digits and a hidden error label. The chosen country sets the dial code and the allowed digit
 * count, and completeNumber joins "+", the dial code and the digits. Both a digit edit and a
 * country change re-judge validity and emit numberChanged. The error label can appear only after
 * the user has edited the digits. The country button opens a picker whose choice comes back
 * through setCountry, and colours follow the ColorNotifire's changed signal.
 */
#include "components/phone_number_field.h"

#include "components/country_picker_dialog.h"
#include "components/plain_label.h"
#include "components/style_sheet.h"
#include "components/text_input_filter.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int fieldHeight = 48;
constexpr QRgb errorRed = 0xFFD32F2F;

// An ISO code with no entry falls back to the "TR" entry.
PhoneCountry countryOf(const QString &isoCode)
{
    if (const auto country = PhoneCountryList::find(isoCode)) {
        return *country;
    }
    return *PhoneCountryList::find(QStringLiteral("TR"));
}

} // namespace

PhoneNumberField::PhoneNumberField(const QString &isoCode, QWidget *parent)
    : QWidget(parent)
    , m_country(countryOf(isoCode))
    , m_countryButton(new QPushButton)
    , m_digits(new QLineEdit)
    , m_error(plainLabel(QStringLiteral("Geçersiz Numara")))
{
    setObjectName(QStringLiteral("phoneNumberField"));
    const QString label = trEn(QStringLiteral("Telefon Numarası"), QStringLiteral("Phone Number"));
    // The field takes the focus for its digits, and is named as they are.
    setAccessibleName(label);
    QLabel *title = plainLabel(label);
    title->setObjectName(QStringLiteral("phoneLabel"));
    // The label's buddy is the digits field, so the label's shortcut focuses it.
    title->setBuddy(m_digits);

    m_countryButton->setObjectName(QStringLiteral("countryButton"));
    m_countryButton->setCursor(Qt::PointingHandCursor);
    m_countryButton->setFixedHeight(fieldHeight);
    m_digits->setObjectName(QStringLiteral("phoneDigitsField"));
    m_digits->setAccessibleName(label);
    m_digits->setPlaceholderText(label);
    m_digits->setFixedHeight(fieldHeight);
    // An input method hint that asks on-screen keyboards for dialling characters; the text itself
    // is filtered on the next line.
    m_digits->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    TextInputFilter::install(m_digits, { TextInputFilter::digitsOnly() });
    setFocusProxy(m_digits);
    m_error->setObjectName(QStringLiteral("phoneError"));
    // Hidden until showValidity finds an edited number invalid.
    m_error->hide();

    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(m_countryButton);
    // With stretch 1, the digits take the row's spare width while the button keeps its size.
    row->addWidget(m_digits, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(title);
    layout->addLayout(row);
    layout->addWidget(m_error);

    connect(m_countryButton, &QPushButton::clicked, this, &PhoneNumberField::pickCountry);
    // Only the user (typing, paste, assistive technology) changes the digits; a country with fewer
    // digits cuts them, which is a change the user should see judged too.
    connect(m_digits, &QLineEdit::textChanged, this, [this] {
        // m_edited is never reset once set. It is what lets a later country change show the error.
        m_edited = true;
        showValidity();
        Q_EMIT numberChanged(completeNumber());
    });
    // The style sheet is rebuilt in full on every colour change.
    connect(&AppContext::instance()->colorNotifire(), &ColorNotifire::changed, this, &PhoneNumberField::applyTheme);
    // Called here to fill in the button text and the maximum length. Its numberChanged goes out
    // before any outside receiver can be connected, and since m_edited is still false the error
    // stays hidden.
    setCountry(m_country);
    applyTheme();
}

void PhoneNumberField::setCountry(const PhoneCountry &country)
{
    m_country = country;
    const QString code = QStringLiteral("+") + country.dialCode;
    m_countryButton->setText(PhoneCountryList::flag(country.isoCode) + QLatin1Char(' ') + code);
    m_countryButton->setAccessibleName(country.name + QLatin1Char(' ') + code);
    m_countryButton->setToolTip(country.name);
    // Digits beyond the new country's longest number are cut.
    m_digits->setMaxLength(country.maxLength);
    // Validity is judged again against the new country's limits. For example, 8 digits become
    // invalid when the new minimum is 10, though the error shows only after an edit.
    showValidity();
    Q_EMIT numberChanged(completeNumber());
}

QString PhoneNumberField::digits() const
{
    return m_digits->text();
}

QString PhoneNumberField::completeNumber() const
{
    // For example, dial code 49 and digits 301234 give +49301234.
    return QStringLiteral("+") + m_country.dialCode + digits();
}

bool PhoneNumberField::isValid() const
{
    const qsizetype count = digits().size();
    // The count > 0 test rejects an empty field even when the minimum length is 0.
    return count > 0 && count >= m_country.minLength && count <= m_country.maxLength;
}

void PhoneNumberField::pickCountry()
{
    showCountryPicker(
        this, AppContext::instance()->colorNotifire(), [self = QPointer(this)](const PhoneCountry &country) {
            if (self) {
                self->setCountry(country);
            }
        });
}

void PhoneNumberField::showValidity()
{
    // An untouched field never shows the error, however invalid it is.
    m_error->setVisible(m_edited && !isValid());
}

void PhoneNumberField::applyTheme()
{
    const ColorNotifire &colors = AppContext::instance()->colorNotifire();
    const QString ink = StyleSheet::color(colors.textcolore());
    const QString outline = StyleSheet::color(QColor::fromRgba(AppColors::fieldFrame));
    // %1 is the text colour, %2 the outline, %3 the error colour and %4 the focus ring. A focused
    // control gets a 2-pixel border with 1 pixel less padding, so its text does not shift.
    setStyleSheet(QStringLiteral("QLabel { color: %1; }"
                                 "QLabel#phoneError { color: %3; }"
                                 "QPushButton, QLineEdit { color: %1; background: transparent; border: 1px solid %2;"
                                 " border-radius: 8px; padding: 0px 10px; }"
                                 "QPushButton:focus, QLineEdit:focus { border: 2px solid %4; padding: 0px 9px; }")
                      .arg(ink, outline, QColor::fromRgba(errorRed).name(), StyleSheet::color(colors.focusRing())));
    // The placeholder's colour is set through the palette's PlaceholderText role.
    QPalette palette = m_digits->palette();
    palette.setColor(QPalette::PlaceholderText, colors.secondaryText());
    m_digits->setPalette(palette);
}
