#pragma once

#include "api/device_manager/logger_exchange.h"
#include "api/device_manager/one_shot_body.h"

#include <QObject>

#include <coroutine>
#include <memory>

// One streamed exchange of a camera's client, followed by one coroutine at a time, which it wakes at
// the next change (the head arrived, body bytes arrived, the exchange ended). The wake-up comes from
// the event loop, never inside the call that caused the change, so a coroutine does not resume in
// the middle of an abort; changes that come together wake it once. (QCoro's signal awaiter is not
// used: a signal emitted twice before the first delivery resumes a coroutine that may already be
// gone.)
class StreamedExchange : public QObject
{
    Q_OBJECT

public:
    // Whoever waits holds it; the last holder to let go ends the exchange, and the object itself is
    // deleted from the event loop, since a holder may let go while being woken by it.
    static std::shared_ptr<StreamedExchange> make(LoggerExchange::Settings settings);

    LoggerExchange &exchange() { return *m_exchange; }
    const LoggerExchange &exchange() const { return *m_exchange; }

    void abort();
    // Ends the exchange because its client was closed.
    void close();
    bool wasClosed() const { return m_closed; }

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
    explicit StreamedExchange(LoggerExchange::Settings settings);
    ~StreamedExchange() override = default;

    void noteChange();

    LoggerExchange *m_exchange;
    std::coroutine_handle<> m_waiting;
    bool m_wakeUpPosted = false;
    bool m_closed = false;
};
