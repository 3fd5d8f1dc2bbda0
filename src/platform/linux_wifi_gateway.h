#pragma once

#include "platform/wifi_gateway.h"

// Linux: the default route of the kernel's route table with the lowest metric among those that
// leave through a wireless interface (one that has a "wireless" or "phy80211" entry in its folder).
class LinuxWifiGateway : public WifiGateway
{
public:
    // Where the kernel describes its routes and interfaces; tests give files of their own.
    explicit LinuxWifiGateway(QString routeTable = QStringLiteral("/proc/net/route"),
        QString interfaceFolder = QStringLiteral("/sys/class/net"));

    Result<std::optional<QString>> gatewayAddress() override;

private:
    bool isWireless(const QString &interfaceName) const;

    QString m_routeTable;
    QString m_interfaceFolder;
};
