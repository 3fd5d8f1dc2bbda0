#pragma once

#include <QList>
#include <QString>

#include <optional>

// A country of the phone-number field: its ISO 3166 code, its Turkish name (shown so in both
// languages), its international dialling code and the shortest and longest national number, in digits.
struct PhoneCountry
{
    QString isoCode;
    QString name;
    QString dialCode;
    int minLength = 0;
    int maxLength = 0;
};

namespace PhoneCountryList {

// Every country that has a dialling code, in the Turkish alphabetical order of their names.
const QList<PhoneCountry> &countries();

// The country of that ISO code ("TR"), or none.
std::optional<PhoneCountry> find(const QString &isoCode);

// The country's flag: the pair of regional-indicator letters that fonts draw as a flag.
QString flag(const QString &isoCode);

} // namespace PhoneCountryList
