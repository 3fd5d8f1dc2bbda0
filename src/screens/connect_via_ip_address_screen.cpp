#include "screens/connect_via_ip_address_screen.h"

#include "l10n/app_localizations.h"

Connect_Via_IP_Address_Screen::Connect_Via_IP_Address_Screen(QWidget *parent)
    : TitledPage(trEn(QStringLiteral("IP İLE İSTASYON YÖNETİMİ"), QStringLiteral("STATION MANAGEMENT WITH IP")), parent)
{
    setObjectName(QStringLiteral("connectViaIpAddressScreen"));
}
