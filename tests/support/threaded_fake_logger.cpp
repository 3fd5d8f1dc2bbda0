/*
 * Runs a FakeLogger on its own QThread. run() builds, prepares and starts the logger, then stores
 * the outcome and base URL and releases the semaphore that startAndWait blocks on. It serves from
 * the thread's event loop until the destructor quits and joins it.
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

void ThreadedFakeLogger::run()
{
    FakeLogger logger;
    if (m_prepare) {
        m_prepare(logger);
    }
    m_listening = logger.start();
    m_baseUrl = logger.baseUrl();
    m_ready.release();
    if (m_listening) {
        exec();
    }
}
