#include "fake_proxy.h"

#include <QHostAddress>
#include <QNetworkProxy>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QtEndian>

#include <algorithm>

namespace {

constexpr qsizetype maximumHeadBytes = 64 * 1024;

// Headers meant for the proxy alone, never forwarded.
bool isProxyHeader(const QByteArray &name)
{
    return name.compare("Proxy-Authorization", Qt::CaseInsensitive) == 0
        || name.compare("Proxy-Connection", Qt::CaseInsensitive) == 0;
}

// A big-endian number of two bytes at `at`; -1 past the end.
int number16(const QByteArray &bytes, qsizetype at)
{
    return at + 2 <= bytes.size() ? (uchar(bytes.at(at)) << 8) | uchar(bytes.at(at + 1)) : -1;
}

// The length of the TLS record at the start of `bytes`, its head included; -1 until its head has come.
qsizetype tlsRecordLength(const QByteArray &bytes)
{
    return bytes.size() >= 5 ? 5 + number16(bytes, 3) : -1;
}

// The host name a TLS greeting (a ClientHello in one record) names in its server_name extension;
// empty when it names none or is not a greeting.
QByteArray greetingServerName(const QByteArray &record)
{
    if (record.size() < 5 + 4 + 2 + 32 + 1 || record.at(0) != '\x16' || record.at(5) != '\x01') {
        return {};
    }
    // The record's head, the handshake's, the version and the random, then the session id, the
    // cipher suites and the compression methods, each after its length.
    qsizetype at = 5 + 4 + 2 + 32;
    at += 1 + uchar(record.at(at));
    at += 2 + std::max(0, number16(record, at));
    at += 1 + (at < record.size() ? uchar(record.at(at)) : 0);
    const qsizetype end = std::min<qsizetype>(record.size(), at + 2 + std::max(0, number16(record, at)));
    at += 2;
    while (at + 4 <= end) {
        const int type = number16(record, at);
        const int length = number16(record, at + 2);
        at += 4;
        if (type == 0) {
            // The list's length, the name's type (a host name) and the name after its length.
            return record.mid(at + 5, std::max(0, number16(record, at + 3)));
        }
        at += length;
    }
    return {};
}

} // namespace

// One client's connection and the connection onward, once it is known where it goes; a child of
// the client's socket, so it goes with it.
class FakeProxy::Connection : public QObject
{
public:
    explicit Connection(QTcpSocket *client)
        : QObject(client)
        , client(client)
    { }

    QTcpSocket *client;
    QTcpSocket *onward = nullptr;
    QByteArray unread;
    bool greeted = false;
    bool relaying = false;
    // A tunnel was asked for; its answer has not gone yet while not relaying.
    bool tunnelAsked = false;
    // Through a tunnel: the client's first bytes, until its TLS greeting has come whole.
    QByteArray greeting;
    bool greetingRead = false;
};

FakeProxy::FakeProxy(QObject *parent)
    : QObject(parent)
{
    // Whatever proxy the process is told to use, the proxy itself listens and connects directly.
    m_server.setProxy(QNetworkProxy::NoProxy);
    connect(&m_server, &QTcpServer::newConnection, this, &FakeProxy::accept);
}

FakeProxy::~FakeProxy()
{
    m_server.close();
    const QList<QTcpSocket *> sockets = m_server.findChildren<QTcpSocket *>(Qt::FindDirectChildrenOnly);
    for (QTcpSocket *socket : sockets) {
        socket->disconnect();
        socket->abort();
        delete socket;
    }
}

bool FakeProxy::start()
{
    return m_server.listen(QHostAddress::LocalHost);
}

void FakeProxy::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        auto *connection = new Connection(socket);
        connect(socket, &QTcpSocket::readyRead, connection, [this, connection] { readFrom(connection); });
        connect(socket, &QTcpSocket::disconnected, connection, [connection] {
            if (connection->onward) {
                connection->onward->disconnectFromHost();
            }
            connection->client->deleteLater();
        });
    }
}

void FakeProxy::readFrom(Connection *connection)
{
    const QByteArray bytes = connection->client->readAll();
    if (connection->relaying) {
        readGreeting(connection, bytes);
        connection->onward->write(bytes);
        return;
    }
    connection->unread += bytes;
    if (connection->tunnelAsked) {
        // Nothing may come before the tunnel is open; what does is forwarded once it is.
        m_bytesBeforeTunnels += bytes;
        return;
    }
    if (connection->onward) {
        // The way onward is still being made; what comes meanwhile goes once it is.
        return;
    }
    if (connection->unread.startsWith('\x05')) {
        readSocks(connection);
    } else {
        readHttp(connection);
    }
}

void FakeProxy::readGreeting(Connection *connection, const QByteArray &bytes)
{
    if (!connection->tunnelAsked || connection->greetingRead) {
        return;
    }
    connection->greeting += bytes;
    const qsizetype length = tlsRecordLength(connection->greeting);
    if (length >= 0 && connection->greeting.size() >= length) {
        connection->greetingRead = true;
        m_tunnelServerNames.append(greetingServerName(connection->greeting.left(length)));
        connection->greeting.clear();
    }
}

void FakeProxy::readHttp(Connection *connection)
{
    const qsizetype headEnd = connection->unread.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        if (connection->unread.size() > maximumHeadBytes) {
            refuse(connection, "HTTP/1.1 431 Request Header Fields Too Large");
        }
        return;
    }
    const QList<QByteArray> lines = connection->unread.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3) {
        refuse(connection, "HTTP/1.1 400 Bad Request");
        return;
    }
    FakeRequest request;
    request.method = requestLine.at(0);
    request.target = requestLine.at(1);
    QByteArray forwardedLines;
    for (qsizetype index = 1; index < lines.size(); ++index) {
        const QByteArray line = lines.at(index).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) {
            continue;
        }
        const QByteArray name = line.left(colon).trimmed();
        request.headers.append({ name, line.mid(colon + 1).trimmed() });
        if (!isProxyHeader(name)) {
            forwardedLines += line + "\r\n";
        }
    }
    m_requests.append(request);
    const QByteArray body = connection->unread.mid(headEnd + 4);
    connection->unread.clear();
    if (!m_requiredAuthorization.isEmpty() && request.header("Proxy-Authorization") != m_requiredAuthorization) {
        refuse(connection, "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"proxy\"");
        return;
    }

    if (request.method == "CONNECT") {
        if (!request.target.endsWith(":443")) {
            refuse(connection, "HTTP/1.1 403 Forbidden");
            return;
        }
        connection->tunnelAsked = true;
        m_bytesBeforeTunnels += body;
        connection->unread = body;
        QTimer::singleShot(m_connectAnswerDelay, connection, [this, connection] {
            if (m_connectAnswer == ConnectAnswer::EndlessHeaderLines) {
                answerWithoutEnd(connection);
                return;
            }
            QByteArray answer = "HTTP/1.1 200 Connection established\r\n\r\n";
            if (m_connectAnswer == ConnectAnswer::TunnelAfterStrayBytes) {
                answer += "Welcome to the proxy.\r\n";
            }
            relay(connection, m_tunnelTarget, {}, answer);
        });
        return;
    }
    const QUrl url = QUrl::fromEncoded(request.target, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("http") || url.host().isEmpty()) {
        refuse(connection, "HTTP/1.1 400 Bad Request");
        return;
    }
    QByteArray originForm = url.path(QUrl::FullyEncoded).toLatin1();
    if (originForm.isEmpty()) {
        originForm = "/";
    }
    if (url.hasQuery()) {
        originForm += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    }
    relay(connection, quint16(url.port(80)),
        request.method + ' ' + originForm + ' ' + requestLine.at(2) + "\r\n" + forwardedLines + "\r\n" + body, {});
}

void FakeProxy::readSocks(Connection *connection)
{
    QByteArray &unread = connection->unread;
    // The greeting: version, the number of methods, the methods. "No authentication" is chosen.
    if (!connection->greeted) {
        if (unread.size() < 2 || unread.size() < 2 + uchar(unread.at(1))) {
            return;
        }
        unread.remove(0, 2 + uchar(unread.at(1)));
        connection->greeted = true;
        connection->client->write(QByteArray("\x05\x00", 2));
    }
    // The request: version, command, reserved, the address's type, the address, the port.
    if (unread.size() < 5) {
        return;
    }
    const char addressType = unread.at(3);
    const qsizetype addressLength = addressType == '\x01' ? 4 : addressType == '\x03' ? 1 + uchar(unread.at(4)) : -1;
    if (addressLength < 0 || unread.at(1) != '\x01') {
        refuse(connection, {});
        return;
    }
    const qsizetype requestEnd = 4 + addressLength + 2;
    if (unread.size() < requestEnd) {
        return;
    }
    const QByteArray address = unread.mid(4, addressLength);
    const quint16 port = qFromBigEndian<quint16>(unread.constData() + requestEnd - 2);
    FakeRequest request;
    request.method = "SOCKS5";
    request.target = addressType == '\x01'
        ? QHostAddress(qFromBigEndian<quint32>(address.constData())).toString().toLatin1()
        : address.mid(1);
    request.target += ':' + QByteArray::number(port);
    m_requests.append(request);
    const QByteArray rest = unread.mid(requestEnd);
    unread.clear();
    relay(connection, port, rest, QByteArray("\x05\x00\x00\x01\x00\x00\x00\x00\x00\x00", 10));
}

void FakeProxy::relay(Connection *connection, quint16 port, QByteArray first, QByteArray answer)
{
    auto *onward = new QTcpSocket(connection);
    onward->setProxy(QNetworkProxy::NoProxy);
    connection->onward = onward;
    connect(onward, &QTcpSocket::connected, connection, [this, connection, first, answer] {
        connection->relaying = true;
        connection->client->write(answer);
        if (connection->tunnelAsked) {
            ++m_tunnelsOpened;
        }
        const QByteArray waiting = first + std::exchange(connection->unread, QByteArray());
        readGreeting(connection, waiting);
        connection->onward->write(waiting);
    });
    connect(onward, &QTcpSocket::readyRead, connection,
        [connection] { connection->client->write(connection->onward->readAll()); });
    connect(onward, &QTcpSocket::disconnected, connection, [connection] { connection->client->disconnectFromHost(); });
    const bool socks = answer.startsWith('\x05');
    connect(onward, &QTcpSocket::errorOccurred, connection, [this, connection, socks] {
        if (!connection->relaying) {
            refuse(connection, socks ? QByteArray() : QByteArrayLiteral("HTTP/1.1 502 Bad Gateway"));
        }
    });
    onward->connectToHost(QHostAddress::LocalHost, port);
}

void FakeProxy::refuse(Connection *connection, const QByteArray &statusLine)
{
    if (!statusLine.isEmpty()) {
        connection->client->write(statusLine + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    }
    connection->client->disconnectFromHost();
}

void FakeProxy::answerWithoutEnd(Connection *connection)
{
    QTcpSocket *client = connection->client;
    const QByteArray lines = QByteArray("X-Filler: " + QByteArray(100, 'f') + "\r\n").repeated(640);
    const auto more = [client, lines] {
        if (client->bytesToWrite() < lines.size()) {
            client->write(lines);
        }
    };
    connect(client, &QTcpSocket::bytesWritten, connection, more);
    client->write("HTTP/1.1 200 Connection established\r\n");
    more();
}
