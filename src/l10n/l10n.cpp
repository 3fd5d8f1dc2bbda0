#include "l10n/l10n.h"

const QStringList &L10n::all()
{
    static const QStringList languages{QStringLiteral("tr"), QStringLiteral("en")};
    return languages;
}

QString L10n::resolve(const QStringList &preferredLanguages)
{
    for (const QString &preferred : preferredLanguages) {
        // Only the language counts, the country is ignored: "en-GB" and "tr_TR" are accepted.
        const QString language = preferred.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
        if (all().contains(language)) {
            return language;
        }
    }
    return all().constFirst();
}
