#include "platform/windows_wifi_gateway.h"

#ifdef Q_OS_WIN

#include <QHostAddress>

#include <vector>

// winsock2.h must come before windows.h, which iphlpapi.h includes.
#include <iphlpapi.h>
#include <winsock2.h>
#include <ws2tcpip.h>

Result<std::optional<QString>> WindowsWifiGateway::gatewayAddress()
{
    constexpr ULONG flags = GAA_FLAG_INCLUDE_GATEWAYS | GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST
        | GAA_FLAG_SKIP_DNS_SERVER | GAA_FLAG_SKIP_FRIENDLY_NAME;
    ULONG size = 16 * 1024;
    // Elements of the structure itself, so that the buffer is aligned for it.
    std::vector<IP_ADAPTER_ADDRESSES> buffer;
    ULONG status = ERROR_BUFFER_OVERFLOW;
    // The list may grow between the call that gives the size and the next one.
    for (int attempt = 0; attempt < 3 && status == ERROR_BUFFER_OVERFLOW; ++attempt) {
        buffer.resize(size / sizeof(IP_ADAPTER_ADDRESSES) + 1);
        size = static_cast<ULONG>(buffer.size() * sizeof(IP_ADAPTER_ADDRESSES));
        status = GetAdaptersAddresses(AF_INET, flags, nullptr, buffer.data(), &size);
    }
    if (status == ERROR_NO_DATA) {
        return std::optional<QString>();
    }
    if (status != NO_ERROR) {
        return failure(QStringLiteral("GetAdaptersAddresses: %1").arg(status));
    }
    for (const IP_ADAPTER_ADDRESSES *adapter = buffer.data(); adapter; adapter = adapter->Next) {
        if (adapter->IfType != IF_TYPE_IEEE80211 || adapter->OperStatus != IfOperStatusUp) {
            continue;
        }
        for (const IP_ADAPTER_GATEWAY_ADDRESS_LH *gateway = adapter->FirstGatewayAddress; gateway;
             gateway = gateway->Next) {
            const sockaddr *address = gateway->Address.lpSockaddr;
            if (address && address->sa_family == AF_INET) {
                return std::optional<QString>(QHostAddress(address).toString());
            }
        }
    }
    return std::optional<QString>();
}

#endif
