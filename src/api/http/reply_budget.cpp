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
    bool isWaiting = false;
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
// The leases waiting for room, oldest first.
std::map<quint64, State *> waiting;
// The lease that may go past the budget by its own cap; one at a time, until it goes.
State *turnHolder = nullptr;

// What the leases of replies being read hold (arrived whole, and not waiting for room to be read),
// and the clock that stands still while they hold any: its reading at `mark`, and the time of
// `mark` on `realTime`.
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

// Whether `state` is a reply being read: its room comes back as soon as it has been.
bool isBeingRead(const State &state)
{
    return state.arrived && !state.isWaiting;
}

// Whether `bytes` more leave `state` within the room of its own.
bool withinOwnRoom(const State &state, qint64 bytes)
{
    return state.held + bytes <= ReplyBudget::ownRoomBytes;
}

// Whether `bytes` more leave `state` within its own cap, as the turn to go past the budget allows.
bool withinOwnCap(const State &state, qint64 bytes)
{
    return state.ownCap > 0 && state.held + bytes <= state.ownCap;
}

// Whether `bytes` more fit in the budget for `state`: no older lease waits for room.
bool withinBudget(const State &state, qint64 bytes)
{
    if (budgetInUse.load() + bytes > budgetLimit.load()) {
        return false;
    }
    return waiting.empty() || waiting.begin()->first >= state.order;
}

// Whether `state` may go past the budget for `bytes` more: it holds the turn, or takes it when no
// lease does. Only a lease that needs room now asks, so the turn never goes to one that sits in its
// own room, has not begun, or waits on a silent peer; and since a free turn goes to the oldest lease
// waiting that may take it (serveWaiting), none older waits for it when it is free.
bool byTurn(State &state, qint64 bytes)
{
    if (!withinOwnCap(state, bytes)) {
        return false;
    }
    if (turnHolder == nullptr) {
        turnHolder = &state;
    }
    return turnHolder == &state;
}

// Whether `state` may have `bytes` more now: within its own room, within the budget when no older
// lease waits for room, or by the turn to go past the budget.
bool fits(State &state, qint64 bytes)
{
    return withinOwnRoom(state, bytes) || withinBudget(state, bytes) || byTurn(state, bytes);
}

void add(State &state, qint64 bytes)
{
    state.held += bytes;
    budgetInUse += bytes;
    if (isBeingRead(state)) {
        addArrived(bytes);
    }
}

void beginWaiting(State &state)
{
    if (state.isWaiting) {
        return;
    }
    // A reply waiting for room to be read is held back as the others are: it no longer stops
    // their clock.
    if (state.arrived) {
        addArrived(-state.held);
    }
    state.isWaiting = true;
    waiting.emplace(state.order, &state);
}

void endWaiting(State &state)
{
    if (!state.isWaiting) {
        return;
    }
    waiting.erase(state.order);
    state.isWaiting = false;
    state.wanted = 0;
    state.context = nullptr;
    state.ready = {};
    if (state.arrived) {
        addArrived(state.held);
    }
}

// Sets room aside for the waiting leases it fits, oldest first: one that does not fit holds back the
// younger ones, except those that fit in their own room and the one that goes past the budget by
// its own cap.
void serveWaiting()
{
    bool heldBack = false;
    for (auto it = waiting.begin(); it != waiting.end();) {
        State &state = *(it++)->second;
        const bool inBudget = !heldBack && budgetInUse.load() + state.wanted <= budgetLimit.load();
        if (!withinOwnRoom(state, state.wanted) && !inBudget && !byTurn(state, state.wanted)) {
            heldBack = true;
            continue;
        }
        const qint64 wanted = state.wanted;
        QObject *const context = state.context;
        std::function<void()> ready = std::move(state.ready);
        endWaiting(state);
        add(state, wanted);
        state.setAside += wanted;
        QMetaObject::invokeMethod(context, std::move(ready), Qt::QueuedConnection);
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

std::chrono::milliseconds ReplyBudget::roomWaitClock()
{
    const QMutexLocker locker(&budgetMutex);
    return std::chrono::milliseconds(arrivingClock());
}

ReplyBudget::Lease::Lease()
    : m_state(std::make_unique<State>())
{
    const QMutexLocker locker(&budgetMutex);
    m_state->order = nextOrder++;
}

ReplyBudget::Lease::~Lease()
{
    if (!m_state) {
        return;
    }
    const QMutexLocker locker(&budgetMutex);
    endWaiting(*m_state);
    budgetInUse -= m_state->held;
    if (m_state->arrived) {
        addArrived(-m_state->held);
    }
    if (turnHolder == m_state.get()) {
        turnHolder = nullptr;
    }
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
    if (m_state->ownCap == 0 && turnHolder == m_state.get()) {
        // Ended: the turn goes on to the oldest lease waiting for it.
        turnHolder = nullptr;
    }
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
    beginWaiting(state);
    state.wanted = std::max<qint64>(0, bytes - state.setAside);
    state.context = context;
    state.ready = std::move(ready);
    serveWaiting();
}

bool ReplyBudget::Lease::stopWaiting()
{
    if (!m_state) {
        return false;
    }
    const QMutexLocker locker(&budgetMutex);
    if (!m_state->isWaiting) {
        return false;
    }
    endWaiting(*m_state);
    // It may have held younger leases back.
    serveWaiting();
    return true;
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
    if (isBeingRead(state)) {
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
        if (isBeingRead(*m_state)) {
            addArrived(m_state->held);
        }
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
