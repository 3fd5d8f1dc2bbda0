// A reply that never ends is stopped at its cap, and the memory it takes meanwhile stays within
// about twice the cap, however fast the peer sends and however busy the calling thread is. The
// figure is the process's resident memory, so these cases run in a process of their own;
// scripts/sanitize runs them in a sanitizer build as well.

#include "api/device_manager/camera_requests.h"
#include "api/device_manager/key_value_table_requests.h"
#include "api/device_manager/logger_request.h"
#include "api/http/reply_budget.h"
#include "api/http/request_canceller.h"
#include "l10n/app_localizations.h"
#include "support/checked_value.h"
#include "support/task_wait.h"
#include "threaded_fake_logger.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <nlohmann/json.hpp>

#include <sys/resource.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(FakeResponse)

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

// The address space this process has mapped, in bytes; 0 where /proc does not tell.
qint64 mappedBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:")) {
            return line.mid(7).trimmed().split(' ').first().toLongLong() * 1024;
        }
    }
    return 0;
}

// While it lives, the process may map no more than `room` past what it has mapped now: an
// allocation past that fails as it would on a machine that has run out.
class AddressSpaceLimit
{
public:
    explicit AddressSpaceLimit(qint64 room)
    {
        getrlimit(RLIMIT_AS, &m_before);
        rlimit limited = m_before;
        limited.rlim_cur = rlim_t(mappedBytes() + room);
        setrlimit(RLIMIT_AS, &limited);
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &m_before); }

private:
    rlimit m_before {};
};

// Stops the requests it is given to as the test leaves, whether the test passed or not: a read that
// a fault left waiting for room would hold its part of the budget, which is the whole process's,
// and fail the tests after it too.
class StopOnLeaving
{
public:
    StopOnLeaving() = default;
    ~StopOnLeaving() { m_canceller.cancel(); }
    StopOnLeaving(const StopOnLeaving &) = delete;
    StopOnLeaving &operator=(const StopOnLeaving &) = delete;

    RequestCanceller *canceller() { return &m_canceller; }

private:
    RequestCanceller m_canceller;
};

// The failure text of one GET of `path`, its bytes dropped as soon as they come; empty on success.
QCoro::Task<QString> failureOfRead(QString base, QString path, qint64 cap = 0,
    std::chrono::milliseconds timeLimit = std::chrono::milliseconds(0), RequestCanceller *canceller = nullptr)
{
    LoggerRequest request(QByteArrayLiteral("GET"), path, HeaderKind::Read, QStringLiteral("t"), 200);
    request.maximumBodyBytes = cap;
    request.timeLimit = timeLimit;
    request.canceller = canceller;
    const Result<ReplyBytes> reply = co_await requestStatus(std::move(base), std::move(request));
    co_return reply ? QString() : reply.error();
}

// The processor time this thread has used so far.
std::chrono::microseconds threadProcessorTime()
{
    timespec time {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return std::chrono::seconds(time.tv_sec) + std::chrono::microseconds(time.tv_nsec / 1000);
}

bool underAddressSanitizer()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
}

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
        m_logger = std::make_unique<ThreadedFakeLogger>([](FakeLogger &) {});
        QVERIFY(m_logger->startAndWait());
    }

    void cleanupTestCase() { m_logger.reset(); }

    // A test that failed before it put the budget back leaves the tests after it the default one.
    void cleanup() { ReplyBudget::reset(); }

    void endlessReplyStopsAtTheCap_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<bool>("chunkedEncoding");
        QTest::addColumn<int>("busyMilliseconds");

        // A write goes out with a body (a POST with an empty one): its reply is read no further.
        for (const QByteArray &method : { QByteArrayLiteral("GET"), QByteArrayLiteral("POST") }) {
            QTest::addRow("%s, chunked", method.constData()) << method << true << 0;
            QTest::addRow("%s, chunked, the calling thread busy meanwhile", method.constData())
                << method << true << 400;
            QTest::addRow("%s, no length, never closed", method.constData()) << method << false << 0;
            QTest::addRow("%s, no length, the calling thread busy meanwhile", method.constData())
                << method << false << 400;
        }
    }

    void endlessReplyStopsAtTheCap()
    {
        QFETCH(QByteArray, method);
        QFETCH(bool, chunkedEncoding);
        QFETCH(int, busyMilliseconds);

        // A cap far above what the process holds of its own, so that what the reply takes stands
        // out, in a sanitizer build too.
        const qint64 cap = 32 * 1024 * 1024;
        m_logger->runOnLogger([chunkedEncoding](FakeLogger &logger) {
            const QList<QByteArray> chunks { QByteArray(64 * 1024, 'x') };
            FakeResponse response = chunkedEncoding ? FakeResponse::chunked(200, "application/json", chunks, 0ms, true)
                                                    : FakeResponse::stream(200, "application/json", chunks, 0ms, true);
            logger.setFault(streamPath, FakeFault::reply(response));
        });

        Result<ReplyBytes> reply = failure(QString());
        {
            ResidentPeak peak(4 * cap);
            LoggerRequest request(method, streamPath, HeaderKind::Read, QStringLiteral("t"), 200);
            request.maximumBodyBytes = cap;
            QCoro::Task<Result<ReplyBytes>> reading = requestStatus(m_logger->baseUrl(), request);
            if (busyMilliseconds > 0) {
                // The peer goes on sending while nothing on this thread takes the reply in.
                QThread::msleep(static_cast<unsigned long>(busyMilliseconds));
            }
            reply = WAIT_FOR_TASK(std::move(reading));
            qInfo("resident memory rose by %lld MB", static_cast<long long>(peak.rise() >> 20));
            QVERIFY2(peak.rise() <= 2 * cap,
                qPrintable(QStringLiteral("resident memory rose by %1 MB").arg(peak.rise() >> 20)));
        }
        QVERIFY(!reply);
        QCOMPARE(reply.error(), replyTooLargeText(cap));
    }

    // An upload's answer whose head never ends, or whose first chunk-size line never ends, is
    // refused at its bound at once; it holds no more than that meanwhile.
    void endlessAnswerToAnUpload_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("text");
        QTest::newRow("header lines") << FakeResponse::endlessHeaderLines(200) << replyHeadTooLargeText();
        QTest::newRow("chunk-size line") << FakeResponse::endlessChunkSizeLine(200) << replyChunkLineTooLongText();
    }

    void endlessAnswerToAnUpload()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, text);
        const QString uploadPath = QStringLiteral("/api/v1/upload-key-value-table-file");
        m_logger->runOnLogger(
            [uploadPath, answer](FakeLogger &logger) { logger.setFault(uploadPath, FakeFault::reply(answer)); });
        QTemporaryDir folder;
        const QString table = folder.filePath(QStringLiteral("table.db"));
        {
            QFile file(table);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(64 * 1024, 't'));
        }

        Result<void> sent;
        QElapsedTimer clock;
        clock.start();
        {
            ResidentPeak peak(256 * 1024 * 1024);
            sent = WAIT_FOR_TASK(
                uploadKeyValueTableFile(m_logger->baseUrl(), QStringLiteral("t"), table, QStringLiteral("t"), {}));
            QVERIFY2(peak.rise() <= 16 * 1024 * 1024,
                qPrintable(QStringLiteral("resident memory rose by %1 MB").arg(peak.rise() >> 20)));
        }
        QVERIFY2(clock.elapsed() < 10'000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(CHECKED_ERROR(sent), text);
    }

    // Many loggers sending replies past their cap at once take no more than the one budget that all
    // replies in flight share and one reply's cap: the replies that find it spent wait for room, and
    // each is refused at its own cap.
    void manyLoggersShareOneBudget()
    {
        constexpr int count = 20;
        constexpr qint64 replyBytes = 31 * 1024 * 1024;
        std::vector<std::unique_ptr<ThreadedFakeLogger>> loggers;
        for (int index = 0; index < count; ++index) {
            loggers.push_back(std::make_unique<ThreadedFakeLogger>([](FakeLogger &logger) {
                logger.setFault(
                    streamPath, FakeFault::reply(FakeResponse::large(200, "application/json", replyBytes, false)));
            }));
            QVERIFY(loggers.back()->startAndWait());
        }

        QStringList failures;
        StopOnLeaving stop;
        {
            ResidentPeak peak(4 * ReplyBudget::limit());
            std::vector<QCoro::Task<QString>> reads;
            for (const std::unique_ptr<ThreadedFakeLogger> &logger : loggers) {
                reads.push_back(failureOfRead(logger->baseUrl(), streamPath, 0, 0ms, stop.canceller()));
            }
            TaskWait::Deadline deadline;
            for (QCoro::Task<QString> &read : reads) {
                failures.append(WAIT_FOR_TASK_BY(std::move(read), deadline));
            }
            qInfo("resident memory rose by %lld MB", static_cast<long long>(peak.rise() >> 20));
            QVERIFY2(peak.rise() <= ReplyBudget::limit() + LoggerRequest::defaultMaximumBodyBytes + 64 * 1024 * 1024,
                qPrintable(QStringLiteral("resident memory rose by %1 MB").arg(peak.rise() >> 20)));
        }
        QCOMPARE(failures, QStringList(count, replyTooLargeText(LoggerRequest::defaultMaximumBodyBytes)));
        QCOMPARE(ReplyBudget::inUse(), 0);
    }

    // Slow replies of valid JSON that together far exceed the budget are all read and decoded: each
    // waits for room in turn, the budget covers a reply until its document has been read, and the
    // memory they take stays near the budget and what one document takes to read.
    void manyValidRepliesAreAllRead()
    {
        constexpr int count = 24;
        constexpr int chunks = 4;
        const QByteArray piece = QByteArray("1,").repeated(256 * 1024);
        const qint64 documentBytes = chunks * piece.size() + 12;
        std::vector<std::unique_ptr<ThreadedFakeLogger>> loggers;
        for (int index = 0; index < count; ++index) {
            loggers.push_back(std::make_unique<ThreadedFakeLogger>([piece](FakeLogger &logger) {
                QList<QByteArray> parts(chunks, piece);
                parts.first().prepend("{\"v\":[");
                parts.last().append("1]}");
                logger.setFault(
                    streamPath, FakeFault::reply(FakeResponse::stream(200, "application/json", parts, 20ms, false)));
            }));
            QVERIFY(loggers.back()->startAndWait());
        }
        ReplyBudget::setLimit(4 * documentBytes);
        const auto countValues = [](const nlohmann::ordered_json &document) -> Result<qsizetype> {
            return qsizetype(document.at("v").size());
        };

        QList<qsizetype> values;
        StopOnLeaving stop;
        {
            ResidentPeak peak(count * 16 * documentBytes);
            std::vector<QCoro::Task<Result<qsizetype>>> reads;
            for (const std::unique_ptr<ThreadedFakeLogger> &logger : loggers) {
                LoggerRequest request(QByteArrayLiteral("GET"), streamPath, HeaderKind::Read, QStringLiteral("t"), 200);
                request.canceller = stop.canceller();
                reads.push_back(requestModel(logger->baseUrl(), request, countValues));
            }
            TaskWait::Deadline deadline(120s);
            for (QCoro::Task<Result<qsizetype>> &read : reads) {
                values.append(WAIT_FOR_TASK_BY(std::move(read), deadline).value_or(-1));
            }
            qInfo("resident memory rose by %lld MB", static_cast<long long>(peak.rise() >> 20));
            // A document of 2 MB takes about 17 MB to read; all at once, they would take 400 MB.
            QVERIFY2(peak.rise() <= 128 * 1024 * 1024,
                qPrintable(QStringLiteral("resident memory rose by %1 MB").arg(peak.rise() >> 20)));
        }
        ReplyBudget::reset();
        QCOMPARE(values, QList<qsizetype>(count, chunks * 256 * 1024 + 1));
        QCOMPARE(ReplyBudget::inUse(), 0);
    }

    // Reading a document takes many times its length: that room is set aside in the budget before its
    // JSON is read and held until its model has been made, so that replies waiting for room cannot
    // take it meanwhile.
    void documentIsReadWithinRoomSetAsideForIt()
    {
        const QByteArray document = "{\"v\":[" + QByteArray("1,").repeated(256 * 1024) + "1]}";
        m_logger->runOnLogger([document](FakeLogger &logger) {
            logger.setFault(streamPath, FakeFault::reply(FakeResponse::raw(200, "application/json", document)));
        });
        // Written on the worker that reads the document, and kept by the reader until it goes.
        const auto heldWhileRead = std::make_shared<std::atomic<qint64>>(-1);
        const auto countValues = [heldWhileRead](const nlohmann::ordered_json &read) -> Result<qsizetype> {
            *heldWhileRead = ReplyBudget::inUse();
            return qsizetype(read.at("v").size());
        };

        LoggerRequest request(QByteArrayLiteral("GET"), streamPath, HeaderKind::Read, QStringLiteral("t"), 200);
        const Result<qsizetype> values = WAIT_FOR_TASK(requestModel(m_logger->baseUrl(), request, countValues));
        QCOMPARE(values, Result<qsizetype>(256 * 1024 + 1));
        // Reading it takes some eighteen times its length (values of a byte each); the body alone is once.
        QVERIFY2(*heldWhileRead >= 8 * document.size(),
            qPrintable(QStringLiteral("%1 bytes held for a document of %2").arg(*heldWhileRead).arg(document.size())));
        QCOMPARE(ReplyBudget::inUse(), 0);
    }

    // A refusal whose body is a long, valid document is told by its "msg", read by the document's
    // structure: the memory it takes is about the body's, never what the whole document would
    // take once parsed (some sixteen times its length here).
    void longRefusalIsReadByItsStructure()
    {
        const QString downloadPath = QStringLiteral("/api/v1/stored-images/download-image/1");
        const qint64 length = 40 * 1024 * 1024;
        QByteArray document = R"({"msg":"Dosya bulunamadı","dense":[)";
        document += QByteArray("[],").repeated((length - document.size()) / 3) + "[]]}";
        m_logger->runOnLogger([downloadPath, document](FakeLogger &logger) {
            logger.setFault(
                downloadPath, FakeFault::reply(FakeResponse::raw(404, "application/json; charset=utf-8", document)));
        });
        document = QByteArray();
        QString failure;
        {
            ResidentPeak peak(16 * length);
            failure = WAIT_FOR_TASK(failureOfRead(m_logger->baseUrl(), downloadPath, 64 * 1024 * 1024));
            qInfo("resident memory rose by %lld MB", static_cast<long long>(peak.rise() >> 20));
            // The body, the copy in the fake logger's connection as it goes out, and what each
            // thread's allocator keeps of them: 94-162 MB measured. Parsed whole, the document
            // would take some 640 MB.
            QVERIFY2(peak.rise() <= 5 * length,
                qPrintable(QStringLiteral("resident memory rose by %1 MB").arg(peak.rise() >> 20)));
        }
        QCOMPARE(failure, QStringLiteral("Dosya bulunamadı"));
        QCOMPARE(ReplyBudget::inUse(), 0);
    }

    // The exchange is read, joined and decoded off the calling thread, which stands for the window:
    // it only takes the finished result, whatever the reply holds. Its processor time stays under a
    // frame's 100 ms where joining a large body, parsing a long refusal or framing chunks without
    // end on it took far longer.
    void callingThreadOnlyTakesTheResult_data()
    {
        QTest::addColumn<FakeResponse>("reply");
        QTest::addColumn<std::chrono::milliseconds>("timeLimit");
        QTest::addColumn<QString>("failure");

        constexpr qint64 length = 63 * 1024 * 1024;
        QByteArray refusal = R"({"msg":"Dosya bulunamadı","dense":[)";
        refusal += QByteArray("[],").repeated((length - refusal.size()) / 3) + "[]]}";
        FakeResponse flood = FakeResponse::stream(200, "application/json; charset=utf-8",
            { "1;e=" + QByteArray(8 * 1024 - 8, 'e') + "\r\nx\r\n" }, std::chrono::milliseconds(0), true);
        flood.chunkPlace = FakeResponse::ChunkPlace::RawFraming;

        QTest::newRow("a stored file of 63 MB") << FakeResponse::large(200, "image/jpeg", length, true) << 0ms
                                                << QString();
        QTest::newRow("a refusal of 63 MB of valid JSON")
            << FakeResponse::raw(404, "application/json; charset=utf-8", refusal) << 0ms
            << QStringLiteral("Dosya bulunamadı");
        QTest::newRow("chunks of a byte with 8 KB extensions until the time limit")
            << flood << 2000ms << QStringLiteral("Bağlantı hatası!");
    }

    void callingThreadOnlyTakesTheResult()
    {
        QFETCH(FakeResponse, reply);
        QFETCH(std::chrono::milliseconds, timeLimit);
        QFETCH(QString, failure);
        m_logger->runOnLogger([reply](FakeLogger &logger) { logger.setFault(streamPath, FakeFault::reply(reply)); });

        // The refusal is the slowest: sent, read and walked through in 3 s on an idle machine, in up to
        // 15 s beside two busy loops a core (in up to 105 s so in the sanitizer build, whose bounds
        // are four times as long).
        const std::chrono::microseconds before = threadProcessorTime();
        const QString failed = WAIT_FOR_TASK_WITH_TIMEOUT(
            failureOfRead(m_logger->baseUrl(), streamPath, 64 * 1024 * 1024, timeLimit), 60s);
        const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(threadProcessorTime() - before);
        qInfo("the calling thread took %lld ms", static_cast<long long>(spent.count()));
        QCOMPARE(failed, failure);
        QVERIFY2(spent < 100ms, qPrintable(QStringLiteral("the calling thread took %1 ms").arg(spent.count())));
    }

    // A long list is read into its model off the calling thread too: 15.9 MB of stored images, as
    // the gallery asks for them. Read on the calling thread, it took 70-130 ms there.
    void longListIsReadOffTheCallingThread()
    {
        QByteArray list = "{\"stored_images\":[";
        int count = 0;
        for (; list.size() < 15'900'000; ++count) {
            list += (count > 0 ? "," : "") + QByteArray("{\"id\":") + QByteArray::number(count) + ",\"created_at\":"
                + QByteArray::number(1'700'000'000'000 + count) + ",\"file_type\":1,\"file_name\":\"photo_"
                + QByteArray::number(count) + ".jpg\"}";
        }
        list += "]}";
        m_logger->runOnLogger([&list](FakeLogger &logger) {
            logger.setFault(QStringLiteral("/api/v1/stored-images"),
                FakeFault::reply(FakeResponse::raw(200, "application/json; charset=utf-8", list)));
        });

        const std::chrono::microseconds before = threadProcessorTime();
        const Result<QList<StoredImage>> images
            = WAIT_FOR_TASK(fetchStoredImageList(m_logger->baseUrl(), QStringLiteral("t")));
        const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(threadProcessorTime() - before);
        qInfo("the calling thread took %lld ms", static_cast<long long>(spent.count()));
        QVERIFY2(images, qPrintable(images ? QString() : images.error()));
        QCOMPARE(images->size(), count);
        QVERIFY2(spent < 50ms, qPrintable(QStringLiteral("the calling thread took %1 ms").arg(spent.count())));
    }

    // A request's head leaves while the calling thread is busy: the exchange does not wait for the
    // window's event loop to come round.
    void headLeavesWhileTheCallingThreadIsBusy()
    {
        m_logger->runOnLogger([](FakeLogger &logger) {
            logger.setFault(streamPath, FakeFault::reply(FakeResponse::json(200, nlohmann::ordered_json { { "ok", true } })));
        });
        const auto requestsSoFar = [this] {
            qsizetype count = 0;
            m_logger->runOnLogger([&count](FakeLogger &logger) { count = logger.requests().size(); });
            return count;
        };
        const qsizetype before = requestsSoFar();
        QCoro::Task<QString> read = failureOfRead(m_logger->baseUrl(), streamPath);
        // Busy without a turn of the event loop, as a window laying out a large screen is, until
        // the head has arrived; the bound is for a machine too busy to run the request thread.
        QElapsedTimer busy;
        busy.start();
        while (requestsSoFar() == before && busy.elapsed() < 10'000) {
            QThread::usleep(1000);
        }
        QCOMPARE(requestsSoFar(), before + 1);
        QCOMPARE(WAIT_FOR_TASK(std::move(read)), QString());
    }

    // Slow replies of unknown length take room as their bytes come, never their cap at once: many
    // of them fit where their caps together could not be mapped.
    void slowRepliesTakeRoomAsTheyCome()
    {
        if (underAddressSanitizer()) {
            QSKIP("the sanitizer maps far more than any address-space limit lets through");
        }
        const QString slowPath = QStringLiteral("/api/v1/slow");
        m_logger->runOnLogger([slowPath](FakeLogger &logger) {
            logger.setFault(slowPath,
                FakeFault::reply(FakeResponse::stream(200, "application/json", { QByteArray(1024, 's') }, 20ms, true)));
        });
        constexpr int count = 48;
        QStringList failures;
        {
            const AddressSpaceLimit limit(count * LoggerRequest::defaultMaximumBodyBytes / 2);
            std::vector<QCoro::Task<QString>> reads;
            for (int index = 0; index < count; ++index) {
                reads.push_back(failureOfRead(m_logger->baseUrl(), slowPath, 0, 1500ms));
            }
            TaskWait::Deadline deadline;
            for (QCoro::Task<QString> &read : reads) {
                failures.append(WAIT_FOR_TASK_BY(std::move(read), deadline));
            }
        }
        QCOMPARE(failures, QStringList(count, connectionErrorText()));
    }

    // A reply whose memory cannot be had fails with its own text; the program goes on.
    void failedAllocationEndsThatReplyOnly()
    {
        if (underAddressSanitizer()) {
            QSKIP("the sanitizer maps far more than any address-space limit lets through");
        }
        const QString largePath = QStringLiteral("/api/v1/large");
        const qint64 replyBytes = 96 * 1024 * 1024;
        m_logger->runOnLogger([largePath, replyBytes](FakeLogger &logger) {
            logger.setFault(largePath, FakeFault::reply(FakeResponse::large(200, "image/jpeg", replyBytes, false)));
        });
        QString failure;
        {
            const AddressSpaceLimit limit(48 * 1024 * 1024);
            failure = WAIT_FOR_TASK(failureOfRead(m_logger->baseUrl(), largePath, ReplyBudget::limit()));
        }
        QCOMPARE(failure, replyOutOfMemoryText());
        QCOMPARE(ReplyBudget::inUse(), 0);

        m_logger->runOnLogger([largePath](FakeLogger &logger) {
            logger.setFault(largePath, FakeFault::reply(FakeResponse::large(200, "image/jpeg", 1024, true)));
        });
        QCOMPARE(WAIT_FOR_TASK(failureOfRead(m_logger->baseUrl(), largePath)), QString());
    }
};

QTEST_GUILESS_MAIN(TestReplyMemory)
#include "tst_reply_memory.moc"
