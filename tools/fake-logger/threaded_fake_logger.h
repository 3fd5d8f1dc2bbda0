#pragma once

#include "fake_logger.h"

#include <QSemaphore>
#include <QString>
#include <QThread>

#include <functional>

// A fake logger (or camera) serving from a thread of its own: for tests that keep the interface
// thread busy on purpose while the peer goes on answering, and for benchmarks, where its work of
// making pages runs beside the client's as a real logger's would. `prepare` runs on that thread
// before it listens; it may copy out values and shared counters of the state, never keep the logger
// itself.
class ThreadedFakeLogger : public QThread
{
public:
    explicit ThreadedFakeLogger(std::function<void(FakeLogger &)> prepare);
    ~ThreadedFakeLogger() override;

    // False when the logger could not listen.
    bool startAndWait();
    // Runs `work` with the logger on its thread and waits for it: the way to read or change the
    // logger once it listens.
    void runOnLogger(const std::function<void(FakeLogger &)> &work);

    // "127.0.0.1:<port>", as a user would type it, and the base address of the request routines.
    QString address() const { return m_address; }
    QString baseUrl() const { return m_baseUrl; }

protected:
    void run() override;

private:
    std::function<void(FakeLogger &)> m_prepare;
    FakeLogger *m_logger = nullptr;
    QString m_address;
    QString m_baseUrl;
    bool m_listening = false;
    QSemaphore m_ready;
};
