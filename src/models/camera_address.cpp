#include "models/camera_address.h"

#include "l10n/app_localizations.h"

namespace {

constexpr int highestPort = 65535;

bool isDigits(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

// The port only when it is digits alone, 1 to 65535: "80@other" or " 80" would otherwise end up in
// another part of the address or be read differently by the player.
std::optional<int> portOf(const QString &text)
{
    if (!isDigits(text) || text.size() > 5) {
        return std::nullopt;
    }
    const int port = text.toInt();
    if (port < 1 || port > highestPort) {
        return std::nullopt;
    }
    return port;
}

// The host of the logger's address as the user typed it. A port typed with it is the logger's own
// interface's and does not apply to its cameras, which have ports of their own; "user@host",
// "host/path" and anything else that is not a plain host are refused, not split into parts.
std::optional<QString> hostOf(const QString &deviceAddress)
{
    const QUrl typed(QStringLiteral("http://") + deviceAddress, QUrl::StrictMode);
    if (!typed.isValid() || typed.host().isEmpty() || !typed.userInfo().isEmpty() || !typed.path().isEmpty()
        || typed.hasQuery() || typed.hasFragment()) {
        return std::nullopt;
    }
    return typed.host();
}

Result<QUrl> address(
    const QString &scheme, const QString &deviceAddress, const QString &port, const QString &pathAndQuery)
{
    const std::optional<int> portNumber = portOf(port);
    if (!portNumber || !pathAndQuery.startsWith(QLatin1Char('/')) || pathAndQuery.contains(QLatin1Char('#'))) {
        return failure(CameraAddress::invalidText());
    }
    const std::optional<QString> host = hostOf(deviceAddress);
    if (!host) {
        return failure(CameraAddress::invalidText());
    }
    QUrl url;
    url.setScheme(scheme);
    url.setHost(*host, QUrl::StrictMode);
    if (url.host().isEmpty()) {
        return failure(CameraAddress::invalidText());
    }
    url.setPort(*portNumber);
    const qsizetype question = pathAndQuery.indexOf(QLatin1Char('?'));
    url.setPath(pathAndQuery.left(question), QUrl::TolerantMode);
    if (question >= 0) {
        url.setQuery(pathAndQuery.mid(question + 1), QUrl::TolerantMode);
    }
    if (!url.isValid()) {
        return failure(CameraAddress::invalidText());
    }
    return url;
}

} // namespace

namespace CameraAddress {

Result<QUrl> rtsp(const QString &deviceAddress, const Camera &camera)
{
    Result<QUrl> url = address(QStringLiteral("rtsp"), deviceAddress, camera.rtspPort, camera.rtspUrl);
    if (!url) {
        return url;
    }
    // Encoded first, so "@", ":" and "/" in a user name or password stay inside the user part.
    url->setUserName(QString::fromLatin1(QUrl::toPercentEncoding(camera.username)), QUrl::StrictMode);
    url->setPassword(QString::fromLatin1(QUrl::toPercentEncoding(camera.password)), QUrl::StrictMode);
    return url;
}

Result<QUrl> mjpeg(const QString &deviceAddress, const Camera &camera)
{
    return address(QStringLiteral("http"), deviceAddress, camera.mjpegPort, camera.mjpegUrl);
}

Result<QUrl> snapshot(const QString &deviceAddress, const Camera &camera)
{
    return address(QStringLiteral("http"), deviceAddress, camera.mjpegPort, camera.snapshotUrl);
}

QString invalidText()
{
    return trEn(QStringLiteral("Kamera adresi geçersiz"), QStringLiteral("The camera address is invalid"));
}

} // namespace CameraAddress
