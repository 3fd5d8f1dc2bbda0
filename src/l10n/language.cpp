#include "l10n/language.h"

QList<Language> Language::languageList()
{
    return {
        {QStringLiteral("🇹🇷"), QStringLiteral("Türkçe"), QStringLiteral("tr")},
        {QStringLiteral("🇬🇧"), QStringLiteral("English"), QStringLiteral("en")},
    };
}
