#pragma once

#include <QString>

#include <optional>

// The language the user picked, remembered in the preferences under "selected_language".
namespace LocaleManager {

void saveLocale(const QString &languageCode);

// The stored language code, or nothing when the user has never picked one.
std::optional<QString> getSavedLocale();

} // namespace LocaleManager
