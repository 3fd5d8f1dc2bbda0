#pragma once

#include "fake_http.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>

#include <chrono>

class QTcpSocket;

// A small forward proxy, as company networks run them, for the tests of the client's proxy
// settings. A request named by its absolute address ("GET http://host:port/path HTTP/1.1") is
// forwarded to that port on 127.0.0.1, whatever the host's name (which is never looked up), in
// origin form and without the proxy's own headers. A CONNECT tunnel is opened only to port 443,
// which leads to the tunnel target's port on 127.0.0.1, and refused with 403 to any other port,
// as such proxies are usually set. A connection that opens with SOCKS5 (no authentication) is
// tunnelled to the port it asks for on 127.0.0.1. It keeps what it was asked, in order: each
// request's method, target as sent and header lines, a SOCKS5 request as the method "SOCKS5" and
// the target "host:port"; what clients sent after a request for a tunnel before its answer; and the
// server name each TLS greeting through a tunnel named.
class FakeProxy : public QObject
{
    Q_OBJECT

public:
    explicit FakeProxy(QObject *parent = nullptr);
    ~FakeProxy() override;

    // Listens on 127.0.0.1 on a free port.
    bool start();
    quint16 port() const { return m_server.serverPort(); }
    // Where a CONNECT to port 443 leads on 127.0.0.1.
    void setTunnelTarget(quint16 port) { m_tunnelTarget = port; }
    // A request whose Proxy-Authorization is not this one is answered with 407 and a Basic
    // challenge; empty (the default): none is asked for.
    void setRequiredAuthorization(const QByteArray &authorization) { m_requiredAuthorization = authorization; }
    // How a CONNECT to port 443 is answered: with the tunnel; with "200" and then header lines
    // without end, as fast as the client takes them; or with the tunnel's "200" and, in the same
    // write, bytes of the proxy's own before any of the peer's.
    enum class ConnectAnswer { Tunnel, EndlessHeaderLines, TunnelAfterStrayBytes };
    void setConnectAnswer(ConnectAnswer answer) { m_connectAnswer = answer; }
    // How long a CONNECT waits for its answer, as a busy proxy is slow to open a tunnel.
    void setConnectAnswerDelay(std::chrono::milliseconds delay) { m_connectAnswerDelay = delay; }

    QList<FakeRequest> requests() const { return m_requests; }
    // What clients sent after their requests for a tunnel and before the proxy answered them.
    QByteArray bytesBeforeTunnels() const { return m_bytesBeforeTunnels; }
    // How many tunnels have been answered with "200".
    int tunnelsOpened() const { return m_tunnelsOpened; }
    // The server name of each TLS greeting sent through a tunnel (empty when it named none).
    QList<QByteArray> tunnelServerNames() const { return m_tunnelServerNames; }

private:
    class Connection;

    void accept();
    void readFrom(Connection *connection);
    void readHttp(Connection *connection);
    void readSocks(Connection *connection);
    // Opens the connection onward and relays both ways once it is made; `first` goes out first.
    void relay(Connection *connection, quint16 port, QByteArray first, QByteArray answer);
    void refuse(Connection *connection, const QByteArray &statusLine);
    void answerWithoutEnd(Connection *connection);
    // Keeps the server name of a TLS greeting that goes through a tunnel, once it has all come.
    void readGreeting(Connection *connection, const QByteArray &bytes);

    QTcpServer m_server;
    quint16 m_tunnelTarget = 0;
    QByteArray m_requiredAuthorization;
    ConnectAnswer m_connectAnswer = ConnectAnswer::Tunnel;
    std::chrono::milliseconds m_connectAnswerDelay { 0 };
    QList<FakeRequest> m_requests;
    QByteArray m_bytesBeforeTunnels;
    int m_tunnelsOpened = 0;
    QList<QByteArray> m_tunnelServerNames;
};
