#pragma once

#include <QByteArray>
#include <QString>

// The Authorization header that answers the HTTP digest challenge (RFC 7616, and RFC 2617 without
// "qop") in a WWW-Authenticate value, which may list several challenges. The first digest challenge
// with an algorithm of MD5 or SHA-256 (or their "-sess" forms) and a "qop" of "auth" (or none) is
// answered; other schemes are never answered, so a password never travels in the clear. Empty when
// there is no such challenge. `requestTarget` is the path and query exactly as the request line
// carries them; `clientNonce` is the client's random "cnonce".
QByteArray digestAuthorization(const QByteArray &wwwAuthenticate, const QByteArray &method,
    const QByteArray &requestTarget, const QString &username, const QString &password, const QByteArray &clientNonce);
