#include "screens/station_settings_screen.h"

#include "l10n/app_localizations.h"

StationSettingsScreen::StationSettingsScreen(QWidget *parent)
    : TitledPage(trEn(QStringLiteral("İstasyon Ayarları"), QStringLiteral("Station Settings")), parent)
{
    setObjectName(QStringLiteral("stationSettingsScreen"));
}
