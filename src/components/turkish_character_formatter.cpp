/*
 * Maps Turkish letters, and a few vowels with a circumflex or diaeresis, to plain ASCII one
 * character at a time: asciiFor converts a single letter, formatEditUpdate runs it over a copy of
 * the whole text, and validate and fixup write that result back into the edited string.
 */
#include "components/turkish_character_formatter.h"

namespace {
QChar asciiFor(QChar letter)
{
    switch (letter.unicode()) {
    case u'ı':
        return u'i';
    case u'İ':
        return u'I';
    case u'ç':
        return u'c';
    case u'Ç':
        return u'C';
    case u'ş':
        return u's';
    case u'Ş':
        return u'S';
    case u'ğ':
        return u'g';
    case u'Ğ':
        return u'G';
    case u'ü':
        return u'u';
    case u'Ü':
        return u'U';
    case u'ö':
        return u'o';
    case u'Ö':
        return u'O';
    case u'â':
        return u'a';
    case u'Â':
        return u'A';
    case u'î':
        return u'i';
    case u'Î':
        return u'I';
    case u'û':
        return u'u';
    case u'Û':
        return u'U';
    case u'ë':
        return u'e';
    case u'Ë':
        return u'E';
    // Every other character, ASCII or not, comes back as it was, so "Işık 12" becomes "Isik 12".
    default:
        return letter;
    }
}
} // namespace

QString TurkishCharacterFormatter::formatEditUpdate(const QString &newValue)
{
    QString formatted = newValue;
    for (QChar &letter : formatted) {
        letter = asciiFor(letter);
    }
    return formatted;
}

QValidator::State TurkishCharacterFormatter::validate(QString &input, int &position) const
{
    Q_UNUSED(position) // one letter for one letter: the cursor stays put
    input = formatEditUpdate(input);
    // After the rewrite nothing is rejected, so every input is reported Acceptable.
    return Acceptable;
}

void TurkishCharacterFormatter::fixup(QString &input) const
{
    input = formatEditUpdate(input);
}
