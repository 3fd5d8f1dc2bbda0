#pragma once

#include "fake_logger.h"

#include <QSemaphore>
#include <QString>
#include <QThread>

#include <functional>

// A fake logger serving from its own thread, so that its work of making pages runs beside the
// client's as a real logger's would, and a busy client thread does not hold up its answers. It
// holds about `records` records, or the records of setDays() days, and one system administrator
// "admin" / "admin".
class FakeLoggerThread : public QThread
{
public:
    explicit FakeLoggerThread(qint64 records = 0);
    ~FakeLoggerThread() override;

    // Records of this many days instead of a number of records.
    void setDays(int days) { m_days = days; }
    // Runs on the logger's thread before its records are made.
    void setPreparation(std::function<void(FakeLogger &)> prepare) { m_prepare = std::move(prepare); }

    void startAndWait();
    // Runs `work` with the logger on its thread and waits for it: the way to read or change the
    // logger from another thread.
    void runOnLogger(const std::function<void(FakeLogger &)> &work);

    QString address() const { return m_address; }
    QString baseUrl() const { return m_baseUrl; }
    QString token() const { return m_token; }
    qint64 recordCount() const { return m_count; }

protected:
    void run() override;

private:
    qint64 m_records;
    int m_days = 0;
    std::function<void(FakeLogger &)> m_prepare;
    FakeLogger *m_logger = nullptr;
    qint64 m_count = 0;
    QString m_address;
    QString m_baseUrl;
    QString m_token;
    QSemaphore m_ready;
};
