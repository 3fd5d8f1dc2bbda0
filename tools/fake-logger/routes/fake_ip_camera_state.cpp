/*
 * Implements the fake IP camera's digest authentication and its MJPEG stream. refusal parses the
 * Authorization header and lets a request through only when its nonce was issued here and its uri,
 * username, realm, qop and response match a digest recomputed from the stored credentials.
 * Otherwise it counts and returns a 401 with a challenge, and any nonce it creates is remembered
 * for later answers. stream builds one multipart part per frame and passes the parts to
 * FakeResponse::stream with the frame interval and the endless flag.
 */
#include "routes/fake_ip_camera_state.h"

#include "routes/fake_images.h"

#include <QCryptographicHash>
#include <QHash>
#include <QUuid>

namespace {

QByteArray streamBoundary()
{
    return QByteArrayLiteral("fakecameraframe");
}

// The parameters of a digest Authorization header: `Digest a="b", c=d`.
QHash<QByteArray, QByteArray> digestParameters(const QByteArray &authorization)
{
    QHash<QByteArray, QByteArray> parameters;
    // Without the "Digest " prefix the map stays empty, so the request is always refused.
    if (!authorization.startsWith("Digest ")) {
        return parameters;
    }
    // 7 is the length of "Digest ".
    qsizetype position = 7;
    while (position < authorization.size()) {
        while (position < authorization.size()
            && (authorization.at(position) == ' ' || authorization.at(position) == ',')) {
            ++position;
        }
        const qsizetype equals = authorization.indexOf('=', position);
        if (equals < 0) {
            break;
        }
        // Keys are trimmed and lower-cased. Example: `Digest username="admin", nc=00000001` gives
        // username=admin and nc=00000001.
        const QByteArray key = authorization.mid(position, equals - position).trimmed().toLower();
        qsizetype end = 0;
        // A quoted value runs to the next quote mark. An unquoted value runs to the next comma or
        // the end.
        if (authorization.mid(equals + 1, 1) == "\"") {
            end = authorization.indexOf('"', equals + 2);
            if (end < 0) {
                // An unclosed quote ends the parse and keeps the parameters read so far.
                break;
            }
            parameters.insert(key, authorization.mid(equals + 2, end - equals - 2));
            ++end;
        } else {
            end = authorization.indexOf(',', equals);
            end = end < 0 ? authorization.size() : end;
            parameters.insert(key, authorization.mid(equals + 1, end - equals - 1).trimmed());
        }
        position = end;
    }
    return parameters;
}

} // namespace

FakeIpCameraState::FakeIpCameraState()
    : snapshot(FakeImages::photo(1))
    , frames { FakeImages::photo(1), FakeImages::photo(2) }
{ }

QByteArray FakeIpCameraState::digest(const QByteArray &text) const
{
    // Any algorithm other than "SHA-256" falls back to MD5. The result is lower-case hex.
    const auto method = algorithm == "SHA-256" ? QCryptographicHash::Sha256 : QCryptographicHash::Md5;
    return QCryptographicHash::hash(text, method).toHex();
}

std::optional<FakeResponse> FakeIpCameraState::refusal(const FakeRequest &request)
{
    const QHash<QByteArray, QByteArray> answer = digestParameters(request.header("Authorization"));
    // Only nonces from default challenges sent earlier are accepted. While a custom `challenge` is
    // set, no new nonce is issued.
    if (!answer.isEmpty() && m_nonces.contains(answer.value("nonce")) && answer.value("uri") == request.target
        && answer.value("username") == username.toUtf8() && answer.value("realm") == realm
        && answer.value("qop") == "auth") {
        // HA1 is H(user:realm:password) and HA2 is H(method:uri). The expected response is
        // H(HA1:nonce:nc:cnonce:auth:HA2).
        const QByteArray ha1 = digest(username.toUtf8() + ':' + realm + ':' + password.toUtf8());
        const QByteArray ha2 = digest(request.method + ':' + request.target);
        const QByteArray expected = digest(ha1 + ':' + answer.value("nonce") + ':' + answer.value("nc") + ':'
            + answer.value("cnonce") + ":auth:" + ha2);
        if (answer.value("response") == expected) {
            return std::nullopt;
        }
    }

    ++challengesSent;
    QByteArray header = challenge;
    if (header.isEmpty()) {
        // Id128 gives the UUID as 32 hex digits with no braces or dashes.
        const QByteArray nonce = QUuid::createUuid().toByteArray(QUuid::Id128);
        m_nonces.append(nonce);
        header = "Digest realm=\"" + realm + "\", qop=\"auth\", nonce=\"" + nonce
            + "\", opaque=\"0a1b\", algorithm=" + algorithm;
        if (foldedChallenge) {
            // Puts a CRLF and a tab before the nonce parameter.
            header.replace(", nonce=", ",\r\n\tnonce=");
        }
    }
    FakeResponse response = FakeResponse::raw(401, "text/html", "<html><body>401 Unauthorized</body></html>");
    response.headers.append({ QByteArrayLiteral("WWW-Authenticate"), header });
    return response;
}

FakeResponse FakeIpCameraState::stream() const
{
    QList<QByteArray> parts;
    for (qsizetype index = 0; index < frames.size(); ++index) {
        const QByteArray &frame = frames.at(index);
        // An entry in announcedLengths overrides that frame's real size.
        const qint64 announced = announcedLengths.value(int(index), frame.size());
        const QByteArray length
            = announceLength ? "Content-Length: " + QByteArray::number(announced) + "\r\n" : QByteArray();
        parts.append("--" + streamBoundary() + "\r\nContent-Type: image/jpeg\r\n" + length + "\r\n" + frame + "\r\n");
    }
    FakeResponse response = FakeResponse::stream(
        200, "multipart/x-mixed-replace; boundary=" + streamBoundary(), parts, frameInterval, endlessStream);
    // The response gets the shared counter, so a test can read the bytes streamed from outside the
    // response.
    response.sentChunkBytes = streamedBytes;
    return response;
}
