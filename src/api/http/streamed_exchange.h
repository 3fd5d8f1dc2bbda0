#pragma once

#include "api/http/http_exchange.h"
#include "api/http/one_shot_body.h"

#include <QByteArray>
#include <QObject>

#include <coroutine>
#include <memory>
#include <optional>

// One streamed exchange of a camera's client, run on the request thread (RequestThread) and followed
// from the thread that made it by one coroutine at a time, which it wakes at the next change (the
// head arrived, body bytes arrived, the exchange ended). What it tells is what had arrived at that
// wake-up. The body's pieces are handed across as they come, and the bytes handed over and not yet
// taken count towards what the exchange may hold, so a camera waits while its reader is busy. The
// wake-up comes from the event loop, never inside the call that caused the change, so a coroutine
// does not resume in the middle of an abort; changes that come together wake it once. (QCoro's
// signal awaiter is not used: a signal emitted twice before the first delivery resumes a coroutine
// that may already be gone.)
class StreamedExchange : public QObject
{
    Q_OBJECT

public:
    // Starts the exchange. Whoever waits holds it; the last holder to let go ends the exchange, and
    // the object itself is deleted from the event loop, since a holder may let go while being woken
    // by it.
    static std::shared_ptr<StreamedExchange> make(HttpExchange::Settings settings);

    // Ends the exchange now, unless it has already ended; the waiting coroutine is woken.
    void abort();
    // Ends the exchange because its client was closed.
    void close();
    bool wasClosed() const { return m_closed; }

    // Whether the final status line and header lines have arrived, and what they said.
    bool headArrived() const { return m_head.arrived; }
    int status() const { return m_head.status; }
    QByteArray contentType() const { return m_head.contentType; }
    QByteArray challenges() const { return m_head.challenges; }
    std::optional<qint64> announcedLength() const { return m_head.announcedLength; }

    bool isFinished() const { return m_end.finished; }
    // Once finished: whether the reply arrived whole, or the text of the bound that refused it.
    bool received() const { return m_end.received; }
    const std::optional<QString> &refusal() const { return m_end.refusal; }
    // Whether its time limit ended it.
    bool timedOut() const { return m_end.timedOut; }

    // The body that arrived since the last take; empty when none is waiting. Taking it lets the
    // exchange read on.
    QByteArray takeBody();

    struct ChangeAwaiter
    {
        StreamedExchange *watched;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiting) noexcept { watched->m_waiting = waiting; }
        void await_resume() const noexcept { }
    };
    // co_await: completes at the next change.
    ChangeAwaiter nextChange() { return ChangeAwaiter { this }; }

private:
    struct Head
    {
        bool arrived = false;
        int status = 0;
        QByteArray contentType;
        QByteArray challenges;
        std::optional<qint64> announcedLength;
    };
    struct End
    {
        bool finished = false;
        bool received = false;
        bool timedOut = false;
        std::optional<QString> refusal;
    };
    // What both threads see, under its lock.
    struct Shared;

    explicit StreamedExchange(HttpExchange::Settings settings);
    ~StreamedExchange() override;

    // On the request thread: what the exchange has read since is handed across.
    static void publish(const std::shared_ptr<Shared> &shared);
    // On this thread: a wake-up is posted unless one is on its way.
    static void postWakeUp(Shared &shared);
    void wakeUp();

    std::shared_ptr<Shared> m_shared;
    Head m_head;
    End m_end;
    std::coroutine_handle<> m_waiting;
    bool m_aborted = false;
    bool m_closed = false;
};
