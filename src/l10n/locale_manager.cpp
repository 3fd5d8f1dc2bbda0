#include "l10n/locale_manager.h"

#include <QSettings>

namespace {
QString selectedLanguageKey()
{
    return QStringLiteral("selected_language");
}
}

void LocaleManager::saveLocale(const QString &languageCode)
{
    QSettings settings;
    settings.setValue(selectedLanguageKey(), languageCode);
}

std::optional<QString> LocaleManager::getSavedLocale()
{
    const QSettings settings;
    const QString code = settings.value(selectedLanguageKey()).toString();
    if (code.isEmpty()) {
        return std::nullopt;
    }
    return code;
}
