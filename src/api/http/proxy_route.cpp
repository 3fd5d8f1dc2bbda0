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
    if (!m_proxy.user().isEmpty()) {
        const QByteArray credentials = (m_proxy.user() + QLatin1Char(':') + m_proxy.password()).toUtf8().toBase64();
        forwarded.insert(forwarded.indexOf("\r\n") + 2, "Proxy-Authorization: Basic " + credentials + "\r\n");
    }
    return forwarded;
}
