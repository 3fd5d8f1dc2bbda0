#include "api/http/proxy_route.h"

#include <QNetworkProxyFactory>

ProxyRoute::ProxyRoute(Kind kind, QNetworkProxy proxy)
    : m_kind(kind)
    , m_proxy(std::move(proxy))
{ }

ProxyRoute ProxyRoute::forUrl(const QUrl &url)
{
    const bool encrypted = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    // The first proxy that can carry the request, as the platform's client chose: for plain http,
    // an HTTP proxy that forwards requests; otherwise one that tunnels (no proxy at all among them).
    const QList<QNetworkProxy> proxies = QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(url));
    for (const QNetworkProxy &proxy : proxies) {
        const bool httpProxy
            = proxy.type() == QNetworkProxy::HttpProxy || proxy.type() == QNetworkProxy::HttpCachingProxy;
        if (!encrypted && httpProxy && proxy.capabilities().testFlag(QNetworkProxy::CachingCapability)) {
            return ProxyRoute(Kind::Forward, proxy);
        }
        if (proxy.type() == QNetworkProxy::DefaultProxy) {
            // The settings' own answer, never one to be asked again by the connection.
            return ProxyRoute(Kind::Tunnel, QNetworkProxy(QNetworkProxy::NoProxy));
        }
        if (proxy.capabilities().testFlag(QNetworkProxy::TunnelingCapability)) {
            return ProxyRoute(Kind::Tunnel, proxy);
        }
    }
    return ProxyRoute(Kind::Unusable, QNetworkProxy(QNetworkProxy::NoProxy));
}

QByteArray ProxyRoute::forwardedHead(const QByteArray &head, const QUrl &url) const
{
    // The request line is "METHOD /target HTTP/1.1": the target gains the scheme and the authority.
    QByteArray forwarded = head;
    const qsizetype targetStart = forwarded.indexOf(' ') + 1;
    forwarded.insert(
        targetStart, url.toEncoded(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment));
    forwarded.insert(forwarded.indexOf("\r\n") + 2, authorizationLine());
    return forwarded;
}

bool ProxyRoute::isHttpTunnel() const
{
    return m_kind == Kind::Tunnel && m_proxy.type() == QNetworkProxy::HttpProxy;
}

QByteArray ProxyRoute::tunnelHead(const QUrl &url, const QByteArray &userAgent) const
{
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':')) {
        host = '[' + host + ']';
    }
    const bool encrypted = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    const QByteArray authority = host + ':' + QByteArray::number(url.port(encrypted ? 443 : 80));
    return "CONNECT " + authority + " HTTP/1.1\r\nHost: " + authority + "\r\nUser-Agent: " + userAgent + "\r\n"
        + authorizationLine() + "\r\n";
}

QByteArray ProxyRoute::authorizationLine() const
{
    if (m_proxy.user().isEmpty()) {
        return {};
    }
    const QByteArray credentials = (m_proxy.user() + QLatin1Char(':') + m_proxy.password()).toUtf8().toBase64();
    return "Proxy-Authorization: Basic " + credentials + "\r\n";
}
