/*
 * Exercises the system-log pipeline end to end. DBSystemLogsManager stores entries in a
 * per-station SQLite file. SystemLogDownloader pages entries from a fake logger, reached through
 * LoggerSession, into that store. SystemLogsTableModel turns stored rows into table cells. Each
 * test gets a fresh environment, session and database from init, and cleanup tears them down.
 * Helpers seed the fake logger's log, swap its page handler for a custom selector and read back
 * the start_date and limit of every page request, so tests check both the stored rows and the
 * exact request sequence.
 */
#include "components/system_logs_table_model.h"
#include "constants/system_log_names_manager.h"
#include "database/db_system_logs_manager.h"
#include "helpers/system_log_downloader.h"
#include "l10n/app_localizations.h"
#include "routes/fake_area_support.h"
#include "routes/fake_system_log_state.h"
#include "support/checked_value.h"
#include "support/failure_text.h"
#include "support/logger_session.h"
#include "support/task_wait.h"
#include "support/test_environment.h"

#include <QCoro/QCoroTask>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QTest>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <memory>

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

// Lets FakeFault be a QTest data column, which QFETCH in failureOnALaterPage needs.
Q_DECLARE_METATYPE(FakeFault)

namespace {

// Used as the database name, so it also ends up as the file name that fileLayout checks.
const QString stationUuid = QStringLiteral("7c1e2f3a-4b5c-4d6e-8f70-a1b2c3d4e5f6");
// Epoch milliseconds that every entry time in these tests is offset from.
constexpr qint64 baseTime = 1'720'000'000'000;

// Builds a stored entry in field order id, time, creator, address, action type, details; the time
// is read as UTC so the same milliseconds always give the same instant.
DBSystemLogs entry(qint64 id, qint64 milliseconds, int actionType = 2, const QString &details = QStringLiteral("{}"),
    const QString &ipAddress = QStringLiteral("192.168.1.20"), const QString &createdBy = QStringLiteral("admin"))
{
    return { id, QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC), createdBy, ipAddress, actionType, details };
}

// Keeps the ids in list order, so a comparison also checks the order rows came back in.
QList<qint64> idsOf(const QList<DBSystemLogs> &entries)
{
    QList<qint64> ids;
    for (const DBSystemLogs &item : entries) {
        ids.append(item.id);
    }
    return ids;
}

// Entries the fake logger holds at exactly the given times, ids counting on from its last one.
void addAt(FakeSystemLogState &logs, const QList<qint64> &times)
{
    // Post-increment hands out consecutive ids: after emptyLog, three times give ids 1, 2, 3 and
    // leave nextId at 4.
    for (const qint64 time : times) {
        logs.entries.append(
            { logs.nextId++, time, QStringLiteral("admin"), QStringLiteral("10.0.0.5"), 2, QStringLiteral("{}") });
    }
}

// A logger that reads a page's start as "from" instead of "after".
QList<FakeSystemLogState::Entry> fromTheStartOn(const FakeSystemLogState &state, const FakePageQuery &page)
{
    // Walks the entries in stored order, so a page is the first `limit` entries at or after the
    // start; an entry exactly at the start is sent back too.
    QList<FakeSystemLogState::Entry> selected;
    for (const FakeSystemLogState::Entry &item : state.entries) {
        if (item.createdAt >= page.startDate && selected.size() < page.limit) {
            selected.append(item);
        }
    }
    return selected;
}

// Times one second apart: a count of 3 gives baseTime, baseTime + 1000 and baseTime + 2000.
QList<qint64> evenlySpaced(int count, qint64 first = baseTime)
{
    QList<qint64> times;
    for (int i = 0; i < count; ++i) {
        times.append(first + i * 1000);
    }
    return times;
}

} // namespace

// Fixture is rebuilt per test function; the helpers below work on the current session's fake
// logger and the current database.
class TestSystemLogs : public QObject
{
    Q_OBJECT

private:
    // Owns the temporary documents location that the database path is built under, so it must
    // outlive the database.
    std::unique_ptr<TestEnvironment> m_environment;
    std::unique_ptr<LoggerSession> m_session;
    std::unique_ptr<DBSystemLogsManager> m_database;

    // Returns a reference into state that the session owns, valid only until cleanup resets the
    // session.
    FakeSystemLogState &logs() { return m_session->logger().state().area<FakeSystemLogState>(); }

    // A logger whose log holds exactly the entries added after this, from id 1 on.
    FakeSystemLogState &emptyLog()
    {
        logs().entries.clear();
        // Restarting ids at 1 lets tests name stored entries by position, as in
        // sameMillisecondAcrossPages.
        logs().nextId = 1;
        return logs();
    }

    Result<int> download(SystemLogDownloader &downloader)
    {
        // Runs one pass with the session's base address and token and blocks until the coroutine
        // finishes.
        return WAIT_FOR_TASK(downloader.run({ m_session->base(), m_session->token() }));
    }

    // The start_date of every system-log page asked for, in order; each asks for 100 entries.
    QList<qint64> startsAskedFor() const
    {
        QList<qint64> starts;
        for (const FakeRequest &request : m_session->logger().requests()) {
            // Only system-log pages count, so other requests the session makes do not shift the
            // list; a missing start_date reads as 0.
            if (request.rawPath == "/api/v1/system-logs") {
                starts.append(request.queryValue(QStringLiteral("start_date")).toLongLong());
            }
        }
        return starts;
    }

    // The logger's pages as `select` picks them instead of its own reading of the query.
    void servePages(
        std::function<QList<FakeSystemLogState::Entry>(const FakeSystemLogState &, const FakePageQuery &)> select)
    {
        // Replaces the logger's own handler for the route; `select` is captured by value, so the
        // lambda passed in need not outlive this call.
        m_session->logger().router().add("GET", QStringLiteral("/api/v1/system-logs"), [select](FakeContext &context) {
            Json entries = Json::array();
            // A query that cannot be parsed falls back to a default-built page query instead of
            // failing the request.
            const FakePageQuery page = FakePageQuery::of(context.request).value_or(FakePageQuery {});
            for (const FakeSystemLogState::Entry &item : select(context.state.area<FakeSystemLogState>(), page)) {
                entries.push_back(FakeSystemLogState::toJson(item));
            }
            // Answers in the same {"logs": [...]} shape with status 200, so only which entries are
            // chosen differs from the usual handler.
            return FakeResponse::json(200, { { "logs", entries } });
        });
    }

    QList<DBSystemLogs> stored()
    {
        const Result<QList<DBSystemLogs>> all = m_database->getAllSystemLogs();
        // QVERIFY returns from the enclosing function, which must be void, so it runs in an
        // immediately called lambda; on failure the test is marked failed and an empty list is
        // returned.
        [&] { QVERIFY2(all.has_value(), failureText(all).constData()); }();
        return all.value_or(QList<DBSystemLogs>());
    }

private Q_SLOTS:
    void init()
    {
        m_environment = std::make_unique<TestEnvironment>();
        // Status texts compared below are English, so the language is set before any downloader is
        // built.
        AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
        // Action type names have to be loaded for tableRows to see names in place of numbers.
        SystemLogNamesManager::loadActionType();
        m_session = std::make_unique<LoggerSession>();
        m_database = std::make_unique<DBSystemLogsManager>();
        // The name is set before connecting, since connectDB opens the file this name points to.
        QVERIFY(m_database->setDBName(stationUuid));
        const Result<void> opened = m_database->connectDB();
        QVERIFY2(opened.has_value(), failureText(opened).constData());
    }

    void cleanup()
    {
        // Database first, then session, then environment, so the file is closed before its folder
        // is torn down.
        m_database.reset();
        m_session.reset();
        m_environment.reset();
    }

    void namesAccepted_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("uuid") << stationUuid << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("parent folder") << QStringLiteral("../x") << false;
        // Each refused row tries a different way a name could reach outside the databases folder.
        QTest::newRow("separator") << QStringLiteral("a/b") << false;
        QTest::newRow("drive") << QStringLiteral("C:x") << false;
    }

    // The name becomes a file name: what could lead elsewhere is refused and the last name kept.
    void namesAccepted()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        DBSystemLogsManager manager;
        // A name is set first, so a refused name can be shown to leave it unchanged.
        QVERIFY(manager.setDBName(QStringLiteral("first")));
        QCOMPARE(manager.setDBName(name), accepted);
        QCOMPARE(manager.dbName(), accepted ? name : QStringLiteral("first"));
    }

    void withoutConnection()
    {
        DBSystemLogsManager manager;
        // An empty name is refused, so there is no path and connectDB fails; every later call
        // reports the missing connection.
        QVERIFY(!manager.setDBName(QString()));
        QVERIFY(!manager.connectDB());
        QVERIFY(manager.dbPath().isEmpty());
        QCOMPARE(CHECKED_ERROR(manager.getAllSystemLogs()), QStringLiteral("DB connection not found!"));
        QCOMPARE(CHECKED_ERROR(manager.getLastSystemLogsByTimestamp()), QStringLiteral("DB connection not found!"));
        QCOMPARE(CHECKED_ERROR(manager.insertSystemLogs({ entry(1, baseTime) })),
            QStringLiteral("DB connection not found!"));

        // A download without a database asks the logger nothing.
        SystemLogDownloader downloader(manager);
        // The downloader reports the missing connection before it sends any request, as the empty
        // request list shows.
        QCOMPARE(CHECKED_ERROR(download(downloader)), QStringLiteral("DB connection not found!"));
        QVERIFY(m_session->logger().requests().isEmpty());
    }

    // The file other programs may read: where it is, its journal mode, version and table.
    void fileLayout()
    {
        const QString path = m_database->dbPath();
        // Comparing absolute paths makes the check independent of how either path was spelled.
        QCOMPARE(QFileInfo(path).absoluteFilePath(),
            QFileInfo(m_environment->documentsPath() + QStringLiteral("/stelvane/databases/systemlogs/") + stationUuid
                + QStringLiteral(".db"))
                .absoluteFilePath());
        SQLite::Database file(path.toStdString(), SQLite::OPEN_READONLY);
        QCOMPARE(QString::fromStdString(file.execAndGet("PRAGMA journal_mode").getString()), QStringLiteral("wal"));
        QCOMPARE(file.execAndGet("PRAGMA user_version").getInt(), 1);
        QStringList columns;
        // Each column is recorded as name, declared type, not-null flag and its position in the
        // primary key, 0 meaning not part of it.
        SQLite::Statement info(file, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('systemlogs')");
        while (info.executeStep()) {
            columns.append(
                QStringLiteral("%1 %2 %3 %4")
                    .arg(QString::fromUtf8(info.getColumn(0).getText()), QString::fromUtf8(info.getColumn(1).getText()))
                    .arg(info.getColumn(2).getInt())
                    .arg(info.getColumn(3).getInt()));
        }
        // pk values 1 and 2 make id and created_at together the primary key, which is why one id
        // at two times gives two rows in storingAndReading.
        QCOMPARE(columns,
            QStringList({ QStringLiteral("id INTEGER 1 1"), QStringLiteral("created_at timestamp 1 2"),
                QStringLiteral("created_by TEXT 1 0"), QStringLiteral("ip_address TEXT 1 0"),
                QStringLiteral("action_type INTEGER 1 0"), QStringLiteral("action_data_as_json TEXT 1 0") }));
    }

    void storingAndReading()
    {
        // An empty table gives an empty optional, not an error.
        QCOMPARE(CHECKED_VALUE(m_database->getLastSystemLogsByTimestamp()), std::nullopt);
        QVERIFY(stored().isEmpty());

        // Milliseconds survive the round trip; the same id at another time is another entry.
        const DBSystemLogs late = entry(7, baseTime + 2'001, 5, QStringLiteral(R"({"file_name":"onboard_1.jpg"})"));
        const DBSystemLogs early = entry(7, baseTime + 1'999, 1);
        const DBSystemLogs sameMillisecond = entry(3, baseTime + 2'001, 4);
        // Three rows are added even though two share id 7, because their times differ by two
        // milliseconds.
        QCOMPARE(CHECKED_VALUE(m_database->insertSystemLogs({ late, early, sameMillisecond })).added, 3);
        // Rows come back ordered by time and then by id: id 3 comes before id 7 at baseTime +
        // 2001, and `early` at + 1999 comes first.
        QCOMPARE(stored(), (QList<DBSystemLogs> { early, sameMillisecond, late }));
        // The "last" entry is the one inserted last: sameMillisecond ties on time with `late` and
        // wins only because it was written after it.
        QCOMPARE(CHECKED_VALUE(m_database->getLastSystemLogsByTimestamp()), std::optional(sameMillisecond));

        // A held entry sent changed is brought up to date where it is, so it does not become the
        // entry written last; one sent unchanged is left alone.
        DBSystemLogs changed = late;
        changed.createdBy = QStringLiteral("someone else");
        changed.actionDataAsJson = QStringLiteral(R"({"file_name":"onboard_2.jpg"})");
        const DBSystemLogs fresh = entry(8, baseTime + 500);
        const DBSystemLogsManager::Stored second
            = CHECKED_VALUE(m_database->insertSystemLogs({ changed, fresh, early }));
        // fresh is new, changed replaces its stored copy, and early matches what is held, so it
        // counts as neither.
        QCOMPARE(second.added, 1);
        QCOMPARE(second.refreshed, 1);
        QCOMPARE(stored(), (QList<DBSystemLogs> { fresh, early, sameMillisecond, changed }));
        // fresh is the earliest time of all at baseTime + 500, yet it is returned, because it was
        // written last and the refreshed row was not.
        QCOMPARE(CHECKED_VALUE(m_database->getLastSystemLogsByTimestamp()), std::optional(fresh));
    }

    // A row another program wrote with a time that is no number fails the read instead of
    // showing a wrong date.
    void mistypedRowFailsTheRead()
    {
        QCOMPARE(CHECKED_VALUE(m_database->insertSystemLogs({ entry(1, baseTime) })).added, 1);
        {
            SQLite::Database file(m_database->dbPath().toStdString(), SQLite::OPEN_READWRITE);
            // The time is stored as text that cannot be read as milliseconds.
            file.exec("INSERT INTO systemlogs VALUES (2, 'yesterday', 'admin', '10.0.0.1', 2, '{}')");
        }
        // Both reads fail on the bad row rather than skipping it.
        QVERIFY(!m_database->getAllSystemLogs());
        QVERIFY(!m_database->getLastSystemLogsByTimestamp());
    }

    void downloadInPages_data()
    {
        QTest::addColumn<int>("onLogger");
        QTest::addColumn<int>("alreadyHeld");
        QTest::addColumn<QList<qint64>>("starts");
        QTest::addColumn<QStringList>("statuses");
        const QString initializing = QStringLiteral("Initializing data download.");
        const QString all = QStringLiteral("Downloading all the data..");
        const QString upToDate = QStringLiteral("Data is up to date! No new data to download.");
        // One millisecond before the time of the index-th evenly spaced entry, so a page asked
        // from at(i) begins with entry i.
        const auto at = [](int index) { return baseTime + index * 1000 - 1; };
        // An empty logger still gets one page request from 0, and the pass reports that nothing
        // was new.
        QTest::newRow("nothing anywhere")
            << 0 << 0 << QList<qint64> { 0 } << QStringList { initializing, all, upToDate };
        // Each page is asked from just before the entry stored last, which comes back and is skipped.
        QTest::newRow("250 in pages of 100")
            << 250 << 0 << QList<qint64> { 0, at(99), at(198), at(249) }
            << QStringList { initializing, all, QStringLiteral("Download complete!. Number of data downloaded: 250") };
        // With entries already held, the first page starts from the last one held, and the "all
        // the data" status is never shown.
        QTest::newRow("all held") << 30 << 30 << QList<qint64> { at(29) } << QStringList { initializing, upToDate };
        // at(99) returns entries 99–129, of which 30 are new; at(129) returns only held entry 129.
        // A short page alone does not end the pass.
        QTest::newRow("new ones after those held")
            << 130 << 100 << QList<qint64> { at(99), at(129) }
            << QStringList { initializing, QStringLiteral("Download complete!. Number of data downloaded: 30") };
    }

    void downloadInPages()
    {
        QFETCH(int, onLogger);
        QFETCH(int, alreadyHeld);
        QFETCH(QList<qint64>, starts);
        QFETCH(QStringList, statuses);
        emptyLog();
        addAt(logs(), evenlySpaced(onLogger));
        QList<DBSystemLogs> held;
        for (int i = 0; i < alreadyHeld; ++i) {
            // The first alreadyHeld logger entries are copied into the database as if an earlier
            // pass had stored them.
            const FakeSystemLogState::Entry &kept = logs().entries.at(i);
            held.append({ kept.id, QDateTime::fromMSecsSinceEpoch(kept.createdAt, Qt::UTC), kept.createdBy,
                kept.ipAddress, kept.actionType, kept.actionDataAsJson });
        }
        QCOMPARE(CHECKED_VALUE(m_database->insertSystemLogs(held)).added, alreadyHeld);

        SystemLogDownloader downloader(*m_database);
        QStringList seen;
        // Records each status the first time it appears in a row, so repeated stateChanged signals
        // with the same text count once.
        connect(&downloader, &SystemLogDownloader::stateChanged, this, [&] {
            if (seen.isEmpty() || seen.constLast() != downloader.statusText()) {
                seen.append(downloader.statusText());
            }
        });
        const Result<int> done = download(downloader);
        QVERIFY2(done.has_value(), failureText(done).constData());
        // The returned count and downloadedCount both hold only entries new in this pass.
        QCOMPARE(*done, onLogger - alreadyHeld);
        QCOMPARE(downloader.downloadedCount(), onLogger - alreadyHeld);
        QCOMPARE(startsAskedFor(), starts);
        // Every page is asked for with a limit of 100 here; only full pages of held entries ask
        // for more.
        for (const FakeRequest &request : m_session->logger().requests()) {
            QCOMPARE(request.queryValue(QStringLiteral("limit")), QStringLiteral("100"));
        }
        QCOMPARE(seen, statuses);
        QCOMPARE(stored().size(), onLogger);
        QVERIFY(!downloader.isRunning());
    }

    void sameMillisecondAcrossPages_data()
    {
        QTest::addColumn<bool>("startIsInclusive");
        QTest::newRow("logger gives what is after the start") << false;
        QTest::newRow("logger gives what is from the start on") << true;
    }

    // The 100th and 101st entries share a millisecond: the first ends a page, the second begins the
    // next. Both are kept, whichever way the logger reads its start.
    void sameMillisecondAcrossPages()
    {
        QFETCH(bool, startIsInclusive);
        emptyLog();
        QList<qint64> times = evenlySpaced(99);
        // Ids 100 and 101 share baseTime + 200000, so the first page of 100 ends on id 100 and id
        // 101 comes next; id 102 follows later.
        times << baseTime + 200'000 << baseTime + 200'000 << baseTime + 300'000;
        addAt(logs(), times);
        if (startIsInclusive) {
            // The next page is asked from one millisecond before id 100's time, so an inclusive or
            // exclusive start sends back ids 100–102 alike.
            servePages(&fromTheStartOn);
        }
        SystemLogDownloader downloader(*m_database);
        QCOMPARE(CHECKED_VALUE(download(downloader)), 102);
        // Positions 98 to 101 hold ids 99 to 102, so neither entry of the shared millisecond is
        // lost and none is doubled.
        QCOMPARE(idsOf(stored()).mid(98, 4), (QList<qint64> { 99, 100, 101, 102 }));
    }

    // The limit of every system-log page asked for, in order.
    QList<int> limitsAskedFor() const
    {
        QList<int> limits;
        for (const FakeRequest &request : m_session->logger().requests()) {
            if (request.rawPath == "/api/v1/system-logs") {
                // A missing limit parses as 0.
                limits.append(request.queryValue(QStringLiteral("limit")).toInt());
            }
        }
        return limits;
    }

    // Pages that come back full of entries already held: more entries in one millisecond than a
    // page holds are all fetched in a larger page (or, where the logger gives no more, the pass goes
    // on after that millisecond); a logger that ignores the start makes the pass fail.
    void fullPagesOfHeldEntries_data()
    {
        QTest::addColumn<QString>("logger");
        QTest::addColumn<int>("storedCount");
        QTest::addColumn<QList<qint64>>("starts");
        QTest::addColumn<QList<int>>("limits");
        QTest::addColumn<QString>("failure");
        // The line the final status ends with when entries of a millisecond were skipped.
        QTest::addColumn<QString>("skipped");

        const qint64 crowded = baseTime;
        // Formatted in local time to milliseconds, like the time the downloader names in its note.
        const QString crowdedTime = QDateTime::fromMSecsSinceEpoch(crowded, Qt::UTC)
                                        .toLocalTime()
                                        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        const QString skipped = QStringLiteral(
            "Entries of %1 past the first 100 could not be read: the logger sends no more of one millisecond.")
                                    .arg(crowdedTime);
        // All 150 share one time: start 0 gives 100; crowded − 1 with limit 100 comes back full of
        // held entries, so the same start is asked again with limit 1000, which brings all 150.
        QTest::newRow("150 in one millisecond, after the start")
            << QStringLiteral("after") << 150 << QList<qint64> { 0, crowded - 1, crowded - 1 }
            << QList<int> { 100, 100, 1000 } << QString() << QString();
        QTest::newRow("150 in one millisecond, from the start on")
            << QStringLiteral("from") << 150 << QList<qint64> { 0, crowded - 1, crowded - 1 }
            << QList<int> { 100, 100, 1000 } << QString() << QString();
        // The 1000 page comes back capped at 100, all held, so the pass goes on from the crowded
        // millisecond itself, finds nothing after it, keeps 100 and adds the note.
        QTest::newRow("150 in one millisecond, pages never above 100")
            << QStringLiteral("capped") << 100 << QList<qint64> { 0, crowded - 1, crowded - 1, crowded }
            << QList<int> { 100, 100, 1000, 100 } << QString() << skipped;
        // Same as the capped row, done twice: after going on from crowded it stores the first 100
        // of crowded + 5 and then repeats the limit-100, limit-1000, go-on sequence at crowded + 4
        // and crowded + 5, keeping 200.
        QTest::newRow("150 in each of two milliseconds, pages never above 100")
            << QStringLiteral("capped, two") << 200
            << QList<qint64> { 0, crowded - 1, crowded - 1, crowded, crowded + 4, crowded + 4, crowded + 5 }
            << QList<int> { 100, 100, 1000, 100, 100, 1000, 100 } << QString()
            << skipped + QStringLiteral(" So it is for one more millisecond.");
        const qint64 last = baseTime + 99'000;
        // The page is always the first 100. Asked from last − 1, then last, then last + 1, each
        // page brings only held entries, and the pass fails with noProgressText after 100 stored.
        QTest::newRow("start ignored")
            << QStringLiteral("ignoring") << 100 << QList<qint64> { 0, last - 1, last, last + 1 }
            << QList<int> { 100, 100, 100, 100 } << SystemLogDownloader::noProgressText() << QString();
    }

    void fullPagesOfHeldEntries()
    {
        QFETCH(QString, logger);
        QFETCH(int, storedCount);
        QFETCH(QList<qint64>, starts);
        QFETCH(QList<int>, limits);
        QFETCH(QString, failure);
        QFETCH(QString, skipped);
        emptyLog();
        if (logger == QLatin1String("ignoring")) {
            // Spread over distinct seconds, so the full held pages here are not one crowded
            // millisecond.
            addAt(logs(), evenlySpaced(150));
            servePages([](const FakeSystemLogState &state, const FakePageQuery &) { return state.page(0, 100); });
        } else {
            // Ids 1–150, all at baseTime.
            addAt(logs(), QList<qint64>(150, baseTime));
        }
        if (logger == QLatin1String("capped, two")) {
            // Ids 151–300, all five milliseconds after the first crowd.
            addAt(logs(), QList<qint64>(150, baseTime + 5));
        }
        if (logger == QLatin1String("from")) {
            servePages(&fromTheStartOn);
        } else if (logger.startsWith(QLatin1String("capped"))) {
            servePages([](const FakeSystemLogState &state, const FakePageQuery &page) {
                // The logger's own reading of the start, but never more than 100 entries however
                // large a limit is asked.
                return state.page(page.startDate, std::min(page.limit, 100));
            });
        }
        SystemLogDownloader downloader(*m_database);
        const Result<int> done = download(downloader);
        if (failure.isEmpty()) {
            QCOMPARE(CHECKED_VALUE(done), storedCount);
            const QString complete = QStringLiteral("Download complete!. Number of data downloaded: %1").arg(storedCount);
            // The completion line alone, or followed by a newline and the skipped note when a
            // millisecond could not be read in full.
            QCOMPARE(downloader.statusText(), skipped.isEmpty() ? complete : complete + QLatin1Char('\n') + skipped);
        } else {
            QCOMPARE(done.error(), failure);
        }
        QCOMPARE(startsAskedFor(), starts);
        QCOMPARE(limitsAskedFor(), limits);
        QCOMPARE(stored().size(), storedCount);
        QVERIFY(!downloader.isRunning());
    }

    // A crowded millisecond whose entries all came in a larger page is whole: downloading again
    // finds nothing new and tells of nothing skipped.
    void crowdedMillisecondDownloadedAgain()
    {
        emptyLog();
        addAt(logs(), QList<qint64>(150, baseTime));
        SystemLogDownloader downloader(*m_database);
        QCOMPARE(CHECKED_VALUE(download(downloader)), 150);
        // Clearing the requests leaves only the second pass's requests for limitsAskedFor.
        m_session->logger().clearRequests();
        QCOMPARE(CHECKED_VALUE(download(downloader)), 0);
        QCOMPARE(downloader.statusText(), QStringLiteral("Data is up to date! No new data to download."));
        // The second pass asks with 100, gets a full page of held entries, asks with 1000, and
        // finds all 150 held.
        QCOMPARE(limitsAskedFor(), (QList<int> { 100, 1000 }));
    }

    // The entry the next page begins with comes back changed: the stored copy follows it, and the
    // pass counts it, while the next pass still goes on from the entry written last.
    void entrySentAgainChanged()
    {
        emptyLog();
        addAt(logs(), evenlySpaced(3));
        SystemLogDownloader downloader(*m_database);
        QCOMPARE(CHECKED_VALUE(download(downloader)), 3);
        // The entry the next page begins with is id 3, the one stored last.
        logs().entries.last().actionDataAsJson = QStringLiteral(R"({"file_name":"onboard_9.jpg"})");
        addAt(logs(), { baseTime + 10'000 });
        // 2 counts the refreshed id 3 and the new id 4.
        QCOMPARE(CHECKED_VALUE(download(downloader)), 2);
        QCOMPARE(downloader.statusText(), QStringLiteral("Download complete!. Number of data downloaded: 2"));
        // Position 2 is id 3, refreshed in place.
        QCOMPARE(stored().at(2).actionDataAsJson, QStringLiteral(R"({"file_name":"onboard_9.jpg"})"));
        QCOMPARE(stored().size(), 4);
        m_session->logger().clearRequests();
        QCOMPARE(CHECKED_VALUE(download(downloader)), 0);
        // The third pass starts just before id 4, the entry written last, not before the refreshed
        // id 3.
        QCOMPARE(startsAskedFor(), QList<qint64> { baseTime + 10'000 - 1 });
    }

    void logThatNeverEnds_data()
    {
        QTest::addColumn<int>("detailLength");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("pages");

        // Limit 1000: after 10 pages 100 + 9 × 99 = 991 entries are held, and another page of 99
        // new ones would pass the bound.
        QTest::newRow("entries past their bound")
            << 0
            << QStringLiteral("The system log is longer than one download takes (1000 entries); what was received "
                              "is stored. Download again for the rest.")
            << 10;
        // Entries of some 3 KB: three pages fit in 1 MB, the fourth is not stored.
        QTest::newRow("bytes past their bound")
            << 3000
            << QStringLiteral("The system log is longer than one download takes (1 MB); what was received is "
                              "stored. Download again for the rest.")
            << 4;
    }

    // A log that never ends: one pass takes what its limits allow, says so, and keeps what it took.
    void logThatNeverEnds()
    {
        QFETCH(int, detailLength);
        QFETCH(QString, failure);
        QFETCH(int, pages);
        const QString details = detailLength > 0
            ? QStringLiteral(R"({"note":"%1"})").arg(QString(detailLength, QLatin1Char('x')))
            : QStringLiteral("{}");
        // Makes up `limit` entries after the start, each with its time as its id, so a page from
        // last − 1 begins with the entry stored last.
        servePages([details](const FakeSystemLogState &, const FakePageQuery &page) {
            QList<FakeSystemLogState::Entry> endless;
            for (int i = 1; i <= page.limit; ++i) {
                // Page 1 from 0 gives baseTime + 1 … + 100; page 2 from baseTime + 99 gives + 100
                // … + 199, where + 100 is already held.
                const qint64 time = std::max(page.startDate, baseTime) + i;
                endless.append({ time, time, QStringLiteral("admin"), QStringLiteral("10.0.0.5"), 2, details });
            }
            return endless;
        });
        SystemLogDownloader downloader(*m_database);
        downloader.setEntryLimit(1000);
        downloader.setByteLimit(1024 * 1024);
        QCOMPARE(CHECKED_ERROR(download(downloader)), failure);
        // The status says where the pass stopped, not that it is still downloading.
        QCOMPARE(downloader.statusText(), failure);
        QVERIFY(downloader.endedAtLimit());
        QCOMPARE(startsAskedFor().size(), pages);
        // Every page after the first begins with the entry stored last; a page past the bytes'
        // bound is not stored.
        const int storedPages = detailLength > 0 ? pages - 1 : pages;
        // With bytes bounding the pass, 4 pages are asked and 3 stored: 100 + 2 × 99 = 298.
        QCOMPARE(stored().size(), 100 + (storedPages - 1) * 99);
        QVERIFY(!downloader.isRunning());
    }

    void failureOnALaterPage_data()
    {
        QTest::addColumn<FakeFault>("fault");
        QTest::addColumn<QString>("failure");
        // The message the logger sends with status 500 becomes the failure text as it is.
        QTest::newRow("refused") << FakeFault::status(500, { { "msg", "Kayıtlar okunamadı" } })
                                 << QStringLiteral("Kayıtlar okunamadı");
        // The body ends inside the array, so it cannot be parsed.
        QTest::newRow("not JSON") << FakeFault::reply(FakeResponse::raw(200, "application/json", "{\"logs\": ["))
                                  << QStringLiteral("Bağlantı hatası!");
        // An id given as text does not fit the entry's shape.
        QTest::newRow("entry of the wrong shape")
            << FakeFault::reply(FakeResponse::json(200, { { "logs", Json::array({ Json { { "id", "seven" } } }) } }))
            << QStringLiteral("Bağlantı hatası!");
        // The network layer sends a request once more when its connection drops before any answer.
        FakeFault dropped = FakeFault::reset();
        // Two failures use up both the first attempt and the network layer's one retry, so the
        // page fails.
        dropped.times = 2;
        QTest::newRow("connection dropped") << dropped << QStringLiteral("Bağlantı hatası!");
    }

    // The pages stored before the failure stay, the status says why the pass ended, and the next
    // pass goes on from there.
    void failureOnALaterPage()
    {
        QFETCH(FakeFault, fault);
        QFETCH(QString, failure);
        emptyLog();
        addAt(logs(), evenlySpaced(150));
        // The first page passes and the fault hits the second.
        fault.after = 1;
        // At least one hit, so the fault is used up and the second pass below gets through.
        fault.times = std::max(fault.times, 1);
        m_session->logger().setFault(QStringLiteral("/api/v1/system-logs"), fault);

        SystemLogDownloader downloader(*m_database);
        QCOMPARE(CHECKED_ERROR(download(downloader)), failure);
        QCOMPARE(downloader.statusText(), QStringLiteral("The download failed: ") + failure);
        // Failing on a fault is not ending at a limit.
        QVERIFY(!downloader.endedAtLimit());
        // The 100 entries of the first page stay stored.
        QCOMPARE(stored().size(), 100);
        // The next pass goes on from the entry stored last and brings the other 50.
        QCOMPARE(CHECKED_VALUE(download(downloader)), 50);
        QCOMPARE(stored().size(), 150);
    }

    // Leaving the screen while the logger keeps a page waiting aborts the request at once: the
    // logger sees its connection close.
    void deletedWhileAPageHangs()
    {
        m_session->logger().setFault(QStringLiteral("/api/v1/system-logs"), FakeFault::noAnswer());
        auto downloader = std::make_unique<SystemLogDownloader>(*m_database);
        QCoro::Task<Result<int>> running = downloader->run({ m_session->base(), m_session->token() });
        // Waits until the first page request reaches the logger before deleting the downloader.
        QTRY_VERIFY(!startsAskedFor().isEmpty());
        QElapsedTimer sinceLeaving;
        sinceLeaving.start();
        downloader.reset();
        // The task still finishes, with an error, once its downloader is gone.
        QVERIFY(!WAIT_FOR_TASK(std::move(running)));
        QTRY_COMPARE_WITH_TIMEOUT(m_session->logger().openConnections(), 0, 1000);
        // The elapsed time makes sure the abort did not wait out a timeout.
        QVERIFY2(sinceLeaving.elapsed() < 1000, qPrintable(QString::number(sinceLeaving.elapsed())));
    }

    void secondPassWhileOneRuns()
    {
        // Each page answers after 200 ms, so the first pass is still running when the second
        // starts.
        m_session->logger().setFault(QStringLiteral("/api/v1/system-logs"), FakeFault::delayed(200ms));
        SystemLogDownloader downloader(*m_database);
        QCoro::Task<Result<int>> first = downloader.run({ m_session->base(), m_session->token() });
        // The pass counts as running before the task is awaited.
        QVERIFY(downloader.isRunning());
        // A second run on the same downloader fails at once and leaves the first pass alone.
        QCOMPARE(CHECKED_ERROR(download(downloader)), RecordDownloader::alreadyRunningText());
        const Result<int> firstDone = WAIT_FOR_TASK(std::move(first));
        // The count is the number of entries in the session's own log, which this test does not
        // empty.
        QCOMPARE(CHECKED_VALUE(firstDone), 4);
        QCOMPARE(downloader.downloadedCount(), 4);
    }

    void tableRows_data()
    {
        QTest::addColumn<int>("actionType");
        QTest::addColumn<QString>("details");
        QTest::addColumn<QString>("typeName");
        QTest::addColumn<QString>("performed");
        QTest::addColumn<QString>("picture");
        QTest::newRow("login") << 2 << QStringLiteral("{}") << QStringLiteral("Login made") << QStringLiteral("{}")
                               << QString();
        QTest::newRow("cover opened") << 4 << QStringLiteral(R"({"panel_cover_status":true})")
                                      << QStringLiteral("Panel Cover Status") << QStringLiteral("Opened") << QString();
        QTest::newRow("cover closed") << 4 << QStringLiteral(R"({"panel_cover_status":false})")
                                      << QStringLiteral("Panel Cover Status") << QStringLiteral("Closed") << QString();
        // A value that is not true or false is shown as the raw details.
        QTest::newRow("cover status not a flag")
            << 4 << QStringLiteral(R"({"panel_cover_status":1})") << QStringLiteral("Panel Cover Status")
            << QStringLiteral(R"({"panel_cover_status":1})") << QString();
        // A file name starting with "onboard" offers the picture; "cover.jpg" in the next row does
        // not.
        QTest::newRow("camera picture") << 5 << QStringLiteral(R"({"file_name":"onboard_1720000000.jpg"})")
                                        << QStringLiteral("Onboard Camera") << QStringLiteral("onboard_1720000000.jpg")
                                        << QStringLiteral("onboard_1720000000.jpg");
        QTest::newRow("camera picture of another name")
            << 5 << QStringLiteral(R"({"file_name":"cover.jpg"})") << QStringLiteral("Onboard Camera")
            << QStringLiteral("cover.jpg") << QString();
        // Details that are not JSON but name "onboard" give the whole text as the picture name.
        QTest::newRow("camera details not JSON")
            << 5 << QStringLiteral("onboard_1.jpg") << QStringLiteral("Onboard Camera")
            << QStringLiteral("onboard_1.jpg") << QStringLiteral("onboard_1.jpg");
        // Any details naming "onboard" offer the picture button, with the whole text as its name.
        QTest::newRow("setting change naming the camera")
            << 3 << QStringLiteral(R"({"setting":"onboard camera"})") << QStringLiteral("Setting Change")
            << QStringLiteral(R"({"setting":"onboard camera"})") << QStringLiteral(R"({"setting":"onboard camera"})");
        // A type with no loaded name shows its number.
        QTest::newRow("unknown action type")
            << 9 << QStringLiteral("{}") << QStringLiteral("9") << QStringLiteral("{}") << QString();
    }

    void tableRows()
    {
        QFETCH(int, actionType);
        QFETCH(QString, details);
        QFETCH(QString, typeName);
        QFETCH(QString, performed);
        QFETCH(QString, picture);
        const DBSystemLogs source = entry(12, baseTime + 999, actionType, details);
        SystemLogsTableModel model;
        // Builds the model from one stored row, so every cell below is in row 0.
        model.setData(SystemLogsTableModel::convertDBSystemLogsToComprable({ source }), 0, true);
        const auto cell
            = [&model](int column, int role = Qt::DisplayRole) { return model.index(0, column).data(role).toString(); };
        QCOMPARE(cell(SystemLogsTableModel::Id), QStringLiteral("12"));
        // Shown in local time to the second, so the 999 milliseconds of the source are dropped.
        QCOMPARE(cell(SystemLogsTableModel::Date),
            source.createdAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        QCOMPARE(cell(SystemLogsTableModel::CreatedBy), QStringLiteral("admin"));
        QCOMPARE(cell(SystemLogsTableModel::IpAddress), QStringLiteral("192.168.1.20"));
        QCOMPARE(cell(SystemLogsTableModel::ActionType), typeName);
        QCOMPARE(model.pictureName(0), picture);
        // A picture's name is read out, and its button shows in place of the text.
        QCOMPARE(cell(SystemLogsTableModel::Performed, Qt::AccessibleTextRole), performed);
        QCOMPARE(cell(SystemLogsTableModel::Performed), picture.isEmpty() ? performed : QString());
    }

    void tableSorting_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QList<qint64>>("ids");
        // Ids compare as numbers: as text, 10 and 11 would come before 2.
        QTest::newRow("id as a number") << int(SystemLogsTableModel::Id) << true << QList<qint64> { 2, 9, 10, 11 };
        QTest::newRow("id descending") << int(SystemLogsTableModel::Id) << false << QList<qint64> { 11, 10, 9, 2 };
        QTest::newRow("address as text") << int(SystemLogsTableModel::IpAddress) << true
                                         << QList<qint64> { 2, 10, 11, 9 };
        // Creator names compare by code point: capitalised names first, then the lowercase one,
        // then the one starting with a non-ASCII letter.
        QTest::newRow("capitals before small letters")
            << int(SystemLogsTableModel::CreatedBy) << true << QList<qint64> { 11, 9, 10, 2 };
        // Descending by time: ids 2, 9, 10 and 11 are at + 3000, + 2000, + 1000 and + 0.
        QTest::newRow("date") << int(SystemLogsTableModel::Date) << false << QList<qint64> { 2, 9, 10, 11 };
    }

    void tableSorting()
    {
        QFETCH(int, column);
        QFETCH(bool, ascending);
        QFETCH(QList<qint64>, ids);
        const QList<DBSystemLogs> entries {
            entry(
                10, baseTime + 1000, 2, QStringLiteral("{}"), QStringLiteral("192.168.1.10"), QStringLiteral("admin")),
            entry(9, baseTime + 2000, 2, QStringLiteral("{}"), QStringLiteral("192.168.1.9"), QStringLiteral("Zeynep")),
            entry(11, baseTime, 2, QStringLiteral("{}"), QStringLiteral("192.168.1.100"), QStringLiteral("Ali")),
            entry(2, baseTime + 3000, 2, QStringLiteral("{}"), QStringLiteral("10.0.0.1"), QStringLiteral("ömer")),
        };
        SystemLogsTableModel model;
        model.setData(SystemLogsTableModel::convertDBSystemLogsToComprable(entries), 0, true);
        model.sortBy(column, ascending);
        QList<qint64> shown;
        // rowCount is the rows of the current page, and only the Id column is read.
        for (int row = 0; row < model.rowCount(); ++row) {
            shown.append(model.index(row, SystemLogsTableModel::Id).data().toLongLong());
        }
        QCOMPARE(shown, ids);
    }

    // Sorting keeps the page the user is on; new rows start on the first one.
    void sortingKeepsThePage()
    {
        QList<DBSystemLogs> entries;
        for (int id = 1; id <= 25; ++id) {
            entries.append(entry(id, baseTime + id));
        }
        SystemLogsTableModel model;
        model.setData(SystemLogsTableModel::convertDBSystemLogsToComprable(entries), 0, true);
        // 25 rows make pages of 10, 10 and 5, so page 2 holds the last five.
        model.setPage(2);
        model.sortBy(SystemLogsTableModel::Id, false);
        QCOMPARE(model.page(), 2);
        QCOMPARE(model.rowCount(), 5);
        // Sorted by id descending, page 2 holds ids 5 down to 1.
        QCOMPARE(model.index(0, SystemLogsTableModel::Id).data().toString(), QStringLiteral("5"));
        // Setting data again starts back on the first page.
        model.setData(SystemLogsTableModel::convertDBSystemLogsToComprable(entries), 0, true);
        QCOMPARE(model.page(), 0);
    }
};

// The class is declared in this .cpp file, so the generated moc file must be included here for
// Q_OBJECT to link.
QTEST_MAIN(TestSystemLogs)
#include "tst_system_logs.moc"
