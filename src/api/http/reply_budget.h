#pragma once

#include <QtGlobal>

#include <chrono>
#include <functional>
#include <memory>

class QObject;

// The memory that the replies in flight may hold together, shared by every thread that sends
// requests: their bodies as they arrive, and what reading a body's JSON takes until its result has
// been handed over. One reply is bounded by its own cap; this bounds many at once, so that fifty
// stations answering together cannot take fifty times the largest cap.
//
// Replies share it by waiting, never by failing: a reply that finds it spent waits, in the order
// the replies began, until room is given back, and meanwhile its connection is read no further (the
// peer waits). Each reply has a small room of its own (ownRoomBytes), counted in what the budget
// holds but never waited for: a reply that fits in it (an answer of a few keys, a page, a camera's
// stream buffer) is read at its logger's pace whatever other loggers send, and never queues behind
// their large ones. So that the large ones cannot all wait for each other, one reply read whole (not
// a stream) at a time may go past the budget up to its own cap: the oldest that needs room it cannot
// have otherwise, never one that sits in its own room or waits on a silent peer; it keeps that turn
// until it goes. What all replies hold together stays within the budget, each reply's own room and
// one reply's cap.
class ReplyBudget
{
public:
    // Room for the largest single reply (a stored video of 64 MB) beside many ordinary ones.
    static constexpr qint64 defaultBytes = 128 * 1024 * 1024;
    // The room of each reply's own: far more than an ordinary answer and its reading take, far less
    // than a long document.
    static constexpr qint64 ownRoomBytes = 1024 * 1024;

    static qint64 limit();
    // Tests set a smaller budget; reset() puts the default back.
    static void setLimit(qint64 bytes);
    static void reset();
    // What the replies in flight hold now.
    static qint64 inUse();

    // A clock that runs only while no reply being read holds room (one that has arrived whole and
    // does not itself wait for room to be read): the time during which replies waiting for room are
    // held back by replies still arriving, whose peers may trickle, or by others waiting, rather
    // than by replies being read here, whose room comes back as soon as they have been read. Every
    // wait for room is bounded by this clock.
    static std::chrono::milliseconds roomWaitClock();

    // What one reply holds of the budget; all of it goes back when the lease goes. Its place in the
    // order of replies is the time it was made.
    class Lease
    {
    public:
        Lease();
        ~Lease();
        Lease(Lease &&other) noexcept;
        Lease &operator=(Lease &&other) noexcept;
        Lease(const Lease &) = delete;
        Lease &operator=(const Lease &) = delete;

        // The most the lease may hold when it has the turn to go past the budget: a reply read
        // whole has its body's cap, raised by what reading the body takes; a stream has none (zero)
        // and always stays within the budget. Zero also gives the turn up.
        void setOwnCap(qint64 bytes);
        qint64 ownCap() const;

        // Takes `bytes` more when there is room for them: within the lease's own room, within the
        // budget when no older lease is waiting, or within the lease's own cap when it has the turn
        // to go past the budget or takes it (no lease has it). False, taking nothing, otherwise.
        bool take(qint64 bytes);
        // Once a take of `bytes` can succeed, sets that room aside for the lease and calls `ready`
        // from the event loop of `context`'s thread, at once when there is room now. One wait at a
        // time; the context must stay until `ready` has been called or the wait was ended.
        void waitForRoom(qint64 bytes, QObject *context, std::function<void()> ready);
        // Ends a wait that has not been met; room already set aside stays with the lease. False
        // when it was not waiting (its wait was met, or there was none).
        bool stopWaiting();
        void giveBack(qint64 bytes);
        qint64 held() const;
        // The reply has arrived whole: what the lease holds from now on is held while it is read.
        void setArrived();

        // The budget's own record of a lease.
        struct State;

    private:
        std::unique_ptr<State> m_state;
    };
};
