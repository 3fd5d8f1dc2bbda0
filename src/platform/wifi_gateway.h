#pragma once

#include "common/result.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// The gateway address of the computer's connected wireless interface: when the computer has joined
// a logger's access point, that is the logger's address.
class WifiGateway
{
public:
    virtual ~WifiGateway();

    // The gateway as an IPv4 address text ("192.168.4.1"); none when no wireless interface has one;
    // a failure text when the platform could not be asked.
    virtual Result<std::optional<QString>> gatewayAddress() = 0;

protected:
    WifiGateway() = default;

private:
    // An implementation is used through this interface only: a copy would be sliced.
    Q_DISABLE_COPY_MOVE(WifiGateway)
};
