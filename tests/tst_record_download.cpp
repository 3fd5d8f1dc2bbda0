/*
 * Tests the record download from a fake logger into a local record database. Each test gets a
 * fresh fake logger holding two weeks of records, an "admin" user, a database named "station-1"
 * and a downloader built on that database. The tests drive a run through `download()`, or through
 * `start()` plus the `ended` signal. They shape the logger's replies with scripted pages or with
 * faults placed on the nth page request. They then check the outcome, the status text and
 * progress, the stored records and the query of every page the logger saw.
 */
#include "api/device_manager/logger_request.h"
#include "database/record_db_manager.h"
#include "helpers/record_downloader.h"
#include "l10n/app_localizations.h"
#include "routes/fake_record_state.h"
#include "support/checked_value.h"
#include "support/failure_text.h"
#include "support/fake_record_pages.h"
#include "support/task_wait.h"
#include "support/test_environment.h"
#include "threaded_fake_logger.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <SQLiteCpp/Database.h>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <memory>

using namespace std::chrono_literals;
using namespace FakeRecordPages;
using Json = nlohmann::ordered_json;

// Lets FakeFault be a QTest data column and be read back with QFETCH in resumesAfterAFailure.
Q_DECLARE_METATYPE(FakeFault)

namespace {

// Two weeks of the fake logger's two setups: a few thousand records.
constexpr int recordDays = 14;

// The cursor and size a single page request carried, read back from its query string so tests can
// check where each page continued from.
struct Limits
{
    qint64 startDate = 0;
    int chId = 0;
    int vtId = 0;
    int limit = 0;
};

// Reads the four query values of a records request in the order the Limits fields are declared.
Limits limitsOf(const FakeRequest &request)
{
    return { request.queryValue(QStringLiteral("start_date")).toLongLong(),
        request.queryValue(QStringLiteral("ch_id")).toInt(), request.queryValue(QStringLiteral("vt_id")).toInt(),
        request.queryValue(QStringLiteral("limit")).toInt() };
}

// Collects, in request order, the `limit` each records request asked for, which is the
// downloader's page size at that step.
QList<int> pageSizesOf(const FakeLogger &logger)
{
    QList<int> sizes;
    for (const FakeRequest &request : recordRequests(logger)) {
        sizes.append(limitsOf(request).limit);
    }
    return sizes;
}

} // namespace

class TestRecordDownload : public QObject
{
    Q_OBJECT

private:
    // Created first in init() and destroyed last in cleanup(), after everything that might use it.
    std::unique_ptr<TestEnvironment> m_environment;
    std::unique_ptr<FakeLogger> m_logger;
    std::unique_ptr<RecordDBManager> m_database;
    // Holds a reference to *m_database, so it must be destroyed before the database is, as
    // cleanup() does.
    std::unique_ptr<RecordDownloader> m_downloader;
    // The logger's base URL and the admin token, built in init() and passed to every run.
    LoggerAccess m_access;

    // Blocks until the run coroutine finishes and returns its result, so tests can check the state
    // right after it.
    Result<RecordDownloader::Outcome> download() { return WAIT_FOR_TASK(m_downloader->run(m_access)); }

    // Returns every stored record, or an empty list after flagging a failed read.
    QList<DBRecord> storedRecords()
    {
        const Result<QList<DBRecord>> records = m_database->getAllRecords();
        // QVERIFY2 returns from the function it sits in, which needs a void function, so it is
        // wrapped in a lambda; the test goes on after the failure is recorded, and the empty list
        // makes later comparisons fail too.
        [&] { QVERIFY2(records, failureText(records)); }();
        return records ? *records : QList<DBRecord>();
    }

    // Applies the fault to the nth request for a page (1 = the first) and, when the fault says
    // so, to the ones after it; once unless it says how often.
    void faultAtPage(int page, const FakeFault &fault)
    {
        // The counter is shared through a pointer because the lambda is copied into the
        // connection, and the count must persist across every request it sees.
        auto seen = std::make_shared<int>(0);
        connect(m_logger.get(), &FakeLogger::requestReceived, this, [this, page, fault, seen] {
            // Counts only requests for the records path, so the setups request does not shift
            // which page gets the fault.
            if (QString::fromLatin1(m_logger->lastRequest().rawPath) == recordsPath() && ++*seen == page) {
                FakeFault counted = fault;
                // A fault that names no repeat count still applies once, because the times value
                // is raised to at least 1.
                counted.times = std::max(fault.times, 1);
                m_logger->setFault(recordsPath(), counted);
            }
        });
    }

private Q_SLOTS:
    void init()
    {
        // Resets the language each time, so the English status texts hold even after a Turkish
        // data row.
        AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
        m_environment = std::make_unique<TestEnvironment>();
        m_logger = std::make_unique<FakeLogger>();
        // The base URL and tokens below are only valid once the logger is listening.
        QVERIFY(m_logger->start());
        m_logger->addUser(QStringLiteral("admin"), QStringLiteral("secret"), 1);
        // Gives the logger the two-week record set that downloadsEverything expects to exceed 2000
        // records.
        m_logger->state().area<FakeRecordState>().setDays(recordDays);
        m_access = { m_logger->baseUrl(), m_logger->tokenFor(QStringLiteral("admin")) };
        m_database = std::make_unique<RecordDBManager>();
        QVERIFY(m_database->setDBName(QStringLiteral("station-1")));
        const Result<void> connected = m_database->connectDB();
        QVERIFY2(connected, failureText(connected));
        // Built last, on the connected database, so a run never sees a database without a
        // connection unless a test disposes of it.
        m_downloader = std::make_unique<RecordDownloader>(*m_database);
    }

    void cleanup()
    {
        // Drops this test's logger connections first, so no lambda that captures test locals or
        // members runs during teardown.
        disconnect(m_logger.get(), nullptr, this, nullptr);
        // The downloader goes before the database it refers to, and both before the logger they
        // talk to.
        m_downloader.reset();
        m_database.reset();
        m_logger.reset();
        m_environment.reset();
        // Undoes the short time limits that resumesAfterAFailure sets, so later tests get the
        // normal limits.
        RequestTimeLimits::reset();
    }

    // The rows pin down the rule: replies up to 500 ms grow the size by a fifth and slower ones
    // shrink it by a fifth, with the result truncated and kept within 10..250. For example, 16
    // grows to 19.2 and is cut to 19, 37 shrinks to 29.6 and is cut to 29, 217 grows to 260.4 and
    // is capped at 250, and 12 shrinks to 9.6 and is raised to 10.
    void nextPageSize_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<int>("next");
        QTest::newRow("fast grows a fifth") << 10 << qint64(0) << 12;
        QTest::newRow("truncated") << 16 << qint64(499) << 19;
        QTest::newRow("a multiple of five") << 105 << qint64(20) << 126;
        QTest::newRow("exactly 500 ms keeps it") << 37 << qint64(500) << 37;
        QTest::newRow("slow shrinks a fifth") << 37 << qint64(501) << 29;
        QTest::newRow("never above 250") << 217 << qint64(1) << 250;
        QTest::newRow("250 stays") << 250 << qint64(1) << 250;
        QTest::newRow("never below 10") << 12 << qint64(900) << 10;
        QTest::newRow("10 stays") << 10 << qint64(30'000) << 10;
    }

    void nextPageSize()
    {
        QFETCH(int, size);
        QFETCH(qint64, elapsed);
        QFETCH(int, next);
        QCOMPARE(RecordDownloader::nextPageSize(size, elapsed), next);
    }

    // A whole download: the questions asked, the page sizes, and exactly the logger's records stored.
    void downloadsEverything()
    {
        // The logger's own records, in the order it serves them; the cursor check below relies on
        // that order.
        const QList<DBRecord> expected = loggerRecords(*m_logger);
        QVERIFY(expected.size() > 2000);

        const Result<RecordDownloader::Outcome> outcome = download();
        QVERIFY2(outcome, failureText(outcome));
        QCOMPARE(*outcome, RecordDownloader::Outcome::Complete);
        // Both lists are sorted by key, so only the set of records is compared, not the order of
        // insertion.
        QCOMPARE(sortedByKey(storedRecords()), sortedByKey(expected));
        QCOMPARE(m_downloader->downloadedCount(), expected.size());
        QCOMPARE(m_downloader->statusText(),
            QStringLiteral("Download complete!. Number of data downloaded: %1").arg(expected.size()));
        QCOMPARE(m_downloader->progressFraction(), std::optional<double>(1.0));

        const QList<FakeRequest> requests = m_logger->requests();
        // The setups are asked for before any page.
        QCOMPARE(QString::fromLatin1(requests.first().rawPath), setupsPath());
        const QList<FakeRequest> pages = recordRequests(*m_logger);
        // The first page starts from a zero cursor with the smallest page size of 10.
        QCOMPARE(pages.first().rawQuery, QByteArray("start_date=0&limit=10&ch_id=0&vt_id=0"));
        // Each page continues after the last record of the one before.
        qsizetype received = 0;
        for (qsizetype i = 1; i < pages.size(); ++i) {
            // Sums the sizes asked so far; each page except the last is expected to come back
            // full, so the sum indexes the last record received.
            received += limitsOf(pages.at(i - 1)).limit;
            // Capped at the list size, so the index stays in range even if the sizes asked add up
            // past the records there are.
            const DBRecord &last = expected.at(std::min(received, expected.size()) - 1);
            const Limits cursor = limitsOf(pages.at(i));
            QCOMPARE(cursor.startDate, last.timestamp.toSecsSinceEpoch());
            QCOMPARE(cursor.chId, last.channelId);
            QCOMPARE(cursor.vtId, last.valueType);
            // Pages are open-ended: each one asks only for a start and never sets an end date.
            QVERIFY(!pages.at(i).rawQuery.contains("end_date"));
        }
        // Local replies are fast: the size grows by fifths up to its bound.
        const QList<int> sizes = pageSizesOf(*m_logger);
        // The sizes follow the fast-reply rule: 10×1.2=12, 12×1.2=14.4→14, 14×1.2=16.8→16,
        // 16×1.2=19.2→19.
        QCOMPARE(sizes.mid(0, 5), QList<int>({ 10, 12, 14, 16, 19 }));
        // Over a few thousand records the size reaches its cap of 250 and never goes past it.
        QCOMPARE(*std::max_element(sizes.cbegin(), sizes.cend()), RecordDownloader::maximumPageSize);

        // The setups came with their channels and the logger's active flag.
        const Result<QList<DBSetup>> setups = m_database->getSetups();
        QVERIFY2(setups, failureText(setups));
        // The logger reports two setups, and only one of them is flagged active.
        QCOMPARE(setups->size(), 2);
        QCOMPARE(
            std::count_if(setups->cbegin(), setups->cend(), [](const DBSetup &setup) { return setup.isActive == 1; }),
            1);
        QCOMPARE(CHECKED_VALUE(m_database->getChannels()).size(), 5);

        // A second run finds nothing new.
        m_logger->clearRequests();
        // The second run starts from the last stored record, gets an empty first page and ends as
        // UpToDate without touching the database.
        QCOMPARE(download(), Result<RecordDownloader::Outcome>(RecordDownloader::Outcome::UpToDate));
        QCOMPARE(m_downloader->statusText(), QStringLiteral("Data is up to date! No new data to download."));
        // The single request is that empty first page; nothing more is asked.
        QCOMPARE(recordRequests(*m_logger).size(), 1);
        QCOMPARE(storedRecords().size(), expected.size());
    }

    // Each slow page cuts the next size: 19 becomes 15.2→15, then 15 becomes 12. The fast page
    // after that grows it again, 12 becomes 14.4→14.
    void pageSizeShrinksOnSlowReplies()
    {
        // The fifth and sixth pages take longer than half a second.
        faultAtPage(5, FakeFault::delayed(600ms));
        faultAtPage(6, FakeFault::delayed(600ms));
        const Result<RecordDownloader::Outcome> outcome = download();
        QVERIFY2(outcome, failureText(outcome));
        QCOMPARE(pageSizesOf(*m_logger).mid(0, 8), QList<int>({ 10, 12, 14, 16, 19, 15, 12, 14 }));
    }

    // The page size follows the logger's answer time alone: a reply that comes while this thread is
    // busy for longer than a page may take does not count as a slow page.
    void pageSizeIgnoresABusyThread()
    {
        QString token;
        // Runs the logger on its own thread, so sleeping on this thread does not delay the
        // logger's replies; the setup lambda runs on that thread, and the token is written through
        // the reference.
        ThreadedFakeLogger logger([&token](FakeLogger &fake) {
            fake.addUser(QStringLiteral("admin"), QStringLiteral("secret"), 1);
            fake.state().area<FakeRecordState>().setDays(recordDays);
            token = fake.tokenFor(QStringLiteral("admin"));
        });
        QVERIFY(logger.startAndWait());
        int pages = 0;
        // stateChanged fires several times per page, so the fifth emission is used to place the
        // stall between pages.
        connect(m_downloader.get(), &RecordDownloader::stateChanged, this, [&pages] {
            // The third page is stored; the fourth is asked for as soon as this returns.
            if (++pages == 5) {
                // A zero-delay timer runs the 700 ms sleep once the slot has returned, which
                // blocks this thread's event loop while the fourth page is being answered.
                QTimer::singleShot(0, [] { QThread::msleep(700); });
            }
        });
        const Result<RecordDownloader::Outcome> outcome = WAIT_FOR_TASK(m_downloader->run({ logger.baseUrl(), token }));
        QVERIFY2(outcome, failureText(outcome));
        QList<int> sizes;
        // The fake's request log is read on the logger's own thread.
        logger.runOnLogger([&sizes](FakeLogger &fake) { sizes = pageSizesOf(fake); });
        // The fourth page of 16 still grows to 19 and then 22 (19×1.2=22.8→22), so the 700 ms
        // stall was not charged to the logger's reply time.
        QCOMPARE(sizes.mid(0, 6), QList<int>({ 10, 12, 14, 16, 19, 22 }));
    }

    // A logger whose clock jumped: its record dated 9999 is stored, but every later page is asked
    // for after the last record up to now, and the run says what it found instead of calling the
    // data up to date.
    void recordFromTheFutureIsNotThePosition()
    {
        // A record timestamp far past the current time.
        const qint64 future = QDateTime(QDate(9999, 12, 31), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
        // The first page claims three records, the last one in the future; every later page
        // returns only the future record again.
        scriptPages(*m_logger, { { 3, { record(100), record(200), record(future) } }, { 1, { record(future) } } });
        // A second run must behave the same, which shows the future record was not saved as the
        // resume point.
        for (int run = 1; run <= 2; ++run) {
            m_logger->clearRequests();
            const Result<RecordDownloader::Outcome> outcome = download();
            QVERIFY(!outcome);
            QVERIFY2(outcome.error().contains(QLatin1String("dated in the future")), failureText(outcome));
            QCOMPARE(sortedByKey(storedRecords()), sortedByKey({ record(100), record(200), record(future) }));
            const QList<FakeRequest> pages = recordRequests(*m_logger);
            // On the first run the second page is the one that repeats the future record, and the
            // run then stops; on the second run the first page already does this.
            QCOMPARE(pages.size(), run == 1 ? 2 : 1);
            // The last page asked resumes from 200, the newest record that is not in the future.
            QCOMPARE(limitsOf(pages.constLast()).startDate, 200);
        }
    }

    void statusTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("texts");
        // The six texts a run shows in order: setups received, downloading all data, then progress
        // at 0, 40 and 100 percent, then the final count of 6 records.
        QTest::newRow("English") << QStringLiteral("en")
                                 << QStringList { QStringLiteral("Installation information has been received."),
                                        QStringLiteral("Downloading all the data.."),
                                        QStringLiteral("Downloading Data ... 0 %"),
                                        QStringLiteral("Downloading Data ... 40 %"),
                                        QStringLiteral("Downloading Data ... 100 %"),
                                        QStringLiteral("Download complete!. Number of data downloaded: 6") };
        QTest::newRow("Turkish") << QStringLiteral("tr")
                                 << QStringList { QStringLiteral("Kurulum bilgileri alındı."),
                                        QStringLiteral("Tüm verileri indiriliyor.."),
                                        QStringLiteral("Veriler İndiriliyor .. 0 %"),
                                        QStringLiteral("Veriler İndiriliyor .. 40 %"),
                                        QStringLiteral("Veriler İndiriliyor .. 100 %"),
                                        QStringLiteral("İndirme tamamlandı!. İndirilen veri sayısı: 6") };
    }

    // Pages counting 100, 60, 0 (with records) and 0 without records.
    void statusTexts()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, texts);
        AppLocalizations::setCurrentLanguage(language);
        // Each page gives the logger's count of records left and two records; the count falls from
        // 100 to 60, then to 0. The last, empty page ends the run.
        scriptPages(*m_logger,
            { { 100, { record(100), record(200) } }, { 60, { record(300), record(400) } },
                { 0, { record(500), record(600) } }, { 0, {} } });
        QStringList shown;
        QList<std::optional<double>> fractions;
        connect(m_downloader.get(), &RecordDownloader::stateChanged, this, [&] {
            // Keeps only changes of text, because stateChanged can repeat the same status.
            if (shown.isEmpty() || shown.constLast() != m_downloader->statusText()) {
                shown.append(m_downloader->statusText());
                fractions.append(m_downloader->progressFraction());
            }
        });
        // The language of a run is the one it started in.
        const QString other = language == QLatin1String("en") ? QStringLiteral("tr") : QStringLiteral("en");
        connect(
            m_logger.get(), &FakeLogger::requestReceived, this, [&] { AppLocalizations::setCurrentLanguage(other); });

        QCOMPARE(download(), Result<RecordDownloader::Outcome>(RecordDownloader::Outcome::Complete));
        QCOMPARE(shown, texts);
        // Progress is one minus the remaining count over the starting count: 1 − 60/100 = 0.4. It
        // reaches 1.0 at a count of 0 and stays there for the final text.
        QCOMPARE(fractions.mid(2), QList<std::optional<double>>({ 0.0, 0.4, 1.0, 1.0 }));
        // The starting count is the first page's count, 100, not a later one.
        QCOMPARE(m_downloader->startingCount(), 100);
        QCOMPARE(m_downloader->remainingCount(), 0);
    }

    void firstPageUpToDate_data()
    {
        QTest::addColumn<QList<DBRecord>>("records");
        QTest::addColumn<RecordDownloader::Outcome>("outcome");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("requests");
        // An empty first page with a count of 0 is the up-to-date case: one request, and nothing
        // is stored.
        QTest::newRow("no records") << QList<DBRecord>() << RecordDownloader::Outcome::UpToDate
                                    << QStringLiteral("Data is up to date! No new data to download.") << 1;
        // Records came, so the data was not up to date: they are stored and counted, and the next
        // page ends the run.
        QTest::newRow("records are kept") << QList<DBRecord> { record(100), record(200) }
                                          << RecordDownloader::Outcome::Complete
                                          << QStringLiteral("Download complete!. Number of data downloaded: 2") << 2;
    }

    // A first page that says nothing is left: up to date only when it brought nothing either.
    void firstPageUpToDate()
    {
        QFETCH(QList<DBRecord>, records);
        QFETCH(RecordDownloader::Outcome, outcome);
        QFETCH(QString, status);
        QFETCH(int, requests);
        // The first page says nothing is left; an empty page follows for the run to end on, if it
        // asks again.
        scriptPages(*m_logger, { { 0, records }, { 0, {} } });
        QCOMPARE(download(), Result<RecordDownloader::Outcome>(outcome));
        QCOMPARE(m_downloader->statusText(), status);
        QCOMPARE(storedRecords(), records);
        QCOMPARE(recordRequests(*m_logger).size(), requests);
    }

    // A logger whose "max_count" stays below what has already arrived: the status counts the
    // records instead of a percentage that would never move.
    void countBelowWhatArrived()
    {
        // The count stays at 3 while 2, then 4, then 6 records arrive.
        scriptPages(*m_logger,
            { { 3, { record(100), record(200) } }, { 3, { record(300), record(400) } },
                { 3, { record(500), record(600) } }, { 0, {} } });
        QStringList shown;
        QList<std::optional<double>> fractions;
        // Unlike statusTexts, every emission is kept here, so the expected list below also shows
        // that each text change is emitted only once.
        connect(m_downloader.get(), &RecordDownloader::stateChanged, this, [&] {
            shown.append(m_downloader->statusText());
            fractions.append(m_downloader->progressFraction());
        });
        QCOMPARE(download(), Result<RecordDownloader::Outcome>(RecordDownloader::Outcome::Complete));
        QCOMPARE(shown.mid(2),
            (QStringList { QStringLiteral("Downloading Data ... 0 %"), QStringLiteral("Downloading Data ... 4 records"),
                QStringLiteral("Downloading Data ... 6 records"),
                QStringLiteral("Download complete!. Number of data downloaded: 6") }));
        // With no usable total, progress is empty (nullopt) rather than a fraction, until the run
        // completes at 1.0.
        QCOMPARE(fractions.mid(2), (QList<std::optional<double>> { 0.0, std::nullopt, std::nullopt, 1.0 }));
    }

    // More records recorded during the download than at its start: the bar stays at 0, not below.
    void progressStaysWithinBounds()
    {
        // The count rises from 10 to 30, which would give 1 − 30/10 = −2 if it were not clamped.
        scriptPages(*m_logger, { { 10, { record(100) } }, { 30, { record(200) } }, { 0, {} } });
        QList<double> fractions;
        connect(m_downloader.get(), &RecordDownloader::stateChanged, this, [&] {
            // Empty progress values, shown while no fraction is known, are skipped; only real
            // fractions are range-checked.
            if (m_downloader->progressFraction()) {
                fractions.append(*m_downloader->progressFraction());
            }
        });
        QCOMPARE(download(), Result<RecordDownloader::Outcome>(RecordDownloader::Outcome::Complete));
        QVERIFY(!fractions.isEmpty());
        for (const double fraction : fractions) {
            QVERIFY2(fraction >= 0.0 && fraction <= 1.0, QByteArray::number(fraction));
        }
    }

    void resumesAfterAFailure_data()
    {
        QTest::addColumn<FakeFault>("fault");
        QTest::addColumn<QString>("failureText");
        // Qt sends a GET again once when its connection drops before any reply: drop both.
        FakeFault dropped = FakeFault::reset();
        dropped.times = 2;
        QTest::newRow("dropped connection") << dropped << connectionErrorText();
        // A reply cut off mid-JSON must fail like a broken connection.
        QTest::newRow("garbage") << FakeFault::reply(
            FakeResponse::raw(200, "application/json", "{\"max_count\": 9, \"rec"))
                                 << connectionErrorText();
        // A server error with a "msg" field must fail with that message as its text.
        QTest::newRow("500") << FakeFault::status(500, { { "msg", "Veritabanı meşgul" } })
                             << QStringLiteral("Veritabanı meşgul");
        QTest::newRow("no answer") << FakeFault::noAnswer() << connectionErrorText();
        // The second record has a string where the first has a number; its failure text is not
        // pinned, so an empty string here means the text is not compared.
        QTest::newRow("mistyped record") << FakeFault::status(200,
            { { "max_count", 3 },
                { "records",
                    Json::array({ Json::array({ "S1", 1, 1, 1000, nullptr, 1.0, 0 }),
                        Json::array({ "S1", 1, 1, "late", nullptr, 1.0, 0 }) }) } })
                                         << QString();
    }

    // A download broken off in its middle and started again ends with every record stored once.
    void resumesAfterAFailure()
    {
        QFETCH(FakeFault, fault);
        QFETCH(QString, failureText);
        // Short time limits, so the "no answer" row fails within about a second.
        RequestTimeLimits::set(1s, 1s);
        // The fourth page fails, after pages of 10, 12 and 14 records are stored.
        faultAtPage(4, fault);
        QSignalSpy failed(m_downloader.get(), &RecordDownloader::failed);

        const Result<RecordDownloader::Outcome> broken = download();
        QVERIFY(!broken);
        if (!failureText.isEmpty()) {
            QCOMPARE(broken.error(), failureText);
        }
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toString(), broken.error());
        // The line under the bar says the run failed, not that it is still downloading.
        QCOMPARE(m_downloader->statusText(), QStringLiteral("The download failed: ") + broken.error());
        // The three pages before the failure are stored, nothing of the failed one.
        const QList<DBRecord> expected = loggerRecords(*m_logger);
        // 10 + 12 + 14 = 36 records from the first three pages, and none from the fourth.
        QCOMPARE(sortedByKey(storedRecords()), sortedByKey(expected.mid(0, 10 + 12 + 14)));
        QVERIFY(!m_downloader->isRunning());

        m_logger->clearRequests();
        const Result<RecordDownloader::Outcome> resumed = download();
        // The global function is named with :: because the fetched QString local hides it.
        QVERIFY2(resumed, ::failureText(resumed));
        QCOMPARE(*resumed, RecordDownloader::Outcome::Complete);
        QCOMPARE(sortedByKey(storedRecords()), sortedByKey(expected));
        // It went on from the last stored record, not from the beginning.
        const Limits first = limitsOf(recordRequests(*m_logger).constFirst());
        // The second run resumes at the timestamp of the 36th record, the last one stored.
        QCOMPARE(first.startDate, expected.at(10 + 12 + 14 - 1).timestamp.toSecsSinceEpoch());
        // Each run starts its page size again at 10 rather than keeping the one before the
        // failure.
        QCOMPARE(first.limit, 10);
        // downloadedCount counts only this run's records, not the 36 kept from the failed one.
        QCOMPARE(m_downloader->downloadedCount(), expected.size() - (10 + 12 + 14));
    }

    void stopsWithoutProgress_data()
    {
        QTest::addColumn<QList<Page>>("pages");
        QTest::addColumn<int>("requests");
        // A page with a count of 5 and no records makes no progress, so the run stops after one
        // request instead of asking forever.
        QTest::newRow("no records but more to come") << QList<Page> { { 5, {} } } << 1;
        // The second page's last record is 200 again, so the cursor would not move, and the run
        // stops after two requests.
        QTest::newRow("the same last record again")
            << QList<Page> { { 3, { record(100), record(200) } }, { 2, { record(200) } } } << 2;
    }

    void stopsWithoutProgress()
    {
        QFETCH(QList<Page>, pages);
        QFETCH(int, requests);
        scriptPages(*m_logger, pages);
        const Result<RecordDownloader::Outcome> outcome = download();
        QVERIFY(!outcome);
        QVERIFY2(outcome.error().contains(QLatin1String("no progress")), failureText(outcome));
        QCOMPARE(recordRequests(*m_logger).size(), requests);
    }

    void secondStartIsRefused()
    {
        QSignalSpy ended(m_downloader.get(), &RecordDownloader::ended);
        // start() launches the run without waiting for it; while it is running, a second start()
        // and a run() are both refused.
        QVERIFY(m_downloader->start(m_access));
        QVERIFY(m_downloader->isRunning());
        QVERIFY(!m_downloader->start(m_access));
        const Result<RecordDownloader::Outcome> refused = download();
        QVERIFY(!refused);
        QCOMPARE(refused.error(), RecordDownloader::alreadyRunningText());

        // Only the first run ends, and it completes normally despite the refused attempts.
        QVERIFY(ended.wait(20'000));
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.first().first().value<RecordDownloader::Outcome>(), RecordDownloader::Outcome::Complete);
        int setupRequests = 0;
        for (const FakeRequest &request : m_logger->requests()) {
            setupRequests += QString::fromLatin1(request.rawPath) == setupsPath() ? 1 : 0;
        }
        // The refused attempts sent no requests of their own: the logger saw the setups asked for
        // only once.
        QCOMPARE(setupRequests, 1);
        QCOMPARE(storedRecords().size(), loggerRecords(*m_logger).size());
        QVERIFY(!m_downloader->isRunning());
    }

    void endsAtItsNextStep_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("stopped") << false;
        QTest::newRow("downloader deleted with its database") << true;
    }

    // Leaving the screen: the page in flight is not stored and nothing more is asked.
    void endsAtItsNextStep()
    {
        QFETCH(bool, deleted);
        // Every page is delayed by 100 ms, which gives the stop or delete below time to happen
        // while a page is in flight.
        m_logger->setFault(recordsPath(), FakeFault::delayed(100ms));
        QSignalSpy ended(m_downloader.get(), &RecordDownloader::ended);
        // The third page is held for 300 ms instead, so it is still in flight when the run ends.
        faultAtPage(3, FakeFault::delayed(300ms));
        connect(m_logger.get(), &FakeLogger::requestReceived, this, [&] {
            if (recordRequests(*m_logger).size() == 3) {
                if (deleted) {
                    // The downloader is destroyed before the database it refers to, as in
                    // cleanup().
                    m_downloader.reset();
                    m_database.reset();
                } else {
                    m_downloader->stop();
                }
            }
        });
        QVERIFY(m_downloader->start(m_access));
        QTRY_COMPARE_WITH_TIMEOUT(recordRequests(*m_logger).size(), 3, 10'000);
        if (!deleted) {
            // Only the stop row can check `ended`; in the delete row the object that would emit it
            // is gone.
            QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 10'000);
            QCOMPARE(ended.first().first().value<RecordDownloader::Outcome>(), RecordDownloader::Outcome::Stopped);
            QVERIFY(!m_downloader->isRunning());
        }
        // Past the time the logger held the third page back: nothing more is asked, and what was
        // stored stays.
        QTest::qWait(400);
        QCOMPARE(recordRequests(*m_logger).size(), 3);
        // A fresh connection, because the test's own database may have been deleted; it shows that
        // the two finished pages, 10 + 12 records, were written to disk.
        RecordDBManager reopened;
        QVERIFY(reopened.setDBName(QStringLiteral("station-1")));
        QVERIFY(reopened.connectDB());
        QCOMPARE(CHECKED_VALUE(reopened.getAllRecords()).size(), 10 + 12);
    }

    void stopAbortsTheRequestUnderWay_data()
    {
        QTest::addColumn<QString>("hanging");
        QTest::addColumn<int>("atRequest");
        // The setups request is hung at its first request, and a page at the second records
        // request.
        QTest::newRow("the setups, asked from this thread") << setupsPath() << 1;
        QTest::newRow("a page, asked from the request thread") << recordsPath() << 2;
    }

    // A stop while the logger keeps a request waiting: the request is aborted (the logger sees its
    // connection close), the run ends at once instead of at the request's time limit, and the next
    // run starts right away.
    void stopAbortsTheRequestUnderWay()
    {
        QFETCH(QString, hanging);
        QFETCH(int, atRequest);
        FakeFault silent = FakeFault::noAnswer();
        // Hangs just the one request, so the run that follows is answered normally.
        silent.times = 1;
        if (hanging == recordsPath()) {
            faultAtPage(atRequest, silent);
        } else {
            m_logger->setFault(hanging, silent);
        }
        auto seen = std::make_shared<int>(0);
        connect(m_logger.get(), &FakeLogger::requestReceived, this, [this, hanging, atRequest, seen] {
            if (QString::fromLatin1(m_logger->lastRequest().rawPath) == hanging && ++*seen == atRequest) {
                // Stops as soon as the logger receives the hung request, while the downloader is
                // still waiting for a reply.
                m_downloader->stop();
            }
        });
        QSignalSpy ended(m_downloader.get(), &RecordDownloader::ended);
        QVERIFY(m_downloader->start(m_access));
        // The stop must be counted from the moment the hung request arrived.
        QTRY_COMPARE(*seen, atRequest);
        QElapsedTimer sinceStop;
        sinceStop.start();
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 1000);
        QCOMPARE(ended.first().first().value<RecordDownloader::Outcome>(), RecordDownloader::Outcome::Stopped);
        QVERIFY(!m_downloader->isRunning());
        // The aborted request must close its connection to the logger, not just be ignored.
        QTRY_COMPARE_WITH_TIMEOUT(m_logger->openConnections(), 0, 1000);
        // Ending within a second shows the run did not wait for the request's time limit.
        QVERIFY2(sinceStop.elapsed() < 1000, qPrintable(QString::number(sinceStop.elapsed())));

        // A new start right after the stop must be accepted and must download everything.
        QVERIFY(m_downloader->start(m_access));
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 2, 20000);
        QCOMPARE(ended.last().first().value<RecordDownloader::Outcome>(), RecordDownloader::Outcome::Complete);
        QCOMPARE(storedRecords().size(), loggerRecords(*m_logger).size());
    }

    void keepsSetupsTheLoggerNoLongerReports_data()
    {
        QTest::addColumn<bool>("loggerHasSetups");
        QTest::addColumn<qint64>("oldSetupActive");
        QTest::newRow("others reported: the old one is inactive") << true << qint64(0);
        QTest::newRow("none reported: nothing changes") << false << qint64(1);
    }

    void keepsSetupsTheLoggerNoLongerReports()
    {
        QFETCH(bool, loggerHasSetups);
        QFETCH(qint64, oldSetupActive);
        const DBSetup old { QStringLiteral("old"), QStringLiteral("Eski"), QDateTime::fromSecsSinceEpoch(5, Qt::UTC),
            1 };
        // A channel bound to the old setup; it must stay stored either way.
        const DBChannel oldChannel { QStringLiteral("old"), 1, QStringLiteral("Seviye"), 1, 17, 1, 1, 16, 1, 1, 15 };
        QVERIFY(m_database->insertSetupsAndChannels({ old }, { oldChannel }));
        if (!loggerHasSetups) {
            // Replaces the setups route so the logger reports an empty list.
            m_logger->router().add("GET", setupsPath(), [](FakeContext &) {
                return FakeResponse::json(200, { { "setups", Json::array() } });
            });
        }
        QVERIFY(download());
        const QList<DBSetup> setups = CHECKED_VALUE(m_database->getSetups());
        // With setups reported, the logger's two are added to the old one, which becomes inactive;
        // with none reported, the old setup is left as it was.
        QCOMPARE(setups.size(), loggerHasSetups ? 3 : 1);
        const auto stored = std::find_if(
            setups.cbegin(), setups.cend(), [](const DBSetup &setup) { return setup.setupId == QLatin1String("old"); });
        QVERIFY(stored != setups.cend());
        QCOMPARE(stored->isActive, oldSetupActive);
        QVERIFY(CHECKED_VALUE(m_database->getChannels()).contains(oldChannel));
    }

    // A page that cannot be stored ends the run with the database's failure; the pages stored
    // before it stay, each whole.
    void aPageThatCannotBeStoredEndsTheRun()
    {
        // Renames the records table when the third page request arrives, so storing a page after
        // that fails.
        connect(m_logger.get(), &FakeLogger::requestReceived, this, [this] {
            // By the third page the first is stored; the second may be, or find no table.
            if (recordRequests(*m_logger).size() == 3) {
                // A separate connection with a 5000 ms busy timeout, so it waits for the
                // downloader's writes instead of failing on a locked database.
                SQLite::Database raw(m_database->dbPath().toStdString(), SQLite::OPEN_READWRITE, 5000);
                raw.exec("ALTER TABLE records RENAME TO kept");
            }
        });
        const Result<RecordDownloader::Outcome> outcome = download();
        QVERIFY(!outcome);
        // The failure passed on is the database's error, which names the missing table.
        QVERIFY2(outcome.error().contains(QLatin1String("records")), failureText(outcome));
        // The worker's connection may be closing meanwhile.
        SQLite::Database raw(m_database->dbPath().toStdString(), SQLite::OPEN_READONLY, 5000);
        // Records saved before the rename moved with it into "kept".
        const int kept = raw.execAndGet("SELECT COUNT(*) FROM kept").getInt();
        // Either the first page alone or both earlier pages were stored, each in full; a partly
        // stored page would give any other count.
        QVERIFY2(kept == 10 || kept == 10 + 12, QByteArray::number(kept));
    }

    void failsWithoutAnOpenDatabase()
    {
        // Closes the database connection before the run, so the run must fail before asking the
        // logger anything.
        m_database->dispose();
        QSignalSpy failed(m_downloader.get(), &RecordDownloader::failed);
        const Result<RecordDownloader::Outcome> outcome = download();
        QVERIFY(!outcome);
        QCOMPARE(outcome.error(), QStringLiteral("DB connection not found!"));
        QCOMPARE(failed.size(), 1);
        // The check for a connection comes before any page request.
        QVERIFY(recordRequests(*m_logger).isEmpty());
    }
};

// Runs the tests with a non-GUI application object, which is enough for the event loop, timers and
// network use here.
QTEST_GUILESS_MAIN(TestRecordDownload)
#include "tst_record_download.moc"
