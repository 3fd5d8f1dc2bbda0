#include "screens/wifi_connection/wifi_connection_screen.h"

#include "l10n/app_localizations.h"

WifiConnectionScreen::WifiConnectionScreen(QWidget *parent)
    : TitledPage(trEn(QStringLiteral("WiFi BAĞLANTISI"), QStringLiteral("WiFi CONNECTION")), parent)
{
    setObjectName(QStringLiteral("wifiConnectionScreen"));
}
