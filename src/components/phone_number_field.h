#pragma once

#include "constants/phone_country_list.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// A phone number as a country and its national digits: a button with the country's flag and
// dialling code ("countryButton") that opens the country list, and a field for the digits
// ("phoneDigitsField") that takes digits only, at most the country's longest national number.
// Once the user has typed, "Geçersiz Numara" ("phoneError") shows while the count of digits is
// outside the country's shortest and longest national number.
class PhoneNumberField : public QWidget
{
    Q_OBJECT

public:
    // The country starts as the one of that ISO code (Turkey when the code is unknown).
    explicit PhoneNumberField(const QString &isoCode = QStringLiteral("TR"), QWidget *parent = nullptr);

    const PhoneCountry &country() const { return m_country; }
    void setCountry(const PhoneCountry &country);
    QString digits() const;
    // "+", the dialling code of the current country and the digits, without blanks.
    QString completeNumber() const;
    // True while there are digits and their count fits the country.
    bool isValid() const;

Q_SIGNALS:
    // The complete number, after each change of the digits or the country.
    void numberChanged(const QString &completeNumber);

private:
    void pickCountry();
    void showValidity();
    void applyTheme();

    PhoneCountry m_country;
    QPushButton *m_countryButton;
    QLineEdit *m_digits;
    QLabel *m_error;
    bool m_edited = false;
};
