#include "screens/system_settings_screen.h"

#include "l10n/app_localizations.h"

SystemSettingsScreen::SystemSettingsScreen(QWidget *parent)
    : TitledPage(trEn(QStringLiteral("Sistem Ayarları"), QStringLiteral("System Settings")), parent)
{
    setObjectName(QStringLiteral("systemSettingsScreen"));
}
