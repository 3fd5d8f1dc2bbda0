#pragma once

// A fake Vantrel logger for tests and for trying the application by hand: a real HTTP/1.1 server
// on 127.0.0.1 with in-memory state, a log of every request, and faults injected per path.
//
// Adding endpoints: create routes/<area>_routes.cpp defining
//     void register<Area>Routes(FakeRouter &router)
// (file "status_routes.cpp" -> registerStatusRoutes; the build finds the file and calls the
// function for every FakeLogger, no other edit needed). In it, add one route per endpoint:
//     router.add("GET", QStringLiteral("/api/v1/setups/details/*"), [](FakeContext &context) {
//         const QString setupId = context.arguments.at(0);   // decoded, one segment
//         return FakeResponse::json(200, context.state.area<FakeSetupState>().detail(setupId));
//     });
// Routes need a login token unless added with FakeAccess::Open; a standard user (type 3) may only
// read through them unless a route is added with FakeAccess::TokenAnyUser. Keep the area's data in a struct
// of its own reached through FakeLoggerState::area<T>(). Tests reach the same state through
// FakeLogger::state(), may add routes of their own through router(), and shape single answers
// with setFault().

#include "fake_http.h"
#include "fake_logger_state.h"
#include "fake_router.h"
#include "fake_tls.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>

class QTcpSocket;

class FakeLogger : public QObject
{
    Q_OBJECT

public:
    explicit FakeLogger(QObject *parent = nullptr);
    ~FakeLogger() override;

    // Listens on 127.0.0.1; port 0 picks a free one.
    bool start(quint16 port = 0);
    // Speaks TLS with this certificate on the connections it accepts from now on (FakeTls), or in
    // the clear again without one.
    void setTls(std::optional<FakeTls::Certificate> certificate);
    // Stops listening and drops every open connection.
    void stop();
    quint16 port() const;
    // "127.0.0.1:<port>", as a user would type it.
    QString address() const;
    // "http://127.0.0.1:<port>" ("https://" with TLS), the base address of the request routines.
    QString baseUrl() const;

    FakeLoggerState &state() { return m_state; }
    FakeRouter &router() { return m_router; }

    // A user the logger knows, and a token for it without a login request.
    void addUser(const QString &username, const QString &password, int userType);
    QString tokenFor(const QString &username);

    // Every request received, oldest first.
    QList<FakeRequest> requests() const { return m_requests; }
    FakeRequest lastRequest() const { return m_requests.value(m_requests.size() - 1); }
    void clearRequests() { m_requests.clear(); }

    // Applies `fault` to requests whose path (as sent, without the query) is `path`, for any
    // method unless one is given. A later fault on the same path and method replaces it.
    void setFault(const QString &path, const FakeFault &fault, const QByteArray &method = {});
    void clearFaults() { m_faults.clear(); }

    // Connections that are open now: a streamed answer keeps its connection until the client goes.
    int openConnections() const;
    // Connections accepted since the start, whether a request came over them or not.
    int acceptedConnections() const { return m_acceptedConnections; }
    // The most connections that were open at once since the start.
    int peakOpenConnections() const { return m_peakOpenConnections; }

    // Serves one connection at a time, as a small logger does: the next is accepted only once the
    // one before has closed, and waits meanwhile in the system's queue.
    void setOneConnectionAtATime(bool oneAtATime) { m_oneAtATime = oneAtATime; }

Q_SIGNALS:
    void requestReceived();

private:
    void acceptConnections();
    void readFrom(QTcpSocket *socket);
    void connectionClosed(QTcpSocket *socket);
    // Takes the body of `request` at the fault's rate, then handles it.
    void readSlowly(QTcpSocket *socket, FakeRequest request, QByteArray body, qint64 length, qint64 rate);
    void handle(QTcpSocket *socket, FakeRequest request);
    // The fault for the request: once its head is read, only a stalled body; once it is read
    // whole, any other.
    std::optional<FakeFault> takeFault(const FakeRequest &request, bool headOnly = false);
    static void answer(QTcpSocket *socket, const FakeResponse &response);
    static void resetConnection(QTcpSocket *socket);

    FakeServer m_server;
    FakeLoggerState m_state;
    FakeRouter m_router;
    QList<FakeRequest> m_requests;
    struct FaultEntry
    {
        QByteArray method;
        QString path;
        FakeFault fault;
    };
    QList<FaultEntry> m_faults;
    // What has arrived so far of each connection whose request is not complete yet.
    QHash<QTcpSocket *, QByteArray> m_unreadRequests;
    int m_acceptedConnections = 0;
    int m_openConnections = 0;
    int m_peakOpenConnections = 0;
    bool m_oneAtATime = false;
    QPointer<QTcpSocket> m_serving;
};
