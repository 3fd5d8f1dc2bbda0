#pragma once

#include <QtGlobal>

#ifdef Q_OS_WIN

#include "platform/wifi_gateway.h"

// Windows: the first IPv4 gateway of a wireless adapter that is up, from the IP Helper API.
class WindowsWifiGateway : public WifiGateway
{
public:
    Result<std::optional<QString>> gatewayAddress() override;
};

#endif
