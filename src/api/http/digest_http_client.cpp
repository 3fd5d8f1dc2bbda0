/*
 * Opens streamed GETs to a camera with digest authentication. Each attempt builds a request head,
 * starts a tracked exchange and waits for its head. On a first 401 it answers the challenge with
 * the stored credentials and tries once more within the same deadline. The client keeps weak
 * references to its exchanges, so that closing it can end every one still held, while the
 * resulting reply owns its exchange.
 */
#include "api/http/digest_http_client.h"

#include "api/http/digest_authorization.h"
#include "api/http/streamed_exchange.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>

namespace {

QByteArray clientNonce()
{
    // Sixteen random bytes, sent as 32 hex characters.
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return bytes.toHex();
}

bool isUsable(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

// Why an exchange ended before its head had arrived.
StreamOpening failedOpening(const StreamedExchange &watched)
{
    if (watched.wasClosed()) {
        return { nullptr, StreamFailure::Closed, {} };
    }
    // Checked in this order, so a closed client reports Closed even when its exchange also timed
    // out.
    if (watched.timedOut()) {
        return { nullptr, StreamFailure::TimedOut, {} };
    }
    if (const std::optional<QString> &refusal = watched.refusal()) {
        return { nullptr, StreamFailure::Refused, *refusal };
    }
    return { nullptr, StreamFailure::Connection, {} };
}

} // namespace

DigestHttpClient::DigestHttpClient(QString username, QString password, QObject *parent)
    : QObject(parent)
    , m_username(std::move(username))
    , m_password(std::move(password))
{ }

DigestHttpClient::~DigestHttpClient()
{
    close();
}

QCoro::Task<StreamOpening> DigestHttpClient::get(QUrl url, std::chrono::milliseconds headLimit)
{
    return open(this, std::move(url), headLimit);
}

void DigestHttpClient::close()
{
    // The list is taken out before closing, so the loop runs over a fixed copy and the client
    // tracks nothing afterwards.
    const QList<std::weak_ptr<StreamedExchange>> exchanges = std::exchange(m_exchanges, {});
    for (const std::weak_ptr<StreamedExchange> &exchange : exchanges) {
        if (const std::shared_ptr<StreamedExchange> open = exchange.lock()) {
            open->close();
        }
    }
}

std::shared_ptr<StreamedExchange> DigestHttpClient::start(
    const QUrl &url, const QByteArray &head, std::chrono::milliseconds timeLimit)
{
    HttpExchange::Settings settings;
    settings.url = url;
    settings.head = head;
    settings.timeLimit = timeLimit;
    settings.streamHeldBytes = StreamedReply::readBufferBytes;
    std::shared_ptr<StreamedExchange> exchange = StreamedExchange::make(std::move(settings));
    // Expired entries are pruned on each start so the list does not grow with ended exchanges;
    // weak pointers keep the client from holding an exchange alive.
    m_exchanges.removeIf([](const std::weak_ptr<StreamedExchange> &tracked) { return tracked.expired(); });
    m_exchanges.append(exchange);
    return exchange;
}

// Holds only what it needs of the client, so that closing or deleting the client while it waits is
// safe.
QCoro::Task<StreamOpening> DigestHttpClient::open(
    QPointer<DigestHttpClient> client, QUrl url, std::chrono::milliseconds headLimit)
{
    if (!isUsable(url)) {
        co_return StreamOpening { nullptr, StreamFailure::Connection, {} };
    }
    // The limit covers the challenge and its answer together.
    const QDeadlineTimer deadline(headLimit);
    QByteArray authorization;
    while (true) {
        // Checked again on each round, since the client may be gone after any wait.
        if (client.isNull()) {
            co_return StreamOpening { nullptr, StreamFailure::Closed, {} };
        }
        // A camera's pictures are compressed already, and a streamed body is never decoded.
        QList<std::pair<QByteArray, QByteArray>> headers { { "Accept-Encoding", "identity" } };
        if (!authorization.isEmpty()) {
            headers.append({ "Authorization", authorization });
        }
        const std::optional<QByteArray> head = HttpExchange::requestHead("GET", url, headers);
        if (!head) {
            co_return StreamOpening { nullptr, StreamFailure::Connection, {} };
        }
        // The answer gets only what is left of the deadline: with a 5000 ms limit and a challenge
        // that took 1200 ms, the second exchange gets about 3800 ms.
        const std::shared_ptr<StreamedExchange> watched
            = client->start(url, *head, std::chrono::milliseconds(deadline.remainingTime()));
        while (!watched->headArrived() && !watched->isFinished()) {
            co_await watched->nextChange();
        }
        // A close takes precedence even over a head that did arrive.
        if (watched->wasClosed() || !watched->headArrived()) {
            co_return failedOpening(*watched);
        }
        // Only the first 401 is answered; a 401 to the answer comes back as a reply with that
        // status.
        if (watched->status() == 401 && authorization.isEmpty()) {
            if (client.isNull()) {
                co_return StreamOpening { nullptr, StreamFailure::Closed, {} };
            }
            authorization = digestAuthorization(watched->challenges(), "GET", HttpExchange::requestTarget(url),
                client->m_username, client->m_password, clientNonce());
            if (authorization.isEmpty()) {
                co_return StreamOpening { nullptr, StreamFailure::Unanswerable, {} };
            }
            // The challenge's own reply is dropped with its exchange.
            continue;
        }
        // Any other status, errors included, becomes a reply for the caller to read.
        co_return StreamOpening { std::make_unique<StreamedReply>(watched), StreamFailure::Connection, {} };
    }
}
