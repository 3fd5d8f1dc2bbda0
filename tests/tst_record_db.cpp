/*
 * Exercises RecordDBManager on a real SQLite file inside a fresh TestEnvironment for each test.
 * Most tests call connected(), which names the database "station-1" and opens it, then check
 * results both through the manager and through a second plain SQLiteCpp connection. That
 * connection inspects the schema, plants triggers, drops indexes or columns, or holds a write
 * transaction open. Manager calls return Result values, whose errors are turned into text by
 * failureText and whose values or errors are taken out by CHECKED_VALUE and CHECKED_ERROR. cleanup
 * closes the manager before it drops the environment.
 */
#include "database/record_db_manager.h"
#include "support/checked_value.h"
#include "support/failure_text.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <functional>

namespace {
// Seconds since the epoch, always in UTC, so values built here compare equal to the UTC times the
// manager reads back.
QDateTime utc(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

// Every record is for setup "S1" with no min/max time and error code 0. Two calls with the same
// seconds, channel and value type share the records key (setup, channel, value type, timestamp),
// so the second replaces the first.
DBRecord record(qint64 seconds, double value = 1.5, qint64 channelId = 1, qint64 valueType = 1)
{
    return DBRecord { QStringLiteral("S1"), channelId, valueType, utc(seconds), std::nullopt, value, 0 };
}

// Sorts the times so that comparisons do not depend on the order rows are read in;
// allRecordsInTimeOrder builds its list unsorted on purpose.
QList<qint64> timesOf(const QList<DBRecord> &records)
{
    QList<qint64> times;
    for (const DBRecord &item : records) {
        times.append(item.timestamp.toSecsSinceEpoch());
    }
    std::sort(times.begin(), times.end());
    return times;
}

// A second, plain connection to the same file, as another program or manager would have.
std::unique_ptr<SQLite::Database> rawConnection(const QString &path)
{
    // The third argument is SQLite's busy timeout in milliseconds, so this connection waits up to
    // 5 s for a lock instead of failing at once.
    return std::make_unique<SQLite::Database>(path.toStdString(), SQLite::OPEN_READWRITE, 5000);
}

// Describes each column as "name TYPE[ NOT NULL][ DEFAULT x][ PKn]", joined by ", ", where n is
// the column's 1-based place in the primary key; for example, channel_id in channels is
// "channel_id INTEGER NOT NULL PK2". "notnull" is quoted because it is an SQL keyword.
QString columnsOf(SQLite::Database &database, const QString &table)
{
    QStringList columns;
    SQLite::Statement info(database, "SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)");
    info.bind(1, table.toStdString());
    while (info.executeStep()) {
        QString column = QStringLiteral("%1 %2").arg(
            QString::fromUtf8(info.getColumn(0).getText()), QString::fromUtf8(info.getColumn(1).getText()));
        if (info.getColumn(2).getInt()) {
            column += QStringLiteral(" NOT NULL");
        }
        if (!info.getColumn(3).isNull()) {
            column += QStringLiteral(" DEFAULT ") + QString::fromUtf8(info.getColumn(3).getText());
        }
        if (info.getColumn(4).getInt()) {
            column += QStringLiteral(" PK%1").arg(info.getColumn(4).getInt());
        }
        columns.append(column);
    }
    return columns.join(QStringLiteral(", "));
}
} // namespace

class TestRecordDb : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> m_environment;
    // Declared after the environment; cleanup also resets it first, so the database is closed
    // before the environment is torn down.
    std::unique_ptr<RecordDBManager> m_manager;

    RecordDBManager &connected()
    {
        m_manager = std::make_unique<RecordDBManager>();
        // QVERIFY returns from the function it sits in, and this method returns a reference, so
        // the checks sit in a lambda. On failure the test is marked failed, and the manager is
        // still returned.
        [&] {
            QVERIFY(m_manager->setDBName(QStringLiteral("station-1")));
            const Result<void> opened = m_manager->connectDB();
            QVERIFY2(opened.has_value(), failureText(opened).constData());
        }();
        return *m_manager;
    }

private Q_SLOTS:
    // Runs before every test function and every data row, so no file carries over between tests.
    void init() { m_environment = std::make_unique<TestEnvironment>(); }

    void cleanup()
    {
        m_manager.reset();
        m_environment.reset();
    }

    void newFile()
    {
        RecordDBManager &manager = connected();
        const QString expected
            = QDir(m_environment->documentsPath()).filePath(QStringLiteral("stelvane/databases/station-1.db"));
        QCOMPARE(manager.dbPath(), expected);
        QVERIFY(QFile::exists(expected));

        auto raw = rawConnection(expected);
        // The file is opened in WAL mode with schema version 1; twoManagersOnOneFile relies on WAL
        // to read while another connection writes.
        QCOMPARE(QString::fromStdString(raw->execAndGet("PRAGMA journal_mode").getString()), QStringLiteral("wal"));
        QCOMPARE(raw->execAndGet("PRAGMA user_version").getInt(), 1);
        QCOMPARE(columnsOf(*raw, QStringLiteral("station")),
            QStringLiteral("uuid TEXT NOT NULL, name TEXT NOT NULL, code TEXT NOT NULL, "
                           "qdu_rbn TEXT NOT NULL DEFAULT '0-0-0'"));
        QCOMPARE(columnsOf(*raw, QStringLiteral("setups")),
            QStringLiteral("setup_id TEXT NOT NULL PK1, setup_description TEXT, timestamp timestamp NOT NULL, "
                           "is_active INTEGER NOT NULL DEFAULT 0"));
        QCOMPARE(columnsOf(*raw, QStringLiteral("channels")),
            QStringLiteral("setup_id TEXT NOT NULL PK1, channel_id INTEGER NOT NULL PK2, channel_name TEXT NOT NULL, "
                           "channel_type INTEGER NOT NULL, measurement_code INTEGER NOT NULL, "
                           "category_id INTEGER NOT NULL, sub_category_id INTEGER NOT NULL, "
                           "unit_id INTEGER NOT NULL, record_method INTEGER NOT NULL, "
                           "min_max_end_of_day_method INTEGER NOT NULL, interval INTEGER NOT NULL"));
        QCOMPARE(columnsOf(*raw, QStringLiteral("records")),
            QStringLiteral("setup_id TEXT NOT NULL PK1, channel_id INTEGER NOT NULL PK2, "
                           "value_type INTEGER NOT NULL PK3, timestamp timestamp NOT NULL PK4, "
                           "min_max_timestamp timestamp, value REAL NOT NULL, error_code INTEGER NOT NULL"));

        const auto stationRows = [&] {
            QStringList rows;
            SQLite::Statement query(*raw, "SELECT uuid, name, code, qdu_rbn FROM station");
            while (query.executeStep()) {
                rows.append(QStringLiteral("%1|%2|%3|%4")
                                .arg(QString::fromStdString(query.getColumn(0).getString()),
                                    QString::fromStdString(query.getColumn(1).getString()),
                                    QString::fromStdString(query.getColumn(2).getString()),
                                    QString::fromStdString(query.getColumn(3).getString())));
            }
            return rows;
        };
        // A new file holds exactly one station row, with three empty strings and the '0-0-0'
        // default for qdu_rbn.
        QCOMPARE(stationRows(), QStringList { QStringLiteral("|||0-0-0") });

        // Reopening neither adds a station row nor misses the time index, even on a file that lacks it.
        raw->exec("DROP INDEX records_timestamp");
        manager.dispose();
        QVERIFY(manager.connectDB().has_value());
        QCOMPARE(stationRows(), QStringList { QStringLiteral("|||0-0-0") });
        QCOMPARE(
            raw->execAndGet("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = 'records_timestamp'")
                .getInt(),
            1);
        SQLite::Statement plan(*raw, "EXPLAIN QUERY PLAN SELECT * FROM records WHERE timestamp BETWEEN 1 AND 2");
        QVERIFY(plan.executeStep());
        // Column 3 of EXPLAIN QUERY PLAN is its detail text, which names the index the timestamp
        // range search uses.
        QVERIFY(QString::fromStdString(plan.getColumn(3).getString()).contains(QStringLiteral("records_timestamp")));
    }

    void dbName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        // Accepted names are at most 64 ASCII characters with no separators, spaces or "..";
        // Windows device names are refused, even with an extension.
        QTest::newRow("uuid") << QStringLiteral("3f2a9c1e-77b0-4c1d-9d7e-0a1b2c3d4e5f") << true;
        QTest::newRow("letters digits and marks") << QStringLiteral("Station_01.v2") << true;
        QTest::newRow("64 characters") << QString(64, QLatin1Char('a')) << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("parent") << QStringLiteral("..") << false;
        QTest::newRow("up and over") << QStringLiteral("../x") << false;
        QTest::newRow("sub-folder") << QStringLiteral("a/b") << false;
        QTest::newRow("backslash") << QStringLiteral("a\\b") << false;
        QTest::newRow("65 characters") << QString(65, QLatin1Char('a')) << false;
        QTest::newRow("space") << QStringLiteral("a b") << false;
        QTest::newRow("not ascii") << QStringLiteral("istasyon-ş") << false;
        QTest::newRow("device name") << QStringLiteral("con") << false;
        QTest::newRow("device name with extension") << QStringLiteral("LPT1.x") << false;
    }

    void dbName()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        RecordDBManager manager;
        // Sets a known name first, so the check below shows that a refused name leaves the
        // previous one in place.
        QVERIFY(manager.setDBName(QStringLiteral("previous")));
        QCOMPARE(manager.setDBName(name), accepted);
        QCOMPARE(manager.dbName(), accepted ? name : QStringLiteral("previous"));
    }

    void connectWithoutName()
    {
        RecordDBManager manager;
        // A name that is refused leaves the manager with no name at all, so connectDB must fail
        // instead of building a path.
        QVERIFY(!manager.setDBName(QStringLiteral("../outside")));
        const Result<void> opened = manager.connectDB();
        QVERIFY(!opened.has_value());
        QVERIFY(!opened.error().isEmpty());
        QVERIFY(!manager.isConnected());
        // Neither an empty-named file nor one outside the databases folder may be created by the
        // failed connect.
        QVERIFY(
            !QFile::exists(QDir(m_environment->documentsPath()).filePath(QStringLiteral("stelvane/databases/.db"))));
        QVERIFY(!QFile::exists(QDir(m_environment->documentsPath()).filePath(QStringLiteral("stelvane/outside.db"))));
    }

    void withoutConnection()
    {
        // Every operation must answer with this same text, before any connect, after a failed
        // connect and after dispose.
        const QString notFound = QStringLiteral("DB connection not found!");
        RecordDBManager manager;
        const QList<std::pair<const char *, std::function<QByteArray()>>> operations = {
            { "updateStation", [&] { return failureText(manager.updateStation({})); } },
            { "deActiveAllSetup", [&] { return failureText(manager.deActiveAllSetup()); } },
            { "insertSetup", [&] { return failureText(manager.insertSetup({})); } },
            { "insertChannel", [&] { return failureText(manager.insertChannel({})); } },
            { "insertRecord", [&] { return failureText(manager.insertRecord(record(1))); } },
            { "insertSetupsAndChannels", [&] { return failureText(manager.insertSetupsAndChannels({}, {})); } },
            { "insertRecords", [&] { return failureText(manager.insertRecords({ record(1) })); } },
            { "getSetups", [&] { return failureText(manager.getSetups()); } },
            { "getChannels", [&] { return failureText(manager.getChannels()); } },
            { "getAllRecords", [&] { return failureText(manager.getAllRecords()); } },
            { "getSelectedRecordsByTimestamp",
                [&] { return failureText(manager.getSelectedRecordsByTimestamp(0, 10)); } },
            { "getLastRecordByTimestamp", [&] { return failureText(manager.getLastRecordByTimestamp()); } },
            { "getLastTimestampFromRecord", [&] { return failureText(manager.getLastTimestampFromRecord()); } },
        };
        const auto checkAll = [&](const char *state) {
            // Each failed check names the operation and the state, so one run shows every
            // operation that differs.
            for (const auto &[name, operation] : operations) {
                QVERIFY2(operation() == notFound.toUtf8(),
                    qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(name), QLatin1String(state))));
            }
        };
        checkAll("before connectDB");
        QVERIFY(!manager.connectDB().has_value());
        checkAll("after a failed connectDB");
        QVERIFY(manager.setDBName(QStringLiteral("station-1")));
        QVERIFY(manager.connectDB().has_value());
        manager.dispose();
        checkAll("after dispose");
    }

    void roundTrip()
    {
        RecordDBManager &manager = connected();
        const DBSetup setup { QStringLiteral("S1"), QStringLiteral("Açıklama"), utc(1700000000), 1 };
        DBChannel channel { QStringLiteral("S1"), 3, QStringLiteral("Seviye"), 2, 5, 6, 7, 8, 1, 2, 15 };
        QVERIFY(manager.insertSetup(setup).has_value());
        // The channel's eleven fields are all different values, so a column swapped on write or
        // read would break the equality.
        QVERIFY(manager.insertChannel(channel).has_value());
        QCOMPARE(CHECKED_VALUE(manager.getSetups()), QList<DBSetup> { setup });
        QCOMPARE(CHECKED_VALUE(manager.getChannels()), QList<DBChannel> { channel });

        // Times keep whole seconds (cut toward zero) and come back in UTC whatever zone they were given in.
        DBRecord daily { QStringLiteral("S1"), 3, 2,
            QDateTime::fromMSecsSinceEpoch(1700000000999, Qt::OffsetFromUTC, 3 * 3600),
            QDateTime::fromMSecsSinceEpoch(-500, Qt::UTC), -2.25, 7 };
        QVERIFY(manager.insertRecord(daily).has_value());
        QVERIFY(manager.insertRecord(record(1700000600)).has_value());
        const QList<DBRecord> records = CHECKED_VALUE(manager.getAllRecords());
        QCOMPARE(records.size(), 2);
        // Rows come back in time order, so the earlier daily record (1700000000) is first and the
        // plain one (1700000600) is last.
        const DBRecord &stored = records.first();
        QCOMPARE(stored.timestamp, utc(1700000000));
        QCOMPARE(stored.timestamp.timeSpec(), Qt::UTC);
        QCOMPARE(stored.minMaxTimestamp, std::optional<QDateTime>(utc(0)));
        QCOMPARE(stored.value, -2.25);
        QCOMPARE(stored.errorCode, qint64(7));
        QCOMPARE(records.last().minMaxTimestamp, std::nullopt);
    }

    void updates()
    {
        RecordDBManager &manager = connected();
        const DBStation station { QStringLiteral("uuid-1"), QStringLiteral("Köprü"), QStringLiteral("K1"),
            QStringLiteral("1-2-3") };
        QVERIFY(manager.updateStation(station).has_value());
        auto raw = rawConnection(manager.dbPath());
        SQLite::Statement query(*raw, "SELECT uuid, name, code, qdu_rbn FROM station");
        QVERIFY(query.executeStep());
        QCOMPARE(QString::fromStdString(query.getColumn(1).getString()), station.name);
        QCOMPARE(QString::fromStdString(query.getColumn(3).getString()), station.qduRbn);
        // Updating the station rewrites the single existing row instead of adding a second one.
        QVERIFY(!query.executeStep());

        QVERIFY(manager.insertSetup({ QStringLiteral("A"), {}, utc(1), 1 }).has_value());
        QVERIFY(manager.insertSetup({ QStringLiteral("B"), {}, utc(2), 1 }).has_value());
        // Every stored setup is set to is_active 0, whatever it held before.
        QVERIFY(manager.deActiveAllSetup().has_value());
        const QList<DBSetup> setups = CHECKED_VALUE(manager.getSetups());
        QCOMPARE(setups.size(), 2);
        for (const DBSetup &setup : setups) {
            QCOMPARE(setup.isActive, qint64(0));
        }
        // A setup written again after the deactivation is active again and replaces the old row.
        QVERIFY(manager.insertSetup({ QStringLiteral("A"), QStringLiteral("new"), utc(3), 1 }).has_value());
        // Setup ids are the setups key, so writing "A" again keeps the count at two.
        QCOMPARE(CHECKED_VALUE(manager.getSetups()).size(), 2);
    }

    void newestRecord()
    {
        RecordDBManager &manager = connected();
        // On an empty table, both "last" readers give an empty optional, not an error.
        QCOMPARE(CHECKED_VALUE(manager.getLastRecordByTimestamp()), std::nullopt);
        QCOMPARE(CHECKED_VALUE(manager.getLastTimestampFromRecord()), std::nullopt);
        QVERIFY(CHECKED_VALUE(manager.getAllRecords()).isEmpty());

        DBRecord late = record(5000);
        late.minMaxTimestamp = utc(4000);
        QVERIFY(manager.insertRecord(late).has_value());
        QVERIFY(manager.insertRecord(record(1000)).has_value());
        QVERIFY(manager.insertRecord(record(2000)).has_value());
        const std::optional<DBRecord> newest = CHECKED_VALUE(manager.getLastRecordByTimestamp());
        QVERIFY(newest.has_value());
        // The two readers differ. getLastRecordByTimestamp gives the row inserted last (2000),
        // while getLastTimestampFromRecord gives the largest time (5000).
        QCOMPARE(newest->timestamp, utc(2000));
        QCOMPARE(CHECKED_VALUE(manager.getLastTimestampFromRecord()), std::optional<QDateTime>(utc(5000)));

        // The same key again replaces the row and makes it the newest by insertion, without its min/max time.
        DBRecord replaced = late;
        replaced.value = 9.0;
        QVERIFY(manager.insertRecord(replaced).has_value());
        const std::optional<DBRecord> last = CHECKED_VALUE(manager.getLastRecordByTimestamp());
        QVERIFY(last.has_value());
        QCOMPARE(last->timestamp, utc(5000));
        QCOMPARE(last->value, 9.0);
        QCOMPARE(last->minMaxTimestamp, std::nullopt);
        QCOMPARE(timesOf(CHECKED_VALUE(manager.getAllRecords())), (QList<qint64> { 1000, 2000, 5000 }));
        // The stored row still has its min/max time of 4000; only getLastRecordByTimestamp's
        // answer comes back without it.
        QCOMPARE(CHECKED_VALUE(manager.getAllRecords()).last().minMaxTimestamp, std::optional<QDateTime>(utc(4000)));
    }

    void allRecordsInTimeOrder()
    {
        RecordDBManager &manager = connected();
        // Inserted out of order, including a time before the epoch, to show the ordering is by
        // timestamp and that −60 sorts before 0.
        QVERIFY(manager.insertRecords({ record(300), record(-60), record(120), record(0) }).has_value());
        const QList<DBRecord> records = CHECKED_VALUE(manager.getAllRecords());
        QList<qint64> times;
        for (const DBRecord &item : records) {
            times.append(item.timestamp.toSecsSinceEpoch());
        }
        QCOMPARE(times, (QList<qint64> { -60, 0, 120, 300 }));
    }

    void range_data()
    {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("end");
        // Start and end are whole seconds, and both bounds are inclusive.
        QTest::addColumn<QList<qint64>>("expected");
        // Stored: 999, 1000, 1500, 2000, 2001, 12800.
        QTest::newRow("both bounds inclusive") << qint64(1000) << qint64(2000) << QList<qint64> { 1000, 1500, 2000 };
        QTest::newRow("no hidden extension") << qint64(2001) << qint64(2001) << QList<qint64> { 2001 };
        QTest::newRow("one second") << qint64(1500) << qint64(1500) << QList<qint64> { 1500 };
        QTest::newRow("nothing in range") << qint64(3000) << qint64(12799) << QList<qint64> {};
        // A reversed range is not swapped; it simply matches nothing.
        QTest::newRow("end before start") << qint64(2000) << qint64(1000) << QList<qint64> {};
    }

    void range()
    {
        QFETCH(qint64, start);
        QFETCH(qint64, end);
        QFETCH(QList<qint64>, expected);
        RecordDBManager &manager = connected();
        QVERIFY(
            manager
                .insertRecords({ record(999), record(1000), record(1500), record(2000), record(2001), record(12800) })
                .has_value());
        const Result<QList<DBRecord>> found = manager.getSelectedRecordsByTimestamp(start, end);
        QVERIFY(found.has_value());
        QCOMPARE(timesOf(*found), expected);
    }

    void pageStoredWholeOrNotAtAll()
    {
        RecordDBManager &manager = connected();
        QVERIFY(manager.insertRecords({ record(10) }).has_value());
        auto raw = rawConnection(manager.dbPath());
        // The trigger aborts any insert with a negative value, so the third record of the next
        // page fails after the first two have been accepted.
        raw->exec("CREATE TRIGGER refuse BEFORE INSERT ON records WHEN NEW.value < 0 "
                  "BEGIN SELECT RAISE(ABORT, 'refused'); END");

        const Result<void> page = manager.insertRecords({ record(20), record(30), record(40, -1.0) });
        QVERIFY(!page.has_value());
        // The manager's error is SQLite's message from the trigger, passed through unchanged.
        QCOMPARE(page.error(), QStringLiteral("refused"));
        // Records 20 and 30 are rolled back along with 40, so the whole page shares one
        // transaction.
        QCOMPARE(timesOf(CHECKED_VALUE(manager.getAllRecords())), QList<qint64> { 10 });
        const std::optional<DBRecord> kept = CHECKED_VALUE(manager.getLastRecordByTimestamp());
        QVERIFY(kept.has_value());
        QCOMPARE(kept->timestamp, utc(10));

        // Two records at 20 in one page share a key, and the later one (value 2.0) wins within the
        // same transaction.
        QVERIFY(manager.insertRecords({ record(20), record(30), record(20, 2.0) }).has_value());
        QCOMPARE(timesOf(CHECKED_VALUE(manager.getAllRecords())), (QList<qint64> { 10, 20, 30 }));
        const std::optional<DBRecord> replaced = CHECKED_VALUE(manager.getLastRecordByTimestamp());
        QVERIFY(replaced.has_value());
        QCOMPARE(replaced->value, 2.0);

        const QList<DBSetup> setups { { QStringLiteral("A"), QStringLiteral("a"), utc(1), 1 },
            { QStringLiteral("B"), QStringLiteral("b"), utc(2), 0 } };
        const QList<DBChannel> channels { { QStringLiteral("A"), 1, QStringLiteral("x"), 0, 0, 0, 0, 0, 0, 0, 10 },
            { QStringLiteral("B"), 1, QStringLiteral("y"), 0, 0, 0, 0, 0, 0, 0, 10 } };
        // The trigger refuses only channel 'y', which is the second channel, after both setups
        // have been written.
        raw->exec("CREATE TRIGGER refuseChannel BEFORE INSERT ON channels WHEN NEW.channel_name = 'y' "
                  "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        QVERIFY(!manager.insertSetupsAndChannels(setups, channels).has_value());
        // No setup is left behind, so setups and channels are written in one transaction.
        QVERIFY(CHECKED_VALUE(manager.getSetups()).isEmpty());
        raw->exec("DROP TRIGGER refuseChannel");
        QVERIFY(manager.insertSetupsAndChannels(setups, channels).has_value());
        QCOMPARE(CHECKED_VALUE(manager.getSetups()), setups);
        QCOMPARE(CHECKED_VALUE(manager.getChannels()), channels);
    }

    void readFailures()
    {
        RecordDBManager &manager = connected();
        QVERIFY(manager.insertRecord(record(10)).has_value());
        auto raw = rawConnection(manager.dbPath());
        // The insert leaves is_active to its default but stores a NULL description, which
        // getSetups cannot read and reports by column name.
        raw->exec("INSERT INTO setups (setup_id, setup_description, timestamp) VALUES ('A', NULL, 1)");
        const Result<QList<DBSetup>> setups = manager.getSetups();
        QVERIFY(!setups.has_value());
        QVERIFY(setups.error().contains(QStringLiteral("setup_description")));

        // With a column missing, the record readers report "Pattern matching error" instead of
        // reading rows.
        raw->exec("ALTER TABLE records DROP COLUMN error_code");
        QCOMPARE(CHECKED_ERROR(manager.getAllRecords()), QStringLiteral("Pattern matching error"));
        QCOMPARE(CHECKED_ERROR(manager.getLastRecordByTimestamp()), QStringLiteral("Pattern matching error"));
    }

    void twoManagersOnOneFile()
    {
        RecordDBManager &writer = connected();
        RecordDBManager reader;
        // A second manager with the same name opens the same file as the writer.
        QVERIFY(reader.setDBName(QStringLiteral("station-1")));
        QVERIFY(reader.connectDB().has_value());
        QVERIFY(writer.insertRecords({ record(10), record(20) }).has_value());
        QCOMPARE(timesOf(CHECKED_VALUE(reader.getAllRecords())), (QList<qint64> { 10, 20 }));

        // While another connection is in the middle of writing a page, the reader is not blocked and
        // sees only what was committed.
        auto other = rawConnection(writer.dbPath());
        {
            // IMMEDIATE takes the write lock at once; in WAL mode, readers still read the last
            // committed state during it.
            SQLite::Transaction page(*other, SQLite::TransactionBehavior::IMMEDIATE);
            // The row is inserted as a plain integer 30 and is still read back as utc(30), as the
            // checks after commit show.
            other->exec("INSERT INTO records VALUES ('S1', 1, 1, 30, NULL, 1.0, 0)");
            QCOMPARE(timesOf(CHECKED_VALUE(reader.getAllRecords())), (QList<qint64> { 10, 20 }));
            QCOMPARE(CHECKED_VALUE(reader.getLastTimestampFromRecord()), std::optional<QDateTime>(utc(20)));
            page.commit();
        }
        QCOMPARE(CHECKED_VALUE(reader.getLastTimestampFromRecord()), std::optional<QDateTime>(utc(30)));
        // The writer sees the row committed by the other connection as the newest insertion.
        const std::optional<DBRecord> newest = CHECKED_VALUE(writer.getLastRecordByTimestamp());
        QVERIFY(newest.has_value());
        QCOMPARE(newest->timestamp, utc(30));
    }
};

// No GUI is needed, so the test runs without creating a GUI application.
QTEST_GUILESS_MAIN(TestRecordDb)
#include "tst_record_db.moc"
