// The collection of many saved stations at once, against one fake logger per station: each
// station's records reach its own database exactly once, each card follows its own station, and
// each station gets its own workbook.

#include "api/device_manager/logger_request.h"
#include "common/app_paths.h"
#include "common/freed_memory.h"
#include "common/timer_intervals.h"
#include "database/multi_connection_db_manager.h"
#include "database/record_db_manager.h"
#include "helpers/batch_record_collection.h"
#include "helpers/excel_creator.h"
#include "helpers/record_downloader.h"
#include "l10n/app_localizations.h"
#include "platform/memory_secret_store.h"
#include "routes/fake_record_state.h"
#include "routes/fake_status_state.h"
#include "support/checked_value.h"
#include "support/failure_text.h"
#include "support/fake_record_pages.h"
#include "support/task_wait.h"
#include "support/test_environment.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

using namespace FakeRecordPages;
using Entry = BatchRecordCollection::Entry;

Q_DECLARE_METATYPE(FakeFault)

namespace {

const QString connectionError = QStringLiteral("Bağlantı hatası!");
const QString completeText = QStringLiteral("Download complete!. Number of data downloaded: %1");
const QString upToDateText = QStringLiteral("Data is up to date! No new data to download.");

// A fake logger and the saved station that stands for it.
struct Station
{
    std::unique_ptr<FakeLogger> logger;
    Entry entry;

    QString uuid() const { return entry->station.uuid; }
    StationSettings settings() const
    {
        return *StationSettings::fromJson(logger->state().area<FakeStatusState>().stationSettings);
    }
};

} // namespace

class TestBatchRecordCollection : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> m_environment;
    std::vector<Station> m_stations;

    // A started logger with two days of records, and its active saved station.
    Station &addStation(int number)
    {
        Station station;
        station.logger = std::make_unique<FakeLogger>();
        [&] { QVERIFY(station.logger->start()); }();
        station.logger->addUser(QStringLiteral("admin"), QStringLiteral("secret"), 1);
        station.logger->state().area<FakeRecordState>().setDays(2);
        const QString uuid = QStringLiteral("5b1c2d3e-0000-4000-8000-00000000000%1").arg(number);
        station.logger->state().area<FakeStatusState>().stationSettings["uuid"] = uuid.toStdString();
        station.logger->state().area<FakeStatusState>().stationSettings["code"]
            = QStringLiteral("ST%1").arg(number).toStdString();

        MCStation saved;
        saved.isActive = 1;
        saved.username = QStringLiteral("admin");
        saved.password = QStringLiteral("secret");
        saved.ip = station.logger->address();
        saved.stationCode = QStringLiteral("ST%1").arg(number);
        saved.uuid = uuid;
        saved.gsmQuality = QStringLiteral("N/A");
        saved.bataryVoltage = QStringLiteral("N/A");
        station.entry = std::make_shared<MCStationOperation>(MCStationOperation::fromStation(saved, {}));
        m_stations.push_back(std::move(station));
        return m_stations.back();
    }

    QList<Entry> entries() const
    {
        QList<Entry> all;
        for (const Station &station : m_stations) {
            all.append(station.entry);
        }
        return all;
    }

    static QList<DBRecord> storedRecords(const QString &uuid)
    {
        RecordDBManager database;
        if (!database.setDBName(uuid) || !database.connectDB()) {
            return {};
        }
        return database.getAllRecords().value_or(QList<DBRecord>());
    }

    static bool hasWorkbook(const Station &station)
    {
        return QFile::exists(ExcelCreator::workbookPath(AppPaths::documents(), station.settings()));
    }

    // Runs a whole collection and waits for the workbooks it started.
    static void collect(BatchRecordCollection &collection, const QList<Entry> &entries)
    {
        WAIT_FOR_TASK(collection.downloadRecordFromDevice(entries));
        QTRY_COMPARE_WITH_TIMEOUT(collection.pendingWorkbooks(), 0, 20000);
    }

private Q_SLOTS:
    void init()
    {
        AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
        m_environment = std::make_unique<TestEnvironment>();
    }

    void cleanup()
    {
        m_stations.clear();
        m_environment.reset();
        RequestTimeLimits::reset();
        TimerIntervals::resetAll();
    }

    // Three stations at once, one of whose loggers goes away halfway and comes back: every record
    // of every logger ends up in its own station's database exactly once.
    void collectsEveryStationOnce()
    {
        MemorySecretStore secrets;
        MultiConnectionDBManager stationsFile(secrets);
        QVERIFY(stationsFile.connectDB());
        TaskWait::Deadline deadline;
        for (int number = 1; number <= 3; ++number) {
            Station &station = addStation(number);
            QVERIFY(WAIT_FOR_TASK_BY(stationsFile.insertDBStations(station.entry->station), deadline));
        }
        Station &away = m_stations[1];
        const quint16 awayPort = away.logger->port();
        auto pagesSeen = std::make_shared<int>(0);
        connect(away.logger.get(), &FakeLogger::requestReceived, this, [&away, pagesSeen] {
            if (QString::fromLatin1(away.logger->lastRequest().rawPath) == recordsPath() && ++*pagesSeen == 3) {
                QTimer::singleShot(0, away.logger.get(), &FakeLogger::stop);
            }
        });

        BatchRecordCollection collection(&stationsFile);
        collect(collection, entries());

        for (const Station &station : m_stations) {
            const QList<DBRecord> expected = loggerRecords(*station.logger);
            const QList<DBRecord> stored = storedRecords(station.uuid());
            if (&station == &away) {
                QCOMPARE(station.entry->statusMessage, connectionError);
                QVERIFY(station.entry->hasError);
                QVERIFY(!station.entry->isBusy);
                QVERIFY(!stored.isEmpty());
                QVERIFY(stored.size() < expected.size());
                QVERIFY(!hasWorkbook(station));
                continue;
            }
            QCOMPARE(sortedByKey(stored), sortedByKey(expected));
            QCOMPARE(station.entry->statusMessage, completeText.arg(expected.size()));
            QCOMPARE(station.entry->downloadedCount, expected.size());
            QVERIFY(!station.entry->hasError);
            QVERIFY(!station.entry->isBusy);
            QVERIFY(hasWorkbook(station));
        }

        // The refresh reached the cards and the saved stations: GSM 74, battery 12.1 V.
        const Result<QList<MCStation>> saved = WAIT_FOR_TASK(stationsFile.getDBStations());
        QVERIFY2(saved, failureText(saved));
        QCOMPARE(saved->at(0).gsmQuality, QStringLiteral("74"));
        QCOMPARE(saved->at(0).bataryVoltage, QStringLiteral("55"));
        QVERIFY(saved->at(0).lastConnectionTime);
        QCOMPARE(saved->at(0).latitude, 41.0255);
        QCOMPARE(saved->at(0).longitude, 34.0312);
        QVERIFY(!m_stations[0].entry->instantValues.isEmpty());
        qsizetype instantValues = 0;
        for (const Station &station : m_stations) {
            instantValues += station.entry->instantValues.size();
        }
        QCOMPARE(CHECKED_VALUE(stationsFile.getMCInstantValue()).size(), instantValues);

        QVERIFY(away.logger->start(awayPort));
        collect(collection, entries());
        for (const Station &station : m_stations) {
            const QList<DBRecord> expected = loggerRecords(*station.logger);
            QCOMPARE(sortedByKey(storedRecords(station.uuid())), sortedByKey(expected));
            QVERIFY(!station.entry->hasError);
            QVERIFY(hasWorkbook(station));
        }
        QCOMPARE(m_stations[0].entry->statusMessage, upToDateText);
        QVERIFY(away.entry->statusMessage.startsWith(completeText.arg(QString())));
        QVERIFY(away.entry->downloadedCount > 0);
    }

    // The memory the workbooks freed is handed back once a batch has ended and no other has started
    // for the quiet time, not after each workbook (each time costs every core a pause, and the next
    // workbook takes the memory again from the system): once for the three stations; once for two
    // runs when the second starts within the quiet time.
    void memoryHandedBackOncePerBatch_data()
    {
        QTest::addColumn<int>("quietMilliseconds");
        QTest::addColumn<int>("releasesForTwoRuns");
        QTest::newRow("second run after the quiet time") << 0 << 2;
        QTest::newRow("second run within the quiet time") << 2000 << 1;
    }

    void memoryHandedBackOncePerBatch()
    {
        QFETCH(int, quietMilliseconds);
        QFETCH(int, releasesForTwoRuns);
        for (int number = 1; number <= 3; ++number) {
            addStation(number);
        }
        TimerIntervals::setInterval(TimerInterval::FreedMemoryQuiet, std::chrono::milliseconds(quietMilliseconds));
        const int before = FreedMemoryRelease::startedReleases();
        BatchRecordCollection collection(nullptr);
        QList<int> releasesAtEachWorkbook;
        connect(&collection, &BatchRecordCollection::workbookEnded, this,
            [&releasesAtEachWorkbook] { releasesAtEachWorkbook.append(FreedMemoryRelease::startedReleases()); });

        collect(collection, entries());
        QCOMPARE(releasesAtEachWorkbook, (QList<int> { before, before, before }));
        if (quietMilliseconds == 0) {
            QTRY_COMPARE(FreedMemoryRelease::startedReleases(), before + 1);
        }

        collect(collection, entries());
        QTRY_COMPARE_WITH_TIMEOUT(FreedMemoryRelease::startedReleases(), before + releasesForTwoRuns, 10'000);
        QTest::qWait(50);
        QCOMPARE(FreedMemoryRelease::startedReleases(), before + releasesForTwoRuns);
    }

    // Passive stations are left alone.
    void skipsPassiveStations()
    {
        Station &active = addStation(1);
        Station &passive = addStation(2);
        passive.entry->station.isActive = 0;
        BatchRecordCollection collection(nullptr);
        collect(collection, entries());
        QCOMPARE(active.entry->statusMessage, completeText.arg(loggerRecords(*active.logger).size()));
        QVERIFY(passive.entry->statusMessage.isEmpty());
        QVERIFY(passive.logger->requests().isEmpty());
    }

    void cardLines_data()
    {
        QTest::addColumn<QList<Page>>("pages");
        QTest::addColumn<QStringList>("progress");
        QTest::addColumn<int>("count");

        // No progress line below 1 %.
        QTest::newRow("progress") << QList<Page> { { 990, { record(100), record(200) } }, { 985, { record(300) } },
            { 0, {} } } << QStringList { QStringLiteral("Downloading Data ...1 %"),
                QStringLiteral("Downloading Data ...100 %") } << 3;
        // Records came, so the data was not up to date.
        QTest::newRow("a first page with records that says nothing is left")
            << QList<Page> { { 0, { record(100), record(200) } }, { 0, {} } }
            << QStringList { QStringLiteral("Downloading Data ... 2 records") } << 2;
        // The logger's count says nothing of how far the run is: the records so far do.
        QTest::newRow("a count below what has arrived")
            << QList<Page> { { 3, { record(100), record(200) } }, { 3, { record(300), record(400) } }, { 0, {} } }
            << QStringList { QStringLiteral("Downloading Data ... 4 records") } << 4;
    }

    // Every line a card shows, in order, from the first request to the final count.
    void cardLines()
    {
        QFETCH(QList<Page>, pages);
        QFETCH(QStringList, progress);
        QFETCH(int, count);
        Station &station = addStation(1);
        scriptPages(*station.logger, pages);
        BatchRecordCollection collection(nullptr);
        QStringList lines;
        // The lines of the run, up to its final count. The workbook's own line comes after it, and a
        // workbook that fails at once can show it before the run has been awaited.
        const QString finalLine = completeText.arg(count);
        connect(&collection, &BatchRecordCollection::entryChanged, this, [&lines, finalLine](const Entry &entry) {
            if (!lines.isEmpty() && lines.constLast() == finalLine) {
                return;
            }
            if (lines.isEmpty() || lines.constLast() != entry->statusMessage) {
                lines.append(entry->statusMessage);
            }
        });
        WAIT_FOR_TASK(collection.downloadRecordFromDevice(entries()));
        disconnect(&collection, nullptr, this, nullptr);
        QTRY_COMPARE(collection.pendingWorkbooks(), 0);
        const QStringList expected = QStringList { QStringLiteral("Parametre okunuyor.."),
                                         QStringLiteral("Initializing data download."),
                                         QStringLiteral("Downloading all the data..") }
            + progress + QStringList { finalLine };
        QCOMPARE(lines.join(QLatin1Char('|')), expected.join(QLatin1Char('|')));
        QCOMPARE(station.entry->downloadedCount, count);
    }

    // Any failure before the workbook ends the station's task with its text on a red card and no
    // workbook; the other stations go on.
    void failures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<FakeFault>("fault");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("recordsAsked");

        QTest::newRow("login refused") << QStringLiteral("/api/v1/authentication")
                                       << FakeFault::status(401, { { "msg", "Kullanıcı adı veya şifre hatalı" } })
                                       << QStringLiteral("Kullanıcı adı veya şifre hatalı") << false;
        QTest::newRow("status unreadable")
            << QStringLiteral("/api/v1/device-status")
            << FakeFault::reply(FakeResponse::raw(200, "application/json", "{\"status\":")) << connectionError << false;
        QTest::newRow("dropped on the setups") << setupsPath() << FakeFault { .kind = FakeFault::Kind::Reset }
                                               << connectionError << false;
        FakeFault thirdPage = FakeFault::status(500, { { "msg", "Kayıt okunamadı" } });
        thirdPage.after = 2;
        QTest::newRow("a page refused halfway")
            << recordsPath() << thirdPage << QStringLiteral("Kayıt okunamadı") << true;
        // Another logger now answers at the saved address: nothing of it is written.
        QTest::newRow("another station at the address")
            << QStringLiteral("/api/v1/station-settings")
            << FakeFault::status(200,
                   { { "code", "X1" }, { "qdu_rbn", "1-2-3" }, { "name", "Başka" },
                       { "uuid", "5b1c2d3e-0000-4000-8000-0000000000ff" } })
            << BatchRecordCollection::otherStationText() << false;
    }

    void failures()
    {
        QFETCH(QString, path);
        QFETCH(FakeFault, fault);
        QFETCH(QString, text);
        QFETCH(bool, recordsAsked);

        Station &failing = addStation(1);
        Station &healthy = addStation(2);
        failing.logger->setFault(path, fault);
        QList<QString> workbookFailures;
        BatchRecordCollection collection(nullptr);
        connect(&collection, &BatchRecordCollection::workbookEnded, this,
            [&workbookFailures](const QString &, const QString &, const QString &failure) {
                workbookFailures.append(failure);
            });
        collect(collection, entries());

        QCOMPARE(failing.entry->statusMessage, text);
        QVERIFY(failing.entry->hasError);
        QVERIFY(!failing.entry->isBusy);
        QCOMPARE(!recordRequests(*failing.logger).isEmpty(), recordsAsked);
        QCOMPARE(storedRecords(failing.uuid()).isEmpty(), !recordsAsked);
        QVERIFY(!hasWorkbook(failing));
        QCOMPARE(healthy.entry->statusMessage, completeText.arg(loggerRecords(*healthy.logger).size()));
        QVERIFY(hasWorkbook(healthy));
        QCOMPARE(workbookFailures, QList<QString>({ QString() }));
    }

    // A second collection of a station whose collection is going on is refused on its card; the
    // first one goes on undisturbed.
    void oneCollectionPerStation()
    {
        Station &station = addStation(1);
        station.logger->setFault(QStringLiteral("/api/v1/authentication"), FakeFault::delayed(std::chrono::milliseconds(200)));
        const Entry twin = std::make_shared<MCStationOperation>(*station.entry);
        BatchRecordCollection first(nullptr);
        BatchRecordCollection second(nullptr);
        QCoro::Task<> running = first.downloadRecordFromDevice({ station.entry });
        QVERIFY(BatchRecordCollection::isCollecting(station.uuid()));
        WAIT_FOR_TASK(second.downloadRecordFromDevice({ twin }));
        QCOMPARE(twin->statusMessage, RecordDownloader::alreadyRunningText());
        QVERIFY(twin->hasError);

        WAIT_FOR_TASK(std::move(running));
        QTRY_COMPARE(first.pendingWorkbooks(), 0);
        QVERIFY(!BatchRecordCollection::isCollecting(station.uuid()));
        QCOMPARE(station.entry->statusMessage, completeText.arg(loggerRecords(*station.logger).size()));
        int logins = 0;
        for (const FakeRequest &request : station.logger->requests()) {
            logins += QString::fromLatin1(request.rawPath) == QStringLiteral("/api/v1/authentication") ? 1 : 0;
        }
        QCOMPARE(logins, 1);
    }

    // A workbook that cannot be written is told on the station's card, not hidden behind the
    // completion text; the records stay stored.
    void workbookFailureOnCard()
    {
        Station &station = addStation(1);
        // A file where the workbook folder belongs.
        QVERIFY(QDir().mkpath(AppPaths::root()));
        QFile blocker(AppPaths::root() + QStringLiteral("/Excel"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QString failure;
        BatchRecordCollection collection(nullptr);
        connect(&collection, &BatchRecordCollection::workbookEnded, this,
            [&failure](const QString &, const QString &, const QString &text) { failure = text; });
        collect(collection, entries());

        QVERIFY(!failure.isEmpty());
        QCOMPARE(station.entry->statusMessage, failure);
        QVERIFY(station.entry->hasError);
        QCOMPARE(storedRecords(station.uuid()).size(), loggerRecords(*station.logger).size());
    }

    // Deleting the collection mid-run ends its tasks quietly and frees their stations.
    void deletedMidRun()
    {
        Station &station = addStation(1);
        station.logger->setFault(recordsPath(), FakeFault::delayed(std::chrono::milliseconds(50)));
        auto collection = std::make_unique<BatchRecordCollection>(nullptr);
        QCoro::Task<> running = collection->downloadRecordFromDevice({ station.entry });
        QTRY_VERIFY(!recordRequests(*station.logger).isEmpty());
        collection.reset();
        QVERIFY(!BatchRecordCollection::isCollecting(station.uuid()));
        WAIT_FOR_TASK(std::move(running));
        const qsizetype asked = recordRequests(*station.logger).size();
        QTest::qWait(200);
        QCOMPARE(recordRequests(*station.logger).size(), asked);
    }

    void deletedWhileARequestHangs_data()
    {
        QTest::addColumn<QString>("hanging");
        QTest::newRow("the login, asked from the request thread") << QStringLiteral("/api/v1/authentication");
        QTest::newRow("the station settings, asked from this thread") << QStringLiteral("/api/v1/station-settings");
        QTest::newRow("the setups of the download") << setupsPath();
        QTest::newRow("a page of the download") << recordsPath();
    }

    // Leaving the station list while a logger keeps a request waiting: the request is aborted at
    // once (the logger sees its connection close) instead of at its time limit, the run ends, and
    // the station's next collection goes through.
    void deletedWhileARequestHangs()
    {
        QFETCH(QString, hanging);
        Station &station = addStation(1);
        FakeFault silent = FakeFault::noAnswer();
        silent.times = 1;
        station.logger->setFault(hanging, silent);
        auto collection = std::make_unique<BatchRecordCollection>(nullptr);
        QCoro::Task<> running = collection->downloadRecordFromDevice({ station.entry });
        QTRY_VERIFY(std::any_of(station.logger->requests().cbegin(), station.logger->requests().cend(),
            [&hanging](const FakeRequest &request) { return QString::fromLatin1(request.rawPath) == hanging; }));

        QElapsedTimer sinceLeaving;
        sinceLeaving.start();
        collection.reset();
        WAIT_FOR_TASK(std::move(running));
        QTRY_COMPARE_WITH_TIMEOUT(station.logger->openConnections(), 0, 1000);
        QVERIFY2(sinceLeaving.elapsed() < 1000, qPrintable(QString::number(sinceLeaving.elapsed())));

        BatchRecordCollection next(nullptr);
        collect(next, { station.entry });
        QCOMPARE(station.entry->statusMessage, completeText.arg(loggerRecords(*station.logger).size()));
        QCOMPARE(storedRecords(station.uuid()).size(), loggerRecords(*station.logger).size());
    }
};

QTEST_GUILESS_MAIN(TestBatchRecordCollection)
#include "tst_batch_record_collection.moc"
