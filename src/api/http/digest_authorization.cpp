/*
 * Answers an HTTP digest challenge. The WWW-Authenticate value is split into challenges with their
 * parameters, and each digest challenge is checked for a known hash, an acceptable qop and a
 * nonce. The first that passes is answered by hashing the credentials, method and request target
 * into the response, then quoting the parameters back into a header.
 */
#include "api/http/digest_authorization.h"

#include <QCryptographicHash>
#include <QHash>
#include <QList>

#include <optional>

namespace {

// The scheme and parameter names are lower-cased and parameter values are kept as sent; a repeated
// name keeps its last value.
struct Challenge
{
    QByteArray scheme;
    QHash<QByteArray, QByteArray> parameters;
};

bool isSpace(char c)
{
    return c == ' ' || c == '\t';
}

bool isTokenEnd(char c)
{
    // The characters that end a scheme or parameter name.
    return isSpace(c) || c == ',' || c == '=';
}

// The challenges of a WWW-Authenticate value: `Digest realm="a", nonce="b", Basic realm="a"`. A
// name followed by "=" is a parameter of the challenge before it; any other name starts a new
// challenge.
QList<Challenge> parseChallenges(const QByteArray &value)
{
    QList<Challenge> challenges;
    qsizetype i = 0;
    const qsizetype size = value.size();
    while (i < size) {
        while (i < size && (isSpace(value.at(i)) || value.at(i) == ',')) {
            ++i;
        }
        const qsizetype start = i;
        while (i < size && !isTokenEnd(value.at(i))) {
            ++i;
        }
        const QByteArray name = value.mid(start, i - start);
        qsizetype next = i;
        while (next < size && isSpace(value.at(next))) {
            ++next;
        }
        // A name followed by "==" is the tail of a base64 token, not a parameter. In `Negotiate
        // abc==` the text abc becomes a challenge of its own, which is never answered, and each
        // "=" is then skipped as a stray.
        const bool isParameter = next < size && value.at(next) == '=' && value.mid(next, 2) != "==";
        if (name.isEmpty()) {
            // A stray "=" or the end of the value.
            i = next + 1;
            continue;
        }
        if (!isParameter) {
            challenges.append(Challenge { name.toLower(), {} });
            continue;
        }
        i = next + 1;
        while (i < size && isSpace(value.at(i))) {
            ++i;
        }
        QByteArray parameter;
        if (i < size && value.at(i) == '"') {
            // A backslash makes the next character literal, so `"a\"b"` gives a"b; an unclosed
            // quote runs to the end of the value.
            for (++i; i < size && value.at(i) != '"'; ++i) {
                if (value.at(i) == '\\' && i + 1 < size) {
                    ++i;
                }
                parameter += value.at(i);
            }
            ++i;
        } else {
            const qsizetype valueStart = i;
            while (i < size && value.at(i) != ',' && !isSpace(value.at(i))) {
                ++i;
            }
            parameter = value.mid(valueStart, i - valueStart);
        }
        // A parameter before any scheme has nothing to belong to and is dropped.
        if (!challenges.isEmpty()) {
            challenges.last().parameters.insert(name.toLower(), parameter);
        }
    }
    return challenges;
}

std::optional<QCryptographicHash::Algorithm> hashOf(const QByteArray &algorithm)
{
    const QByteArray name = algorithm.toUpper();
    // No algorithm parameter means MD5.
    if (name.isEmpty() || name == "MD5" || name == "MD5-SESS") {
        return QCryptographicHash::Md5;
    }
    if (name == "SHA-256" || name == "SHA-256-SESS") {
        return QCryptographicHash::Sha256;
    }
    return std::nullopt;
}

// "auth", or empty for a challenge without "qop"; none when "auth" is not offered.
std::optional<QByteArray> qopOf(const Challenge &challenge)
{
    if (!challenge.parameters.contains("qop")) {
        return QByteArray();
    }
    // For qop="auth,auth-int" this gives auth; for "auth-int" alone it gives none, and the
    // challenge is skipped.
    for (const QByteArray &option : challenge.parameters.value("qop").split(',')) {
        if (option.trimmed().toLower() == "auth") {
            return QByteArrayLiteral("auth");
        }
    }
    return std::nullopt;
}

QByteArray quoted(const QByteArray &text)
{
    QByteArray escaped = text;
    // Backslashes are doubled before quotes are escaped, so the backslash added before a quote is
    // not doubled.
    escaped.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + escaped + '"';
}

} // namespace

QByteArray digestAuthorization(const QByteArray &wwwAuthenticate, const QByteArray &method,
    const QByteArray &requestTarget, const QString &username, const QString &password, const QByteArray &clientNonce)
{
    for (const Challenge &challenge : parseChallenges(wwwAuthenticate)) {
        const QByteArray algorithm = challenge.parameters.value("algorithm");
        const std::optional<QCryptographicHash::Algorithm> hash = hashOf(algorithm);
        const std::optional<QByteArray> qop = qopOf(challenge);
        const QByteArray nonce = challenge.parameters.value("nonce");
        // An unusable challenge is skipped rather than failed, so a later usable one in the same
        // value is still answered.
        if (challenge.scheme != "digest" || !hash || !qop || nonce.isEmpty()) {
            continue;
        }
        const auto digest = [&](const QByteArray &text) { return QCryptographicHash::hash(text, *hash).toHex(); };
        const QByteArray realm = challenge.parameters.value("realm");
        const QByteArray user = username.toUtf8();
        // The nonce count is fixed at 1 for every header built here.
        const QByteArray count = QByteArrayLiteral("00000001");

        QByteArray ha1 = digest(user + ':' + realm + ':' + password.toUtf8());
        // The -sess forms hash HA1 again with both nonces.
        if (algorithm.toUpper().endsWith("-SESS")) {
            ha1 = digest(ha1 + ':' + nonce + ':' + clientNonce);
        }
        const QByteArray ha2 = digest(method + ':' + requestTarget);
        // Without qop the response is hash(HA1:nonce:HA2); with it, the count, cnonce and qop go
        // between the nonce and HA2.
        const QByteArray response = qop->isEmpty()
            ? digest(ha1 + ':' + nonce + ':' + ha2)
            : digest(ha1 + ':' + nonce + ':' + count + ':' + clientNonce + ':' + *qop + ':' + ha2);

        QByteArray header = "Digest username=" + quoted(user) + ", realm=" + quoted(realm) + ", nonce=" + quoted(nonce)
            + ", uri=" + quoted(requestTarget) + ", response=" + quoted(response);
        if (!algorithm.isEmpty()) {
            // The algorithm is echoed as the server spelled it.
            header += ", algorithm=" + algorithm;
        }
        if (!qop->isEmpty()) {
            header += ", qop=" + *qop + ", nc=" + count + ", cnonce=" + quoted(clientNonce);
        }
        if (challenge.parameters.contains("opaque")) {
            header += ", opaque=" + quoted(challenge.parameters.value("opaque"));
        }
        return header;
    }
    return {};
}
