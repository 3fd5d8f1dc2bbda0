#pragma once

#include <QObject>
#include <QPointer>

#include <coroutine>
#include <memory>

class QNetworkReply;

// Follows one network reply for one coroutine at a time and wakes it at the next change of the
// reply (head arrived, bytes arrived, finished, deleted). The wake-up comes from the event loop,
// never inside the call that caused the change, so a coroutine does not resume in the middle of an
// abort; changes that come together wake it once. (QCoro's signal awaiter is not used: a signal
// emitted twice before the first delivery resumes a coroutine that may already be gone.)
class ReplyWatch : public QObject
{
    Q_OBJECT

public:
    // Whoever waits holds the watch; the last holder to let go aborts the reply, and the watch
    // itself is deleted from the event loop, since a holder may let go while being woken by it.
    static std::shared_ptr<ReplyWatch> make(QNetworkReply *reply);

    // None once the reply has been deleted (its client went).
    QNetworkReply *reply() const { return m_reply.data(); }
    // Whether the reply's status and headers have arrived.
    bool headArrived() const;
    void abort();

    struct ChangeAwaiter
    {
        ReplyWatch *watch;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiting) noexcept { watch->m_waiting = waiting; }
        void await_resume() const noexcept { }
    };
    // co_await: completes at the next change.
    ChangeAwaiter nextChange() { return ChangeAwaiter { this }; }

private:
    explicit ReplyWatch(QNetworkReply *reply);
    ~ReplyWatch() override;

    void noteChange();

    QPointer<QNetworkReply> m_reply;
    std::coroutine_handle<> m_waiting;
    bool m_wakeUpPosted = false;
};
