#pragma once

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTcpServer>

#include <optional>

// TLS for the fake logger and its cameras: certificates made by a test authority of our own (see
// tls/make-certificates.sh), and a server that speaks TLS on the connections it accepts.
namespace FakeTls {

enum class Certificate {
    // For 127.0.0.1, localhost and logger.invalid, by the test authority, valid until 2125.
    Valid,
    // The same, expired in 2001.
    Expired,
    // By the test authority, for "other.invalid" only.
    OtherName,
    // For the same names, signed by its own key.
    SelfSigned,
};

QSslCertificate authority();
// A server's configuration with `certificate` and its key.
QSslConfiguration server(Certificate certificate);
// Makes every TLS connection the process opens from now on trust the test authority, besides the
// system's authorities.
void trustAuthority();

} // namespace FakeTls

// A server that hands out its connections as they are accepted, in the clear or, with a TLS
// configuration, as TLS connections whose handshake has started (what is read and written on them
// is the plain text inside).
class FakeServer : public QTcpServer
{
    Q_OBJECT

public:
    using QTcpServer::QTcpServer;

    void setTls(std::optional<QSslConfiguration> configuration) { m_tls = std::move(configuration); }
    bool isTls() const { return m_tls.has_value(); }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    std::optional<QSslConfiguration> m_tls;
};
