#pragma once

#include <QByteArray>
#include <QNetworkProxy>
#include <QUrl>

// How a request to a logger or a camera reaches its peer, by the system's proxy settings or the
// application's proxy, as the platform's own HTTP client went: directly; through a tunnel that the
// connection opens (CONNECT through an HTTP proxy for https, SOCKS5); or to an HTTP proxy that
// forwards a plain http request named by its absolute address. Loopback addresses and the hosts
// that no_proxy names go directly.
class ProxyRoute
{
public:
    enum class Kind {
        // Through the connection's own proxy (none for a direct connection).
        Tunnel,
        // To an HTTP proxy, which forwards the request.
        Forward,
        // None of the proxies the settings name can carry the request.
        Unusable,
    };

    static ProxyRoute forUrl(const QUrl &url);

    Kind kind() const { return m_kind; }
    // The proxy the connection goes through, or to.
    const QNetworkProxy &proxy() const { return m_proxy; }

    // A request's head as an HTTP proxy forwards it: its target in absolute form, and the proxy's
    // credentials, when its setting carries them, in a Proxy-Authorization line.
    QByteArray forwardedHead(const QByteArray &head, const QUrl &url) const;

private:
    ProxyRoute(Kind kind, QNetworkProxy proxy);

    Kind m_kind;
    QNetworkProxy m_proxy;
};
