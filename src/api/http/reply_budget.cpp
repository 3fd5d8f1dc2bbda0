#include "api/http/reply_budget.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>

#include <algorithm>
#include <atomic>
#include <map>

struct ReplyBudget::Lease::State
{
    quint64 order = 0;
    // What it holds of the budget; of that, what was set aside for it and not yet taken.
    qint64 held = 0;
    qint64 setAside = 0;
    qint64 ownCap = 0;
    bool arrived = false;
    // While it waits: for how much more, and whom to tell.
    qint64 wanted = 0;
    QObject *context = nullptr;
    std::function<void()> ready;
};

namespace {

using State = ReplyBudget::Lease::State;

QMutex budgetMutex;
std::atomic<qint64> budgetLimit { ReplyBudget::defaultBytes };
std::atomic<qint64> budgetInUse { 0 };
quint64 nextOrder = 0;
// Every lease, oldest first, and those waiting for room.
std::map<quint64, State *> leases;
std::map<quint64, State *> waiting;

// What the leases of replies that have arrived whole hold, and the clock that stands still while
// they hold any: its reading at `mark`, and the time of `mark` on `realTime`.
qint64 arrivedBytes = 0;
QElapsedTimer realTime;
qint64 clockAtMark = 0;
qint64 mark = 0;

qint64 realMilliseconds()
{
    if (!realTime.isValid()) {
        realTime.start();
    }
    return realTime.elapsed();
}

qint64 arrivingClock()
{
    return clockAtMark + (arrivedBytes == 0 ? realMilliseconds() - mark : 0);
}

// Changes what arrived leases hold by `bytes`, keeping the clock's reading where it stood.
void addArrived(qint64 bytes)
{
    if (bytes == 0) {
        return;
    }
    clockAtMark = arrivingClock();
    mark = realMilliseconds();
    arrivedBytes += bytes;
}

// Whether `state` is the oldest lease with a cap of its own (a reply read whole).
bool isOldestWithCap(const State &state)
{
    for (const auto &[order, lease] : leases) {
        if (lease->ownCap > 0) {
            return lease == &state;
        }
    }
    return false;
}

// Whether `bytes` more leave `state` within the room of its own.
bool withinOwnRoom(const State &state, qint64 bytes)
{
    return state.held + bytes <= ReplyBudget::ownRoomBytes;
}

// Whether `state` may have `bytes` more now: within its own room, by its own cap when it is the
// oldest with one, or within the budget when no older lease waits for room.
bool fits(const State &state, qint64 bytes)
{
    if (withinOwnRoom(state, bytes)) {
        return true;
    }
    if (isOldestWithCap(state) && state.held + bytes <= state.ownCap) {
        return true;
    }
    if (budgetInUse.load() + bytes > budgetLimit.load()) {
        return false;
    }
    return waiting.empty() || waiting.begin()->first >= state.order;
}

void add(State &state, qint64 bytes)
{
    state.held += bytes;
    budgetInUse += bytes;
    if (state.arrived) {
        addArrived(bytes);
    }
}

// Sets room aside for the waiting leases it fits, oldest first: one that does not fit holds back the
// younger ones, except those that fit in their own room and the one that may go past the budget by
// its own cap.
void serveWaiting()
{
    bool heldBack = false;
    for (auto it = waiting.begin(); it != waiting.end();) {
        State &state = *it->second;
        const bool byOwnRoom = withinOwnRoom(state, state.wanted)
            || (isOldestWithCap(state) && state.held + state.wanted <= state.ownCap);
        if (!byOwnRoom && (heldBack || budgetInUse.load() + state.wanted > budgetLimit.load())) {
            heldBack = true;
            ++it;
            continue;
        }
        add(state, state.wanted);
        state.setAside += state.wanted;
        state.wanted = 0;
        QMetaObject::invokeMethod(state.context, std::exchange(state.ready, {}), Qt::QueuedConnection);
        state.context = nullptr;
        it = waiting.erase(it);
    }
}

} // namespace

qint64 ReplyBudget::limit()
{
    return budgetLimit.load();
}

void ReplyBudget::setLimit(qint64 bytes)
{
    const QMutexLocker locker(&budgetMutex);
    budgetLimit = bytes;
    serveWaiting();
}

void ReplyBudget::reset()
{
    setLimit(defaultBytes);
}

qint64 ReplyBudget::inUse()
{
    return budgetInUse.load();
}

std::chrono::milliseconds ReplyBudget::heldByArrivingClock()
{
    const QMutexLocker locker(&budgetMutex);
    return std::chrono::milliseconds(arrivingClock());
}

ReplyBudget::Lease::Lease()
    : m_state(std::make_unique<State>())
{
    const QMutexLocker locker(&budgetMutex);
    m_state->order = nextOrder++;
    leases.emplace(m_state->order, m_state.get());
}

ReplyBudget::Lease::~Lease()
{
    if (!m_state) {
        return;
    }
    const QMutexLocker locker(&budgetMutex);
    budgetInUse -= m_state->held;
    if (m_state->arrived) {
        addArrived(-m_state->held);
    }
    leases.erase(m_state->order);
    waiting.erase(m_state->order);
    serveWaiting();
}

ReplyBudget::Lease::Lease(Lease &&other) noexcept
    : m_state(std::move(other.m_state))
{ }

ReplyBudget::Lease &ReplyBudget::Lease::operator=(Lease &&other) noexcept
{
    if (this != &other) {
        Lease gone(std::move(*this));
        m_state = std::move(other.m_state);
    }
    return *this;
}

void ReplyBudget::Lease::setOwnCap(qint64 bytes)
{
    if (!m_state) {
        return;
    }
    const QMutexLocker locker(&budgetMutex);
    m_state->ownCap = std::max<qint64>(0, bytes);
    // A larger cap may let this lease's wait be met.
    serveWaiting();
}

qint64 ReplyBudget::Lease::ownCap() const
{
    return m_state ? m_state->ownCap : 0;
}

bool ReplyBudget::Lease::take(qint64 bytes)
{
    if (bytes <= 0) {
        return true;
    }
    if (!m_state) {
        return false;
    }
    const QMutexLocker locker(&budgetMutex);
    State &state = *m_state;
    const qint64 more = std::max<qint64>(0, bytes - state.setAside);
    if (more > 0 && !fits(state, more)) {
        return false;
    }
    add(state, more);
    state.setAside = std::max<qint64>(0, state.setAside - bytes);
    return true;
}

void ReplyBudget::Lease::waitForRoom(qint64 bytes, QObject *context, std::function<void()> ready)
{
    if (!m_state) {
        return;
    }
    const QMutexLocker locker(&budgetMutex);
    State &state = *m_state;
    waiting.erase(state.order);
    state.wanted = std::max<qint64>(0, bytes - state.setAside);
    state.context = context;
    state.ready = std::move(ready);
    waiting.emplace(state.order, &state);
    serveWaiting();
}

void ReplyBudget::Lease::stopWaiting()
{
    if (!m_state) {
        return;
    }
    const QMutexLocker locker(&budgetMutex);
    if (waiting.erase(m_state->order) > 0) {
        m_state->wanted = 0;
        m_state->context = nullptr;
        m_state->ready = {};
        // It may have held younger leases back.
        serveWaiting();
    }
}

void ReplyBudget::Lease::giveBack(qint64 bytes)
{
    if (!m_state) {
        return;
    }
    const QMutexLocker locker(&budgetMutex);
    State &state = *m_state;
    bytes = std::clamp<qint64>(bytes, 0, state.held);
    state.held -= bytes;
    state.setAside = std::min(state.setAside, state.held);
    budgetInUse -= bytes;
    if (state.arrived) {
        addArrived(-bytes);
    }
    serveWaiting();
}

void ReplyBudget::Lease::setArrived()
{
    if (!m_state) {
        return;
    }
    const QMutexLocker locker(&budgetMutex);
    if (!m_state->arrived) {
        m_state->arrived = true;
        addArrived(m_state->held);
    }
}

qint64 ReplyBudget::Lease::held() const
{
    if (!m_state) {
        return 0;
    }
    const QMutexLocker locker(&budgetMutex);
    return m_state->held;
}
