/*
 * Limits concurrent connections per scheme, host and port across threads. request() either grants
 * a Turn at once or queues a Waiter holding the Turn's pointer. Destroying the Turn calls
 * release(), which withdraws a queued Turn or passes a granted slot to the oldest waiter. The
 * waiter is then told through a queued call on its context. Per-host state lives in m_hosts under
 * m_mutex and is removed once a host has nothing granted and no waiters.
 */
#include "api/http/host_connection_limiter.h"

#include <QMutexLocker>

#include <algorithm>
#include <optional>

HostConnectionLimiter::Turn::Turn(HostConnectionLimiter *limiter, QString host)
    : m_limiter(limiter)
    , m_host(std::move(host))
{ }

HostConnectionLimiter::Turn::~Turn()
{
    // Every Turn goes back through release, granted or not; the limiter from instance() is never
    // deleted, so the pointer stays valid.
    m_limiter->release(this);
}

bool HostConnectionLimiter::Turn::isGranted() const
{
    // release() may set m_granted on another thread, so it is read under the limiter's lock.
    QMutexLocker locker(&m_limiter->m_mutex);
    return m_granted;
}

HostConnectionLimiter &HostConnectionLimiter::instance()
{
    // Never destroyed: an exchange may hand its turn back while the process ends.
    static auto *limiter = new HostConnectionLimiter;
    return *limiter;
}

QString HostConnectionLimiter::hostKey(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    const int port = url.port(scheme == QLatin1String("https") ? 443 : 80);
    return scheme + QLatin1String("://") + url.host().toLower() + QLatin1Char(':') + QString::number(port);
}

std::unique_ptr<HostConnectionLimiter::Turn> HostConnectionLimiter::request(
    const QString &host, QObject *context, std::function<void()> granted)
{
    std::unique_ptr<Turn> turn(new Turn(this, host));
    QMutexLocker locker(&m_mutex);
    HostState &state = m_hosts[host];
    // A free slot is taken only when nobody waits, so a new request never overtakes queued ones.
    if (state.granted < maximumPerHost && state.waiting.empty()) {
        ++state.granted;
        turn->m_granted = true;
        return turn;
    }
    state.waiting.push_back(Waiter { turn.get(), context, std::move(granted) });
    return turn;
}

void HostConnectionLimiter::release(Turn *turn)
{
    std::optional<Waiter> next;
    {
        QMutexLocker locker(&m_mutex);
        const auto found = m_hosts.find(turn->m_host);
        if (found == m_hosts.end()) {
            return;
        }
        HostState &state = *found;
        if (!turn->m_granted) {
            // A turn still waiting holds no slot: it is only removed from the queue.
            std::erase_if(state.waiting, [turn](const Waiter &waiter) { return waiter.turn == turn; });
        } else {
            --state.granted;
            if (!state.waiting.empty()) {
                next = std::move(state.waiting.front());
                state.waiting.pop_front();
                // The slot moves straight to the next waiter under the lock, so the granted count
                // stays unchanged and isGranted is already true when its callback runs.
                next->turn->m_granted = true;
                ++state.granted;
            }
        }
        if (state.granted == 0 && state.waiting.empty()) {
            m_hosts.erase(found);
        }
    }
    // Told outside the lock and from the waiter's own event loop: it may ask for another turn, or
    // hand this one back, as it is told.
    if (next && next->context) {
        QMetaObject::invokeMethod(next->context, std::move(next->granted), Qt::QueuedConnection);
    }
}

int HostConnectionLimiter::grantedCount(const QString &host) const
{
    QMutexLocker locker(&m_mutex);
    // An unknown host yields a default HostState, so both counts read 0.
    return m_hosts.value(host).granted;
}

int HostConnectionLimiter::waitingCount(const QString &host) const
{
    QMutexLocker locker(&m_mutex);
    return int(m_hosts.value(host).waiting.size());
}
