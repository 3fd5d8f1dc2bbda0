// A reply that never ends is stopped at its cap, and the memory it takes meanwhile stays within
// about twice the cap, however fast the peer sends and however busy the calling thread is. The
// figure is the process's resident memory, so these cases run in a process of their own;
// scripts/sanitize runs them in a sanitizer build as well.

#include "api/device_manager/logger_request.h"
#include "l10n/app_localizations.h"
#include "threaded_fake_logger.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace std::chrono_literals;

namespace {

const QString streamPath = QStringLiteral("/api/v1/endless");

// The resident memory of this process in bytes; 0 where /proc does not tell.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * qint64(sysconf(_SC_PAGESIZE)) : 0;
}

// Samples the resident memory every millisecond while it lives and keeps the highest. Past
// `abortAbove` it ends the process at once: a reply that is not bounded would otherwise take the
// machine's memory before the test could say so.
class ResidentPeak
{
public:
    explicit ResidentPeak(qint64 abortAbove)
        : m_baseline(residentBytes())
        , m_abortAbove(abortAbove)
        , m_thread([this] { watch(); })
    { }

    ~ResidentPeak()
    {
        m_done = true;
        m_thread.join();
    }

    // The most the resident memory rose above where it stood at the start.
    qint64 rise() const { return m_peak - m_baseline; }

private:
    void watch()
    {
        while (!m_done) {
            const qint64 resident = residentBytes();
            m_peak = std::max<qint64>(m_peak, resident);
            if (resident - m_baseline > m_abortAbove) {
                std::fprintf(stderr, "FAIL: resident memory rose by %lld MB while a reply was read\n",
                    static_cast<long long>((resident - m_baseline) >> 20));
                std::_Exit(1);
            }
            std::this_thread::sleep_for(1ms);
        }
    }

    const qint64 m_baseline;
    const qint64 m_abortAbove;
    std::atomic<qint64> m_peak { 0 };
    std::atomic<bool> m_done { false };
    std::thread m_thread;
};

} // namespace

class TestReplyMemory : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ThreadedFakeLogger> m_logger;

private Q_SLOTS:
    void initTestCase()
    {
        AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
        if (residentBytes() == 0) {
            QSKIP("no /proc/self/statm to read the resident memory from");
        }
        m_logger = std::make_unique<ThreadedFakeLogger>([](FakeLogger &) { });
        QVERIFY(m_logger->startAndWait());
    }

    void cleanupTestCase() { m_logger.reset(); }

    void endlessReplyStopsAtTheCap_data()
    {
        QTest::addColumn<bool>("chunkedEncoding");
        QTest::addColumn<int>("busyMilliseconds");

        QTest::newRow("chunked") << true << 0;
        QTest::newRow("chunked, the calling thread busy meanwhile") << true << 400;
        QTest::newRow("no length, never closed") << false << 0;
        QTest::newRow("no length, the calling thread busy meanwhile") << false << 400;
    }

    void endlessReplyStopsAtTheCap()
    {
        QFETCH(bool, chunkedEncoding);
        QFETCH(int, busyMilliseconds);

        const qint64 cap = LoggerRequest::defaultMaximumBodyBytes;
        m_logger->runOnLogger([chunkedEncoding](FakeLogger &logger) {
            const QList<QByteArray> chunks { QByteArray(64 * 1024, 'x') };
            FakeResponse response = chunkedEncoding
                ? FakeResponse::chunked(200, "application/json", chunks, 0ms, true)
                : FakeResponse::stream(200, "application/json", chunks, 0ms, true);
            logger.setFault(streamPath, FakeFault::reply(response));
        });

        Result<ReplyBytes> reply = failure(QString());
        {
            ResidentPeak peak(4 * cap);
            LoggerRequest request(QByteArrayLiteral("GET"), streamPath, HeaderKind::Read, QStringLiteral("t"), 200);
            QCoro::Task<Result<ReplyBytes>> reading = requestStatus(m_logger->baseUrl(), request);
            if (busyMilliseconds > 0) {
                // The peer goes on sending while nothing on this thread takes the reply in.
                QThread::msleep(static_cast<unsigned long>(busyMilliseconds));
            }
            reply = QCoro::waitFor(std::move(reading));
            qInfo("resident memory rose by %lld MB", static_cast<long long>(peak.rise() >> 20));
            QVERIFY2(peak.rise() <= 2 * cap,
                qPrintable(QStringLiteral("resident memory rose by %1 MB").arg(peak.rise() >> 20)));
        }
        QVERIFY(!reply);
        QCOMPARE(reply.error(), replyTooLargeText(cap));
    }
};

QTEST_GUILESS_MAIN(TestReplyMemory)
#include "tst_reply_memory.moc"
