#include "api/http/http_exchange.h"

#include "api/http/failure_texts.h"
#include "api/http/one_shot_body.h"
#include "api/http/proxy_route.h"
#include "api/http/socket_send_queue.h"

#include <QSslSocket>
#include <QTcpSocket>

#include <array>

namespace {

// The application and its version, as every request names them.
QByteArray userAgent()
{
    return QByteArrayLiteral("Stelvane/" STELVANE_VERSION);
}

// How often what the peer has taken is looked at while the system holds bytes it has not
// acknowledged: nothing tells when the peer acknowledges them.
constexpr std::chrono::milliseconds takenWatchInterval { 50 };

// What the connection may hold of the reply before the reader has taken it in, and the most of the
// body given to the connection ahead of what it has sent.
constexpr qint64 socketBufferBytes = 64 * 1024;

// The text of a reply refused by one of the reader's bounds; none for a reply that is only broken.
std::optional<QString> refusalText(const HttpReplyReader &reader)
{
    switch (reader.failure()) {
    case HttpReplyReader::Failure::BodyTooLarge:
        // A streamed body has no cap of its own: only a length no body has is refused, as broken.
        if (reader.isStreamed()) {
            break;
        }
        return replyTooLargeText(reader.maximumBodyBytes());
    case HttpReplyReader::Failure::HeadTooLarge:
        return replyHeadTooLargeText();
    case HttpReplyReader::Failure::ChunkLineTooLong:
        return replyChunkLineTooLongText();
    case HttpReplyReader::Failure::OutOfMemory:
        return replyOutOfMemoryText();
    case HttpReplyReader::Failure::UnreadCoding:
        return connectionErrorText(replyCodingNotReadText(reader.contentCoding(), false));
    case HttpReplyReader::Failure::BrokenCoding:
        return connectionErrorText(replyCodingNotReadText(reader.contentCoding(), true));
    case HttpReplyReader::Failure::None:
    case HttpReplyReader::Failure::Malformed:
        break;
    }
    return std::nullopt;
}

// The bound of an exchange's waits when it is given none: as long as the limit of its own part.
std::chrono::milliseconds defaultWaitLimit(const HttpExchange::Settings &settings)
{
    if (settings.timeLimit.count() >= 0) {
        return settings.timeLimit;
    }
    if (settings.answerTimeLimit.count() > 0) {
        return settings.answerTimeLimit;
    }
    if (settings.sendSilenceLimit.count() > 0) {
        return settings.sendSilenceLimit;
    }
    return std::chrono::milliseconds(-1);
}

} // namespace

QByteArray HttpExchange::requestTarget(const QUrl &url)
{
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty()) {
        target = "/";
    }
    if (url.hasQuery()) {
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    }
    return target;
}

std::optional<QByteArray> HttpExchange::requestHead(
    const QByteArray &method, const QUrl &url, const QList<std::pair<QByteArray, QByteArray>> &headers)
{
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':')) {
        host = '[' + host + ']';
    }
    const bool encrypted = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    if (url.port() != -1 && url.port() != (encrypted ? 443 : 80)) {
        host += ':' + QByteArray::number(url.port());
    }
    QList<std::pair<QByteArray, QByteArray>> lines { { "Host", host }, { "Connection", "close" },
        { "User-Agent", userAgent() } };
    lines += headers;
    QByteArray head = method + ' ' + requestTarget(url) + " HTTP/1.1\r\n";
    for (const auto &[name, value] : lines) {
        if (value.contains('\r') || value.contains('\n') || value.contains('\0')) {
            return std::nullopt;
        }
        head += name + ": " + value + "\r\n";
    }
    return head + "\r\n";
}

HttpExchange::HttpExchange(Settings settings, QObject *parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_reader(
          m_settings.streamHeldBytes > 0 ? HttpReplyReader::streamed() : HttpReplyReader(m_settings.maximumBodyBytes))
{
    m_bodyLength = m_settings.body ? m_settings.body->length() : 0;
    m_waitLeft = m_settings.waitLimit.value_or(defaultWaitLimit(m_settings));
    m_waitLimit.setSingleShot(true);
    connect(&m_waitLimit, &QTimer::timeout, this, &HttpExchange::waitLimitReached);
    m_timeLimit.setSingleShot(true);
    m_silence.setSingleShot(true);
    m_answerLimit.setSingleShot(true);
    m_takenWatch.setInterval(takenWatchInterval);
    connect(&m_timeLimit, &QTimer::timeout, this, [this] {
        m_timedOut = true;
        abort();
    });
    connect(&m_silence, &QTimer::timeout, this, &HttpExchange::abort);
    connect(&m_answerLimit, &QTimer::timeout, this, &HttpExchange::abort);
    connect(&m_takenWatch, &QTimer::timeout, this, &HttpExchange::followTaken);
}

HttpExchange::~HttpExchange()
{
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        delete m_socket;
    }
}

void HttpExchange::start()
{
    if (m_settings.limitedPerHost) {
        m_turn = HostConnectionLimiter::instance().request(
            HostConnectionLimiter::hostKey(m_settings.url), this, [this] { goOut(); });
        if (!m_turn->isGranted()) {
            beginWait();
            return;
        }
    }
    goOut();
}

std::chrono::milliseconds HttpExchange::waitedTime() const
{
    return std::chrono::milliseconds(m_waitedMilliseconds + currentWaitMilliseconds());
}

std::chrono::milliseconds HttpExchange::waitLeft() const
{
    if (m_waitLeft.count() < 0) {
        return m_waitLeft;
    }
    return std::max(std::chrono::milliseconds(0), m_waitLeft - std::chrono::milliseconds(currentWaitMilliseconds()));
}

qint64 HttpExchange::currentWaitMilliseconds() const
{
    if (!m_waiting) {
        return 0;
    }
    if (m_waitingForRoom) {
        return (ReplyBudget::roomWaitClock() - m_roomClockStart).count();
    }
    return m_turnClock.elapsed();
}

void HttpExchange::beginWait()
{
    m_waiting = true;
    if (m_waitingForRoom) {
        m_roomClockStart = ReplyBudget::roomWaitClock();
    } else {
        m_turnClock.start();
    }
    if (m_waitLeft.count() >= 0) {
        m_waitLimit.start(m_waitLeft);
    }
}

void HttpExchange::endWait()
{
    if (!m_waiting) {
        return;
    }
    const qint64 waited = currentWaitMilliseconds();
    m_waiting = false;
    m_waitedMilliseconds += waited;
    if (m_waitLeft.count() >= 0) {
        m_waitLeft = std::max(std::chrono::milliseconds(0), m_waitLeft - std::chrono::milliseconds(waited));
    }
    m_waitLimit.stop();
}

void HttpExchange::waitLimitReached()
{
    // While replies that have arrived held the room, the wait did not count: it goes on for what
    // is left.
    const qint64 left = m_waitLeft.count() - currentWaitMilliseconds();
    if (m_waiting && left > 0) {
        m_waitLimit.start(std::chrono::milliseconds(left));
        return;
    }
    m_timedOut = true;
    abort();
}

std::chrono::milliseconds HttpExchange::activeTime() const
{
    if (m_activeMilliseconds >= 0) {
        return std::chrono::milliseconds(m_activeMilliseconds);
    }
    return std::chrono::milliseconds(m_outClock.isValid() ? m_outClock.elapsed() : 0);
}

void HttpExchange::goOut()
{
    // A turn granted while it was being asked for is told once more from the event loop.
    if (m_finished || m_wentOut) {
        return;
    }
    m_wentOut = true;
    endWait();
    m_outClock.start();
    const bool encrypted = m_settings.url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    const ProxyRoute route = ProxyRoute::forUrl(m_settings.url);
    if ((encrypted && !QSslSocket::supportsSsl()) || route.kind() == ProxyRoute::Kind::Unusable) {
        finish(false);
        return;
    }
    QTcpSocket *socket = encrypted ? new QSslSocket(this) : new QTcpSocket(this);
    // The connection goes where the route says and nowhere else: left to itself, a socket would
    // ask an HTTP proxy for a tunnel that proxies refuse to any port but 443, and read the proxy's
    // answer without any bound.
    const bool toProxy = route.kind() == ProxyRoute::Kind::Forward || route.isHttpTunnel();
    socket->setProxy(toProxy ? QNetworkProxy(QNetworkProxy::NoProxy) : route.proxy());
    m_socket = socket;
    m_forwarded = route.kind() == ProxyRoute::Kind::Forward;
    m_proxyCredentialsGiven = route.hasCredentials();
    socket->setReadBufferSize(isStreamed() ? streamedSocketBufferBytes() : socketBufferBytes);
    if (route.isHttpTunnel()) {
        m_tunnelReader = HttpReplyReader::headOnly();
        m_tunnelHead = route.tunnelHead(m_settings.url, userAgent());
        connect(socket, &QTcpSocket::connected, this, &HttpExchange::askForTunnel);
    }
    if (auto *secure = qobject_cast<QSslSocket *>(socket)) {
        // Verified in the standard way; an error of the peer's certificate ends the exchange, and
        // the message names it.
        connect(secure, &QSslSocket::encrypted, this, &HttpExchange::connected);
        connect(secure, &QSslSocket::sslErrors, this,
            [this](const QList<QSslError> &errors) { m_certificateErrors = errors; });
    } else if (!route.isHttpTunnel()) {
        connect(socket, &QTcpSocket::connected, this, &HttpExchange::connected);
    }
    connect(socket, &QTcpSocket::bytesWritten, this, &HttpExchange::bytesWritten);
    connect(socket, &QTcpSocket::readyRead, this, &HttpExchange::readAvailable);
    connect(socket, &QTcpSocket::disconnected, this, &HttpExchange::connectionEnded);
    connect(socket, &QTcpSocket::errorOccurred, this, &HttpExchange::socketFailed);

    if (m_settings.timeLimit.count() >= 0) {
        m_timeLimit.start(m_settings.timeLimit);
    }
    if (m_settings.sendSilenceLimit.count() > 0) {
        // Until the body has gone, the connection's making counts as its way out.
        m_silence.start(m_settings.sendSilenceLimit);
    }
    const QString host = m_settings.url.host();
    if (route.kind() == ProxyRoute::Kind::Forward) {
        m_settings.head = route.forwardedHead(m_settings.head, m_settings.url);
        socket->connectToHost(route.proxy().hostName(), route.proxy().port());
    } else if (route.isHttpTunnel()) {
        // In the clear to the proxy; TLS, when the request is https, starts inside the tunnel.
        socket->connectToHost(route.proxy().hostName(), route.proxy().port());
    } else if (auto *secure = qobject_cast<QSslSocket *>(socket)) {
        secure->connectToHostEncrypted(host, quint16(m_settings.url.port(443)));
    } else {
        socket->connectToHost(host, quint16(m_settings.url.port(80)));
    }
}

void HttpExchange::abort()
{
    finish(false);
}

void HttpExchange::askForTunnel()
{
    if (m_finished) {
        return;
    }
    m_socket->write(m_tunnelHead);
}

void HttpExchange::readTunnelAnswer()
{
    // The head alone is read: a proxy says nothing after it until the peer does, so bytes after it
    // are not of the tunnel's peer and end the exchange.
    std::array<char, 4096> block;
    bool bytesAfterHead = false;
    while (!m_tunnelReader->isFinished() && m_socket && m_socket->bytesAvailable() > 0) {
        const qint64 read = m_socket->read(block.data(), qint64(block.size()));
        if (read <= 0) {
            break;
        }
        bytesAfterHead = m_tunnelReader->read(QByteArrayView(block.data(), read)) < read;
    }
    if (m_tunnelReader->failure() == HttpReplyReader::Failure::HeadTooLarge) {
        m_refusal = connectionErrorText(proxyAnswerTooLargeText());
        finish(false);
        return;
    }
    if (!m_tunnelReader->isFinished()) {
        if (m_peerEnded) {
            finish(false);
        }
        return;
    }
    if (!m_tunnelReader->isComplete()) {
        finish(false);
        return;
    }
    const int status = m_tunnelReader->status();
    if (status < 200 || status > 299) {
        m_refusal = connectionErrorText(
            status == 407 ? proxyCredentialsText(m_proxyCredentialsGiven) : proxyRefusedTunnelText(status));
        finish(false);
        return;
    }
    if (bytesAfterHead || (m_socket && m_socket->bytesAvailable() > 0)) {
        finish(false);
        return;
    }
    m_tunnelReader.reset();
    if (auto *secure = qobject_cast<QSslSocket *>(m_socket.data())) {
        secure->setPeerVerifyName(m_settings.url.host());
        secure->startClientEncryption();
        return;
    }
    connected();
}

void HttpExchange::connected()
{
    if (m_finished) {
        return;
    }
    m_connected = true;
    if (m_bodyLength > 0) {
        SocketSendQueue::prepare(m_socket);
    }
    m_socket->write(m_settings.head);
    sendMore();
}

void HttpExchange::sendMore()
{
    std::array<char, socketBufferBytes> block;
    while (!m_finished && m_bodyHanded < m_bodyLength && m_socket->bytesToWrite() < socketBufferBytes) {
        const qint64 wanted = std::min<qint64>(qint64(block.size()), m_bodyLength - m_bodyHanded);
        const qint64 read = m_settings.body->read(block.data(), wanted);
        if (read <= 0) {
            // The body cannot give what its length promised (a file that shrank): the logger must
            // not get a body that is short or padded, so the connection is dropped.
            finish(false);
            return;
        }
        m_bodyHanded += read;
        m_socket->write(block.data(), read);
    }
}

void HttpExchange::bytesWritten(qint64 bytes)
{
    // Until the channel to the peer is open (a proxy's tunnel asked for, TLS inside it), what was
    // written is not the request's, and nothing of the request may follow it.
    if (m_finished || !m_connected) {
        return;
    }
    m_written += bytes;
    if (!m_bodyGone) {
        sendMore();
    }
    followTaken();
}

void HttpExchange::followTaken()
{
    if (m_finished || m_bodyGone || !m_socket) {
        return;
    }
    if (m_bodyLength == 0 && m_settings.answerTimeLimit.count() <= 0) {
        // Nothing waits for the head to be taken.
        m_bodyGone = true;
        return;
    }
    const qint64 unacknowledged = SocketSendQueue::unacknowledgedBytes(m_socket);
    const qint64 taken = std::clamp<qint64>(m_written - unacknowledged - m_settings.head.size(), 0, m_bodyLength);
    if (taken > m_bodyTaken) {
        m_bodyTaken = taken;
        if (m_settings.sendProgress && m_bodyLength > 0 && taken > m_progressShown) {
            m_progressShown = taken;
            // The caller may end the exchange from here.
            m_settings.sendProgress(taken, m_bodyLength);
            if (m_finished) {
                return;
            }
        }
        if (m_settings.sendSilenceLimit.count() > 0) {
            m_silence.start(m_settings.sendSilenceLimit);
        }
    }
    const bool allWritten = m_written >= m_settings.head.size() + m_bodyLength;
    if (allWritten && unacknowledged == 0) {
        m_bodyGone = true;
        m_takenWatch.stop();
        m_silence.stop();
        if (m_settings.answerTimeLimit.count() > 0) {
            m_answerLimit.start(m_settings.answerTimeLimit);
        }
        return;
    }
    if (unacknowledged > 0 && !m_takenWatch.isActive()) {
        m_takenWatch.start();
    }
}

void HttpExchange::readAvailable()
{
    if (m_tunnelReader) {
        if (!m_finished) {
            readTunnelAnswer();
        }
        return;
    }
    std::array<char, socketBufferBytes> block;
    while (!m_finished && !m_waitingForRoom) {
        // What waited for room goes first, then what the connection holds.
        QByteArray shared = std::exchange(m_waitingBytes, QByteArray());
        QByteArrayView bytes = shared;
        if (bytes.isEmpty()) {
            if (!m_socket || m_socket->bytesAvailable() <= 0) {
                break;
            }
            if (isStreamed()) {
                // The body never takes more bytes than were read: what the caller has not taken
                // plus what is read now stays within the reader's part of what a streamed reply
                // may hold. A stream is read in large pieces, each kept by the reader as it is:
                // every read of the connection and every copy of its bytes costs time.
                const qint64 wanted = std::min({ m_socket->bytesAvailable(), streamedSocketBufferBytes(),
                    m_settings.streamHeldBytes - streamedSocketBufferBytes() - m_reader.heldBodyBytes()
                        - m_streamHanded });
                if (wanted <= 0) {
                    return;
                }
                shared = m_socket->read(wanted);
                bytes = shared;
            } else {
                const qint64 read = m_socket->read(block.data(), qint64(block.size()));
                bytes = QByteArrayView(block.data(), std::max<qint64>(0, read));
            }
            if (bytes.isEmpty()) {
                break;
            }
            m_received += bytes.size();
        }
        const bool headBefore = m_reader.headArrived();
        const qint64 heldBefore = m_reader.heldBodyBytes();
        const qsizetype taken = isStreamed() ? m_reader.readShared(shared) : m_reader.read(bytes);
        if (m_forwarded && !headBefore && m_reader.headArrived() && m_reader.status() == 407) {
            // The proxy's answer, not the peer's: the request went no further.
            m_refusal = connectionErrorText(proxyCredentialsText(m_proxyCredentialsGiven));
            finish(false);
            return;
        }
        if (taken < bytes.size() && m_reader.isWaitingForRoom()) {
            waitForRoom(bytes.sliced(taken), shared);
        }
        if (isStreamed() && m_reader.headArrived() && !headBefore) {
            // Only the wait for the head is limited: the body then flows for as long as it takes.
            m_timeLimit.stop();
            m_timeLeft = std::chrono::milliseconds(-1);
        }
        if (isStreamed() && (m_reader.headArrived() != headBefore || m_reader.heldBodyBytes() > heldBefore)) {
            Q_EMIT readProgressed();
        }
        if (m_reader.isFinished()) {
            finish(false);
        }
    }
    if (m_peerEnded && !m_finished && !m_waitingForRoom) {
        m_reader.endOfInput();
        finish(true);
    }
}

void HttpExchange::waitForRoom(QByteArrayView rest, const QByteArray &bytes)
{
    // Bytes the reader kept as they were are not copied again.
    m_waitingBytes = rest.size() == bytes.size() ? bytes : rest.toByteArray();
    m_waitingForRoom = true;
    m_timeLeft = m_timeLimit.isActive() ? m_timeLimit.remainingTimeAsDuration() : std::chrono::milliseconds(-1);
    m_silenceRan = m_silence.isActive();
    // The wait is ours, not the peer's: the answer's time stands still too.
    m_answerLeft
        = m_answerLimit.isActive() ? m_answerLimit.remainingTimeAsDuration() : std::chrono::milliseconds(-1);
    m_timeLimit.stop();
    m_silence.stop();
    m_answerLimit.stop();
    beginWait();
    m_reader.waitForRoom(this, [this] { roomGiven(); });
}

void HttpExchange::roomGiven()
{
    if (!m_waitingForRoom || m_finished) {
        return;
    }
    endWait();
    m_waitingForRoom = false;
    if (m_timeLeft.count() >= 0) {
        m_timeLimit.start(m_timeLeft);
    }
    if (m_silenceRan) {
        m_silence.start();
    }
    if (m_answerLeft.count() >= 0) {
        m_answerLimit.start(m_answerLeft);
    }
    readAvailable();
}

QByteArray HttpExchange::handOnStreamedBody()
{
    QByteArray bytes = m_reader.takeBody();
    m_streamHanded += bytes.size();
    return bytes;
}

void HttpExchange::streamedBodyTaken(qint64 bytes)
{
    m_streamHanded = std::max<qint64>(0, m_streamHanded - bytes);
    if (!m_finished) {
        readAvailable();
    }
}

void HttpExchange::connectionEnded()
{
    if (m_finished) {
        return;
    }
    // What the connection still holds is read first; a streamed body held back waits for its
    // caller, and the reply ends once it has been read.
    m_peerEnded = true;
    readAvailable();
}

void HttpExchange::socketFailed()
{
    if (m_finished) {
        return;
    }
    if (m_socket->error() == QAbstractSocket::RemoteHostClosedError) {
        // A body that runs to the connection's end ends here.
        connectionEnded();
        return;
    }
    finish(m_connected);
}

void HttpExchange::finish(bool connectionEnded)
{
    if (m_finished) {
        return;
    }
    if (m_reader.isComplete()) {
        // The answer came with the peer's acknowledgement of what it took: the progress shows it
        // before the connection goes.
        followTaken();
        if (m_finished) {
            return;
        }
    }
    m_finished = true;
    endWait();
    m_timeLimit.stop();
    m_silence.stop();
    m_answerLimit.stop();
    m_takenWatch.stop();
    if (m_outClock.isValid()) {
        m_activeMilliseconds = m_outClock.elapsed();
    }
    // The connection is dropped below: the host's next request may go.
    m_turn.reset();
    m_endedBeforeAnswer = connectionEnded && m_connected && m_received == 0;
    m_waitingForRoom = false;
    m_waitingBytes = QByteArray();
    if (!m_refusal && !m_certificateErrors.isEmpty() && !m_reader.isComplete()) {
        m_refusal = connectionErrorText(certificateProblemsText(m_certificateErrors, m_settings.url.host()));
    }
    if (m_reader.isComplete() && !m_refusal) {
        m_reply.received = true;
        m_reply.status = m_reader.status();
        m_reply.contentType = m_reader.contentType();
        m_reply.waitLeft = waitLeft();
        if (!isStreamed()) {
            // The body holds its part of the budget until it has been read (ReplyBudget).
            m_reply.lease = std::make_shared<ReplyBudget::Lease>(m_reader.takeLease());
            m_reply.lease->setArrived();
            m_reply.body = m_reader.takeBody();
            m_reply.lease->giveBack(m_reply.lease->held() - m_reply.body.size());
        }
    } else {
        m_reply.refusal = m_refusal ? m_refusal : refusalText(m_reader);
        m_reader.abandon();
    }
    if (m_socket) {
        // One request per connection: whatever else the peer sends is not read.
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket.clear();
    }
    m_settings.body.reset();
    QMetaObject::invokeMethod(this, &HttpExchange::finished, Qt::QueuedConnection);
}
