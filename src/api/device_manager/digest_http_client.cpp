/*
 * Opens streamed HTTP GETs that may need digest authentication. DigestHttpClient owns a network
 * manager and the credentials; get() hands them to the free coroutine open(), which sends the
 * request, waits for the head within headLimit, and on a first 401 computes a digest Authorization
 * answer and sends once more. A head that arrives yields a StreamedReply holding the watch.
 * close() aborts every reply still under the manager, and the destructor calls it.
 */
#include "api/device_manager/digest_http_client.h"

#include "api/device_manager/digest_authorization.h"
#include "api/device_manager/reply_watch.h"
#include "common/my_http_overrides.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QTimer>

namespace {

// The path and query as Qt writes them on the request line, which the digest answer must repeat.
QByteArray requestTarget(const QUrl &url)
{
    QUrl target = url;
    QUrl::FormattingOptions format
        = QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment | QUrl::FullyEncoded;
    // An empty path is written as "/" so the digest's uri matches the request line; only a
    // non-empty path gets its segments normalised.
    if (target.path().isEmpty()) {
        target.setPath(QStringLiteral("/"));
    } else {
        format |= QUrl::NormalizePathSegments;
    }
    return target.toEncoded(format);
}

QByteArray clientNonce()
{
    // Sixteen random bytes from the system source, giving a 32-character hex client nonce.
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return bytes.toHex();
}

bool isUsable(const QUrl &url)
{
    // The scheme is lower-cased so "HTTP" passes; any other scheme, or a URL with no host, fails
    // as Connection before a request is made.
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

// The exchange itself holds only what it needs, so that closing the client while it waits is safe.
QCoro::Task<StreamOpening> open(QPointer<QNetworkAccessManager> manager, QString username, QString password, QUrl url,
    std::chrono::milliseconds headLimit)
{
    if (!isUsable(url)) {
        co_return StreamOpening { nullptr, StreamFailure::Connection };
    }
    // The one deadline covers the whole exchange, challenge and retry together, since it is
    // started once outside the loop.
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(headLimit);
    bool timedOut = false;
    QByteArray authorization;

    while (true) {
        // The manager is held by QPointer, so a client closed or destroyed between rounds shows up
        // here as Closed.
        if (manager.isNull()) {
            co_return StreamOpening { nullptr, StreamFailure::Closed };
        }
        QNetworkRequest request = plainNetworkRequest(url);
        if (!authorization.isEmpty()) {
            request.setRawHeader(QByteArrayLiteral("Authorization"), authorization);
        }
        QNetworkReply *sent = manager->get(request);
        sent->setReadBufferSize(StreamedReply::readBufferBytes);
        std::shared_ptr<ReplyWatch> watch = ReplyWatch::make(sent);
        const QMetaObject::Connection limit
            = QObject::connect(&deadline, &QTimer::timeout, watch.get(), [&timedOut, watched = watch.get()] {
                  timedOut = true;
                  watched->abort();
              });
        while (watch->reply() != nullptr && !watch->headArrived() && !watch->reply()->isFinished()) {
            co_await watch->nextChange();
        }
        QObject::disconnect(limit);

        // Checked before the reply's error, because the deadline's abort also leaves a cancelled
        // reply.
        if (timedOut) {
            co_return StreamOpening { nullptr, StreamFailure::TimedOut };
        }
        QNetworkReply *reply = watch->reply();
        if (reply == nullptr || reply->error() == QNetworkReply::OperationCanceledError) {
            co_return StreamOpening { nullptr, StreamFailure::Closed };
        }
        if (!watch->headArrived()) {
            co_return StreamOpening { nullptr, StreamFailure::Connection };
        }
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Only the first 401 is answered: once authorization is set, a second 401 falls through
        // and is returned as an opened stream carrying that status.
        if (status == 401 && authorization.isEmpty()) {
            authorization = digestAuthorization(
                reply->rawHeader("WWW-Authenticate"), "GET", requestTarget(url), username, password, clientNonce());
            // An empty answer means the challenge could not be answered, so no second request is
            // sent.
            if (authorization.isEmpty()) {
                co_return StreamOpening { nullptr, StreamFailure::Unanswerable };
            }
            // The challenge's own reply is dropped with its watch.
            continue;
        }
        co_return StreamOpening { std::make_unique<StreamedReply>(std::move(watch)) };
    }
}

} // namespace

DigestHttpClient::DigestHttpClient(QString username, QString password, QObject *parent)
    : QObject(parent)
    , m_manager(MyHttpOverrides::createHttpClient(this))
    , m_username(std::move(username))
    , m_password(std::move(password))
{ }

DigestHttpClient::~DigestHttpClient()
{
    close();
}

QCoro::Task<StreamOpening> DigestHttpClient::get(QUrl url, std::chrono::milliseconds headLimit)
{
    return open(m_manager, m_username, m_password, std::move(url), headLimit);
}

void DigestHttpClient::close()
{
    if (m_manager.isNull()) {
        return;
    }
    // Every reply the manager still parents is aborted, streamed ones included; an open() still
    // waiting for a head then returns Closed.
    const QList<QNetworkReply *> replies = m_manager->findChildren<QNetworkReply *>();
    for (QNetworkReply *reply : replies) {
        reply->abort();
    }
}
