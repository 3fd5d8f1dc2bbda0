#include "screens/ravnet_settings_screen.h"

#include "l10n/app_localizations.h"

RavnetSettingsScreen::RavnetSettingsScreen(QWidget *parent)
    : TitledPage(trEn(QStringLiteral("Ravnet Ayarları"), QStringLiteral("Ravnet Settings")), parent)
{
    setObjectName(QStringLiteral("ravnetSettingsScreen"));
}
