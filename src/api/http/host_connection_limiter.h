#pragma once

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <deque>
#include <functional>
#include <memory>

// Keeps at most maximumPerHost connections open to one host (scheme, host and port) at once,
// across the whole process, whatever thread an exchange runs on. A request that finds every turn
// of its host taken waits for one, in the order the requests came; its turn is handed to it on the
// thread of its own context object. A logger is a small device that serves few connections at a
// time: opening twenty at once makes the last ones wait inside the logger, where their time limits
// run out, instead of here, where no time limit has started yet.
class HostConnectionLimiter
{
public:
    static constexpr int maximumPerHost = 6;

    // One request's turn on its host: granted, or waiting for one. Destroying it hands a granted
    // turn back (the next waiter gets it) or withdraws a waiting one.
    class Turn
    {
    public:
        ~Turn();
        Turn(const Turn &) = delete;
        Turn &operator=(const Turn &) = delete;

        bool isGranted() const;

    private:
        friend class HostConnectionLimiter;
        Turn(HostConnectionLimiter *limiter, QString host);

        HostConnectionLimiter *m_limiter;
        QString m_host;
        // Guarded by the limiter's mutex.
        bool m_granted = false;
    };

    static HostConnectionLimiter &instance();

    // The key a URL's connections are counted under.
    static QString hostKey(const QUrl &url);

    // Asks for a turn on `host`. When one is free it is granted at once and `granted` is never
    // called; otherwise `granted` is called later on `context`'s thread, from its event loop, once
    // the turn is this request's (not at all when `context` is gone by then; the turn then goes
    // back with the Turn).
    std::unique_ptr<Turn> request(const QString &host, QObject *context, std::function<void()> granted);

    // Connections of the host granted now, and requests waiting for one.
    int grantedCount(const QString &host) const;
    int waitingCount(const QString &host) const;

private:
    struct Waiter
    {
        Turn *turn;
        QPointer<QObject> context;
        std::function<void()> granted;
    };
    struct HostState
    {
        int granted = 0;
        std::deque<Waiter> waiting;
    };

    HostConnectionLimiter() = default;
    void release(Turn *turn);

    mutable QMutex m_mutex;
    QHash<QString, HostState> m_hosts;
};
