#pragma once

#include "fake_logger.h"

#include <QSemaphore>
#include <QString>
#include <QThread>

#include <functional>

// A fake logger (or camera) serving from a thread of its own, for tests that keep the interface
// thread busy on purpose while the peer goes on sending. `prepare` runs on that thread before it
// listens; it may copy out shared counters of the state, never keep the logger itself.
class ThreadedFakeLogger : public QThread
{
public:
    explicit ThreadedFakeLogger(std::function<void(FakeLogger &)> prepare);
    ~ThreadedFakeLogger() override;

    // False when the logger could not listen.
    bool startAndWait();
    QString baseUrl() const { return m_baseUrl; }

protected:
    void run() override;

private:
    std::function<void(FakeLogger &)> m_prepare;
    QString m_baseUrl;
    bool m_listening = false;
    QSemaphore m_ready;
};
