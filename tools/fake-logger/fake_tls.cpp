/*
 * Reads test certificates and one key from the Qt resources under ":/fake-logger/tls/" and builds
 * server configurations from them. Each certificate choice is paired with the same EC key. Servers
 * do not ask clients for certificates. trustAuthority changes the process-wide default, so it must
 * run before the client sockets it should cover are made. FakeServer wraps each accepted
 * descriptor in a QSslSocket and starts its handshake before queuing it.
 */
#include "fake_tls.h"

#include <QFile>
#include <QSslKey>
#include <QSslSocket>

namespace {

QByteArray resource(const QString &name)
{
    QFile file(QStringLiteral(":/fake-logger/tls/") + name);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

QString fileOf(FakeTls::Certificate certificate)
{
    switch (certificate) {
    case FakeTls::Certificate::Valid:
        return QStringLiteral("logger.pem");
    case FakeTls::Certificate::Expired:
        return QStringLiteral("expired.pem");
    case FakeTls::Certificate::OtherName:
        return QStringLiteral("other-name.pem");
    case FakeTls::Certificate::SelfSigned:
        return QStringLiteral("self-signed.pem");
    }
    // Reached only for a value outside the enum; the empty name then loads no certificate.
    return {};
}

} // namespace

QSslCertificate FakeTls::authority()
{
    return QSslCertificate(resource(QStringLiteral("authority.pem")));
}

QSslConfiguration FakeTls::server(Certificate certificate)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(QSslCertificate(resource(fileOf(certificate))));
    configuration.setPrivateKey(QSslKey(resource(QStringLiteral("key.pem")), QSsl::Ec));
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    return configuration;
}

void FakeTls::trustAuthority()
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // Repeated calls add the authority only once.
    if (!configuration.caCertificates().contains(authority())) {
        configuration.addCaCertificate(authority());
        // Sockets made after this take the new default; ones that already exist keep their
        // configuration.
        QSslConfiguration::setDefaultConfiguration(configuration);
    }
}

void FakeServer::incomingConnection(qintptr descriptor)
{
    if (!m_tls) {
        // Without TLS the base class queues a plain QTcpSocket.
        QTcpServer::incomingConnection(descriptor);
        return;
    }
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        // A descriptor that cannot be taken drops the connection; nothing is queued.
        delete socket;
        return;
    }
    socket->setSslConfiguration(*m_tls);
    // The handshake is started before queuing, so nextPendingConnection returns a socket already
    // encrypting.
    socket->startServerEncryption();
    addPendingConnection(socket);
}
