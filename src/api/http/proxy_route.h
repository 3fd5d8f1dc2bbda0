#pragma once

#include <QByteArray>
#include <QNetworkProxy>
#include <QUrl>

// How a request to a logger or a camera reaches its peer, by the system's proxy settings or the
// application's proxy, as the platform's own HTTP client went: directly; through a tunnel (CONNECT
// through an HTTP proxy for https, which the exchange asks for and reads itself, within the bounds
// of a reply's head; SOCKS5, which the connection opens); or to an HTTP proxy that forwards a plain
// http request named by its absolute address. Loopback addresses and the hosts that no_proxy names
// go directly.
class ProxyRoute
{
public:
    enum class Kind {
        // Through the connection's own proxy (none for a direct connection), or through the
        // tunnel an HTTP proxy opens (isHttpTunnel()).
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

    // Whether the route is a tunnel through an HTTP proxy, asked for with CONNECT.
    bool isHttpTunnel() const;
    // Whether the proxy's setting carries a user name.
    bool hasCredentials() const { return !m_proxy.user().isEmpty(); }

    // A request's head as an HTTP proxy forwards it: its target in absolute form, and the proxy's
    // credentials, when its setting carries them, in a Proxy-Authorization line.
    QByteArray forwardedHead(const QByteArray &head, const QUrl &url) const;
    // The request for a tunnel to the host and port of `url`, with the proxy's credentials as above.
    QByteArray tunnelHead(const QUrl &url, const QByteArray &userAgent) const;

private:
    // "Proxy-Authorization: Basic ...\r\n" when the proxy's setting carries credentials.
    QByteArray authorizationLine() const;
    ProxyRoute(Kind kind, QNetworkProxy proxy);

    Kind m_kind;
    QNetworkProxy m_proxy;
};
