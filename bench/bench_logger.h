#pragma once

#include "threaded_fake_logger.h"

#include "routes/fake_area_support.h"
#include "routes/fake_record_state.h"
#include "routes/fake_setup_state.h"

#include <cmath>
#include <functional>
#include <memory>

// A fake logger of the benchmarks, serving from its own thread: about `records` records, or the
// records of setDays() days, and one system administrator "admin" / "admin".
class BenchLogger
{
public:
    explicit BenchLogger(qint64 records = 0)
        : m_records(records)
    { }

    // Records of this many days instead of a number of records.
    void setDays(int days) { m_days = days; }
    // Runs on the logger's thread before its records are made.
    void setPreparation(std::function<void(FakeLogger &)> prepare) { m_prepare = std::move(prepare); }

    bool startAndWait()
    {
        m_thread = std::make_unique<ThreadedFakeLogger>([this](FakeLogger &logger) { prepare(logger); });
        return m_thread->startAndWait();
    }

    // Runs `work` with the logger on its thread and waits for it.
    void runOnLogger(const std::function<void(FakeLogger &)> &work) { m_thread->runOnLogger(work); }

    QString address() const { return m_thread->address(); }
    QString baseUrl() const { return m_thread->baseUrl(); }
    QString token() const { return m_token; }
    qint64 recordCount() const { return m_count; }

private:
    void prepare(FakeLogger &logger)
    {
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
    }

    qint64 m_records;
    int m_days = 0;
    std::function<void(FakeLogger &)> m_prepare;
    std::unique_ptr<ThreadedFakeLogger> m_thread;
    qint64 m_count = 0;
    QString m_token;
};
