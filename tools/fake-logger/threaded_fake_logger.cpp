/*
 * Runs a FakeLogger on its own thread. startAndWait blocks on a semaphore until run() has built,
 * prepared and started the logger and published its address. runOnLogger then runs work on that
 * thread while the caller waits. The destructor ends the event loop and joins the thread.
 */
#include "threaded_fake_logger.h"

ThreadedFakeLogger::ThreadedFakeLogger(std::function<void(FakeLogger &)> prepare)
    : m_prepare(std::move(prepare))
{ }

ThreadedFakeLogger::~ThreadedFakeLogger()
{
    quit();
    wait();
}

bool ThreadedFakeLogger::startAndWait()
{
    start();
    m_ready.acquire();
    return m_listening;
}

void ThreadedFakeLogger::runOnLogger(const std::function<void(FakeLogger &)> &work)
{
    if (m_listening) {
        // Because the caller blocks until the work finishes, capturing work by reference is
        // enough.
        QMetaObject::invokeMethod(m_logger, [this, &work] { work(*m_logger); }, Qt::BlockingQueuedConnection);
    }
}

void ThreadedFakeLogger::run()
{
    FakeLogger logger;
    m_logger = &logger;
    if (m_prepare) {
        m_prepare(logger);
    }
    m_listening = logger.start();
    m_address = logger.address();
    m_baseUrl = logger.baseUrl();
    m_ready.release();
    if (m_listening) {
        exec();
    }
    // The logger lives on run()'s stack, so the pointer is cleared once the event loop returns.
    m_logger = nullptr;
}
