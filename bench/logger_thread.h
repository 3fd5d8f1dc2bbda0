#pragma once

#include "fake_logger.h"
#include "routes/fake_area_support.h"
#include "routes/fake_record_state.h"
#include "routes/fake_setup_state.h"

#include <QSemaphore>
#include <QThread>

#include <cmath>
#include <functional>

// A fake logger serving from its own thread, so that its work of making pages runs beside the
// client's as a real logger's would. It holds about `records` records, or the records of setDays()
// days, and one system administrator "admin" / "admin".
class LoggerThread : public QThread
{
public:
    explicit LoggerThread(qint64 records = 0)
        : m_records(records)
    { }

    ~LoggerThread() override
    {
        quit();
        wait();
    }

    // Records of this many days instead of a number of records.
    void setDays(int days) { m_days = days; }
    // Runs on the logger's thread before its records are made.
    void setPreparation(std::function<void(FakeLogger &)> prepare) { m_prepare = std::move(prepare); }

    void startAndWait()
    {
        start();
        m_ready.acquire();
    }

    QString address() const { return m_address; }
    QString baseUrl() const { return m_baseUrl; }
    QString token() const { return m_token; }
    qint64 recordCount() const { return m_count; }

protected:
    void run() override
    {
        FakeLogger logger;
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
            const double perDay = static_cast<double>(records.records(setups, now).size()) / sampleDays;
            records.setDays(static_cast<int>(std::ceil(static_cast<double>(m_records) / perDay)));
        }
        m_count = static_cast<qint64>(records.records(setups, now).size());
        logger.addUser(QStringLiteral("admin"), QStringLiteral("admin"), 1);
        m_token = logger.tokenFor(QStringLiteral("admin"));
        logger.start();
        m_address = logger.address();
        m_baseUrl = logger.baseUrl();
        m_ready.release();
        exec();
    }

private:
    qint64 m_records;
    int m_days = 0;
    std::function<void(FakeLogger &)> m_prepare;
    qint64 m_count = 0;
    QString m_address;
    QString m_baseUrl;
    QString m_token;
    QSemaphore m_ready;
};
