#include "screens/device_users_settings_screen.h"

#include "l10n/app_localizations.h"

DeviceUsersSettingsScreen::DeviceUsersSettingsScreen(QWidget *parent)
    : TitledPage(trEn(QStringLiteral("Kullanıcı ayarları"), QStringLiteral("User Settings")), parent)
{
    setObjectName(QStringLiteral("deviceUsersSettingsScreen"));
}
