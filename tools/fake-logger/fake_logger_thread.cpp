/*
 * Runs a FakeLogger with its own event loop on a separate thread. run() builds the logger, applies
 * the optional prepare callback, sizes the record history, adds an "admin" user with a token,
 * starts listening, copies the address, base URL and token into members, and only then releases
 * the semaphore. startAndWait blocks on that semaphore, so those members can be read once it
 * returns.
 */
#include "fake_logger_thread.h"

#include "routes/fake_area_support.h"
#include "routes/fake_record_state.h"
#include "routes/fake_setup_state.h"

#include <cmath>

FakeLoggerThread::FakeLoggerThread(qint64 records)
    : m_records(records)
{ }

FakeLoggerThread::~FakeLoggerThread()
{
    // Ends the event loop and waits for run() to return, which destroys the logger on its own
    // thread.
    quit();
    wait();
}

void FakeLoggerThread::startAndWait()
{
    start();
    m_ready.acquire();
}

void FakeLoggerThread::runOnLogger(const std::function<void(FakeLogger &)> &work)
{
    // Blocks until the work has run on the logger's thread, which is why capturing `work` by
    // reference holds. Calling this from that thread would deadlock.
    QMetaObject::invokeMethod(m_logger, [this, &work] { work(*m_logger); }, Qt::BlockingQueuedConnection);
}

void FakeLoggerThread::run()
{
    FakeLogger logger;
    m_logger = &logger;
    if (m_prepare) {
        m_prepare(logger);
    }
    FakeRecordState &records = logger.state().area<FakeRecordState>();
    const FakeSetupState &setups = logger.state().area<FakeSetupState>();
    const qint64 now = logger.state().area<FakeClock>().now() / 1000;
    if (m_days > 0) {
        records.setDays(m_days);
    } else {
        // Days enough for the number wanted, from the records of a sample of days.
        constexpr int sampleDays = 100;
        records.setDays(sampleDays);
        // If 100 days give 2400 records, perDay is 24, and 1000 records wanted need ceil(41.67) =
        // 42 days.
        const double perDay = static_cast<double>(records.records(setups, now).size()) / sampleDays;
        records.setDays(static_cast<int>(std::ceil(static_cast<double>(m_records) / perDay)));
    }
    // Whole days are generated, so the count can exceed the number asked for.
    m_count = static_cast<qint64>(records.records(setups, now).size());
    logger.addUser(QStringLiteral("admin"), QStringLiteral("admin"), 1);
    m_token = logger.tokenFor(QStringLiteral("admin"));
    logger.start();
    m_address = logger.address();
    m_baseUrl = logger.baseUrl();
    m_ready.release();
    exec();
    m_logger = nullptr;
}
