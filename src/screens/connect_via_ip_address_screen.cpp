/*
 * Builds the IP login screen: a titled page holding a login card with the ip, username and
 * password fields, which it fills with the values remembered from the last login.
 */
#include "screens/connect_via_ip_address_screen.h"

#include "components/device_login_card.h"
#include "l10n/app_localizations.h"

Connect_Via_IP_Address_Screen::Connect_Via_IP_Address_Screen(QWidget *parent)
    : TitledPage(trEn(QStringLiteral("IP İLE İSTASYON YÖNETİMİ"), QStringLiteral("STATION MANAGEMENT WITH IP")), parent)
    // The title of a failed login is English in both languages.
    , m_card(new DeviceLoginCard({ QStringLiteral("ip"), QStringLiteral("username"), QStringLiteral("password") },
          QStringLiteral("Failed to Login.")))
{
    setObjectName(QStringLiteral("connectViaIpAddressScreen"));
    addContent(m_card);
    m_card->fillRemembered();
}
