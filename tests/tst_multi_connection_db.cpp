/*
 * Checks the saved-stations database manager against a real SQLite file at
 * MultiConnectionDBManager::dbPath(): calls made before connecting, a new file, upgrades of files
 * from earlier schema versions, inserting, updating and removing rows, passwords kept in a secret
 * store, and reads that fail. Helpers build station and value rows and write a file the way an
 * earlier program version would have left it. They also read that file back through a separate
 * read-only SQLiteCpp connection, so checks see what is on disk rather than what the manager
 * reports. QTest runs init() and cleanup() around each test function, so each one gets a fresh
 * environment, store and manager. Calls that return QCoro tasks are run to completion with
 * WAIT_FOR_TASK.
 */
#include "support/checked_value.h"
#include "support/failure_text.h"
#include "support/task_wait.h"
#include "support/test_environment.h"

#include "database/database.h"
#include "database/multi_connection_db_manager.h"
#include "platform/memory_secret_store.h"

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace {

// Two fixed station keys. tablesOfVersion always seeds its old row under uuidA, so the upgrade
// tests expect that uuid back; uuidB is a second station or the damaged row.
const QString uuidA = QStringLiteral("3f2a9c1e-77b0-4c1d-9d7e-0a1b2c3d4e5f");
const QString uuidB = QStringLiteral("8b1d0e2f-1111-4a2b-8c3d-5e6f7a8b9c0d");

// Builds a station with every field set to a non-default value, so comparing a saved station with
// the one read back catches any column the manager drops or changes. The password argument lets
// tests check what reaches the secret store.
MCStation station(const QString &uuid, const QString &password = QStringLiteral("s3cret"))
{
    MCStation row;
    row.isActive = 1;
    row.username = QStringLiteral("admin");
    row.password = password;
    row.ip = QStringLiteral("10.0.0.7:8080");
    row.stationCode = QStringLiteral("D21M001");
    row.stationName = QStringLiteral("Işıklı Göl");
    row.qduRbn = QStringLiteral("21-4-7");
    // Whole seconds in UTC, because the file keeps only whole seconds (see
    // lastContactKeepsWholeSeconds); a fractional time here would break the round-trip
    // comparisons.
    row.lastConnectionTime = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    row.gsmQuality = QStringLiteral("87");
    row.bataryVoltage = QStringLiteral("N/A");
    row.latitude = 39.92;
    row.longitude = 32.85;
    row.phoneNumber = QStringLiteral("+905001112233");
    row.uuid = uuid;
    return row;
}

MCInstantValue instantValue(const QString &uuid, double value, const QString &channel = QStringLiteral("Seviye"))
{
    // Fields in order: measurement code, value, unit id, channel name, station uuid. The upgrade
    // test reads the version-1 row (5, 2.5, 7) back in this order, with an empty channel.
    return MCInstantValue { 3, value, 12, channel, uuid };
}

// The station table of each earlier version: version 2 added the position, 3 the phone number and
// 4 the channel name of the instant values.
QStringList tablesOfVersion(int version)
{
    // Version 1 has these eleven station columns. The upgrade test relies on that count when it
    // checks that the columns from the twelfth on are exactly the three later additions.
    QString stations = QStringLiteral(
        "CREATE TABLE dbstations (uuid TEXT NOT NULL PRIMARY KEY, is_active INTEGER NOT NULL, "
        "username TEXT NOT NULL, password TEXT NOT NULL, ip TEXT NOT NULL, station_code TEXT NOT NULL, "
        "station_name TEXT NOT NULL, qdu_rbn TEXT NOT NULL, last_connection_time timestamp, "
        "gsm_quality TEXT NOT NULL, batary_voltage TEXT NOT NULL");
    if (version >= 2) {
        stations += QStringLiteral(", latitude REAL DEFAULT(0.0), longitude REAL DEFAULT(0.0)");
    }
    if (version >= 3) {
        stations += QStringLiteral(", phone_number TEXT DEFAULT('')");
    }
    QString values = QStringLiteral("CREATE TABLE dbinstantvalue (uuid TEXT NOT NULL, "
                                    "measurement_code_names INTEGER NOT NULL, value REAL NOT NULL, "
                                    "measurement_unit_id INTEGER NOT NULL");
    if (version >= 4) {
        values += QStringLiteral(", channel_name TEXT DEFAULT('')");
    }
    // Returns four statements in order: the two CREATE TABLEs, then one station and one value for
    // uuidA. The INSERTs name only version-1 columns, so they run against every version and leave
    // later columns at their defaults. The contact time is stored as the integer 1600000000.
    return { stations + QLatin1Char(')'), values + QLatin1Char(')'),
        QStringLiteral("INSERT INTO dbstations (uuid, is_active, username, password, ip, station_code, "
                       "station_name, qdu_rbn, last_connection_time, gsm_quality, batary_voltage) VALUES "
                       "('%1', 0, 'operator', '', '10.0.0.9', 'C1', 'Eski', '1-2-3', 1600000000, '55', '90')")
            .arg(uuidA),
        QStringLiteral("INSERT INTO dbinstantvalue (uuid, measurement_code_names, value, measurement_unit_id) "
                       "VALUES ('%1', 5, 2.5, 7)")
            .arg(uuidA) };
}

// A file as an earlier version of the program left it, in the rollback journal.
void writeFileOfVersion(int version, const QStringList &statements)
{
    // Opens a file at the manager's own path with the given schema version and a create callback,
    // so connectDB later finds that version and upgrades from it.
    Database::Schema schema;
    schema.version = version;
    // Rollback journal on purpose: the tests check that connecting switches the file to WAL.
    schema.journalMode = Database::JournalMode::Rollback;
    // Runs the statements in order and stops at the first failure, whose error becomes the failure
    // of Database::open.
    schema.create = [&](Database &database) -> Result<void> {
        for (const QString &sql : statements) {
            if (const Result<qint64> done = database.execute(sql); !done) {
                return failure(done.error());
            }
        }
        return {};
    };
    const auto created = Database::open(MultiConnectionDBManager::dbPath(), schema);
    // QVERIFY2 returns only from this helper, so the calling test keeps going, but the recorded
    // failure still fails it.
    QVERIFY2(created.has_value(), failureText(created).constData());
}

// The file as it is on disk, through a plain read-only connection of its own that changes
// nothing (not even the journal mode).
QList<QVariantList> rawRows(const QString &sql)
{
    // Collects every row and converts each column: NULL to an invalid QVariant, integers to
    // qint64, reals to double, anything else through its text. A SQLiteCpp exception (missing
    // file, bad SQL) is logged, and the rows read so far are returned, often none.
    QList<QVariantList> rows;
    try {
        // Opened read-only and apart from the manager, so a missing file throws instead of being
        // created and the checks see the file as it is.
        SQLite::Database database(
            QFile::encodeName(MultiConnectionDBManager::dbPath()).toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement statement(database, sql.toStdString());
        while (statement.executeStep()) {
            QVariantList row;
            for (int index = 0; index < statement.getColumnCount(); ++index) {
                const SQLite::Column column = statement.getColumn(index);
                row.append(column.isNull()   ? QVariant()
                        : column.isInteger() ? QVariant(qint64(column.getInt64()))
                        : column.isFloat()   ? QVariant(column.getDouble())
                                             : QVariant(QString::fromStdString(column.getString())));
            }
            rows.append(row);
        }
    } catch (const std::exception &exception) {
        qWarning() << exception.what();
    }
    return rows;
}

QVariant rawValue(const QString &sql)
{
    const QList<QVariantList> rows = rawRows(sql);
    return rows.isEmpty() || rows.first().isEmpty() ? QVariant(QStringLiteral("<no row>")) : rows.first().first();
}

// A keychain that answers later, as the system's does.
class SlowSecretStore : public MemorySecretStore
{
public:
    // Waits 5 ms on a timer before answering, so the read suspends and resumes from the event
    // loop, leaving the test time to destroy the manager in between. The key is taken by value so
    // it stays valid across the suspension.
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        co_return co_await MemorySecretStore::read(key);
    }
};

} // namespace

class TestMultiConnectionDB : public QObject
{
    Q_OBJECT

private:
    // The manager holds a reference to m_secrets, so cleanup() must destroy it before the store.
    std::unique_ptr<TestEnvironment> m_environment;
    std::unique_ptr<MemorySecretStore> m_secrets;
    std::unique_ptr<MultiConnectionDBManager> m_manager;

    void connect()
    {
        // connectDB is synchronous. On failure its text is printed, and QVERIFY2 returns only from
        // this helper.
        const Result<void> connected = m_manager->connectDB();
        QVERIFY2(connected.has_value(), failureText(connected).constData());
    }

    QList<MCStation> stations()
    {
        // Runs the coroutine to completion. On an error it logs and returns an empty list, so the
        // next comparison fails with a visible difference instead of dereferencing a failed
        // Result.
        const Result<QList<MCStation>> read = WAIT_FOR_TASK(m_manager->getDBStations());
        if (!read) {
            qWarning() << read.error();
            return {};
        }
        return *read;
    }

    QStringList uuids()
    {
        QStringList list;
        for (const MCStation &row : stations()) {
            list.append(row.uuid);
        }
        return list;
    }

private Q_SLOTS:
    void init()
    {
        m_environment = std::make_unique<TestEnvironment>();
        m_secrets = std::make_unique<MemorySecretStore>();
        m_manager = std::make_unique<MultiConnectionDBManager>(*m_secrets);
    }

    void cleanup()
    {
        // The reverse of init: the manager, which refers to m_secrets, goes before the store and
        // the environment.
        m_manager.reset();
        m_secrets.reset();
        m_environment.reset();
    }

    void everyOperationNeedsTheConnection()
    {
        // Before connectDB, every operation, synchronous or coroutine, fails with exactly this
        // text, and none of them writes to the secret store.
        const QString notFound = QStringLiteral("DB connection not found!");
        QCOMPARE(CHECKED_ERROR(WAIT_FOR_TASK(m_manager->getDBStations())), notFound);
        QCOMPARE(CHECKED_ERROR(m_manager->getMCInstantValue()), notFound);
        QCOMPARE(CHECKED_ERROR(WAIT_FOR_TASK(m_manager->insertDBStations(station(uuidA)))), notFound);
        QCOMPARE(CHECKED_ERROR(m_manager->insertMCInstantValue(instantValue(uuidA, 1))), notFound);
        QCOMPARE(CHECKED_ERROR(m_manager->updateMCStation(station(uuidA))), notFound);
        QCOMPARE(CHECKED_ERROR(m_manager->updateMCInstantValue({}, uuidA)), notFound);
        QCOMPARE(CHECKED_ERROR(WAIT_FOR_TASK(m_manager->remove(station(uuidA)))), notFound);
        QCOMPARE(CHECKED_ERROR(m_manager->removeMCInstantValue(instantValue(uuidA, 1))), notFound);
        QVERIFY(m_secrets->secrets().isEmpty());
    }

    void newFile()
    {
        connect();
        // A new file is made at version 4, the current schema, in WAL mode, with both tables
        // empty.
        QCOMPARE(rawValue(QStringLiteral("PRAGMA user_version")), QVariant(qint64(4)));
        QCOMPARE(rawValue(QStringLiteral("PRAGMA journal_mode")), QVariant(QStringLiteral("wal")));
        QCOMPARE(stations(), QList<MCStation>());
        QCOMPARE(CHECKED_VALUE(m_manager->getMCInstantValue()), QList<MCInstantValue>());
    }

    void earlierVersionsUpgrade_data()
    {
        // Each row builds a file of that version. Version 4 needs no upgrade step but must come
        // out the same as the others.
        QTest::addColumn<int>("version");
        QTest::newRow("version 1") << 1;
        QTest::newRow("version 2") << 2;
        QTest::newRow("version 3") << 3;
        QTest::newRow("version 4 unchanged") << 4;
    }

    void earlierVersionsUpgrade()
    {
        QFETCH(int, version);
        writeFileOfVersion(version, tablesOfVersion(version));
        connect();

        // After the upgrade the file has version 4 and WAL, like a new one. The station columns
        // after the first eleven must be latitude, longitude and phone_number, in that order,
        // whatever version the file started at.
        QCOMPARE(rawValue(QStringLiteral("PRAGMA user_version")), QVariant(qint64(4)));
        QCOMPARE(rawValue(QStringLiteral("PRAGMA journal_mode")), QVariant(QStringLiteral("wal")));
        QStringList stationColumns;
        for (const QVariantList &column : rawRows(QStringLiteral("SELECT name FROM pragma_table_info('dbstations')"))) {
            stationColumns.append(column.first().toString());
        }
        QCOMPARE(stationColumns.mid(11),
            (QStringList { QStringLiteral("latitude"), QStringLiteral("longitude"), QStringLiteral("phone_number") }));

        // The old row survives: added columns read as their defaults, and the integer contact time
        // 1600000000 is read as a UTC date-time.
        const QList<MCStation> read = stations();
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.first().uuid, uuidA);
        QCOMPARE(read.first().stationName, QStringLiteral("Eski"));
        QCOMPARE(read.first().latitude, 0.0);
        QCOMPARE(read.first().longitude, 0.0);
        QCOMPARE(read.first().phoneNumber, QString());
        QCOMPARE(read.first().lastConnectionTime, QDateTime::fromSecsSinceEpoch(1600000000, Qt::UTC));
        QCOMPARE(CHECKED_VALUE(m_manager->getMCInstantValue()),
            (QList<MCInstantValue> { MCInstantValue { 5, 2.5, 7, {}, uuidA } }));
    }

    void failingUpgradeFailsTheOpen()
    {
        // A version 1 file that already has the column version 2 adds: the step fails, nothing changes.
        QStringList statements = tablesOfVersion(1);
        // With latitude already present, version 2's ALTER TABLE fails; the expected warning names
        // that statement.
        statements.append(QStringLiteral("ALTER TABLE dbstations ADD COLUMN latitude REAL"));
        writeFileOfVersion(1, statements);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("ADD COLUMN latitude.*failed")));
        // The open fails, the manager stays disconnected and user_version stays 1, so the file is
        // not marked as upgraded.
        QVERIFY(!m_manager->connectDB().has_value());
        QVERIFY(!m_manager->isConnected());
        QCOMPARE(rawValue(QStringLiteral("PRAGMA user_version")), QVariant(qint64(1)));
    }

    void insertReplaceUpdateRemove()
    {
        connect();
        const auto first = WAIT_FOR_TASK(m_manager->insertDBStations(station(uuidA)));
        QVERIFY2(first.has_value(), failureText(first).constData());
        QVERIFY(first->passwordKept);
        QVERIFY(WAIT_FOR_TASK(m_manager->insertDBStations(station(uuidB))).has_value());
        // The same value inserted twice gives two rows, which the count of 2 below depends on.
        QVERIFY(m_manager->insertMCInstantValue(instantValue(uuidA, 1.5)));
        QVERIFY(m_manager->insertMCInstantValue(instantValue(uuidA, 1.5)));
        QCOMPARE(stations(), (QList<MCStation> { station(uuidA), station(uuidB) }));

        // Saving a station again replaces its row, which then comes last; its values stay.
        MCStation again = station(uuidA);
        again.stationName = QStringLiteral("Yeni Ad");
        const auto replaced = WAIT_FOR_TASK(m_manager->insertDBStations(again));
        QVERIFY(replaced.has_value());
        QVERIFY(replaced->rowId > first->rowId);
        QCOMPARE(stations(), (QList<MCStation> { station(uuidB), again }));
        // Still two values: replacing uuidA's station row leaves its rows in dbinstantvalue alone.
        QCOMPARE(CHECKED_VALUE(m_manager->getMCInstantValue()).size(), 2);

        MCStation refreshed = station(uuidB);
        refreshed.gsmQuality = QStringLiteral("12");
        refreshed.lastConnectionTime.reset();
        refreshed.isActive = 0;
        // updateMCStation returns the number of rows changed: 1 for a saved uuid, and 0, without
        // an error, for one never saved. The reset contact time is read back as empty. uuidB's row
        // is first, since uuidA's moved last.
        QCOMPARE(CHECKED_VALUE(m_manager->updateMCStation(refreshed)), qint64(1));
        QCOMPARE(stations().first(), refreshed);
        QCOMPARE(CHECKED_VALUE(m_manager->updateMCStation(station(QStringLiteral("not-saved")))), qint64(0));

        // remove returns the rows deleted: 1, then 0 for the same station again. Removing uuidA
        // also drops its password key from the store and leaves uuidB's.
        QCOMPARE(CHECKED_VALUE(WAIT_FOR_TASK(m_manager->remove(again))), qint64(1));
        QCOMPARE(CHECKED_VALUE(WAIT_FOR_TASK(m_manager->remove(again))), qint64(0));
        QCOMPARE(uuids(), QStringList { uuidB });
        QVERIFY(!m_secrets->secrets().contains(MultiConnectionDBManager::passwordKey(uuidA)));
        QVERIFY(m_secrets->secrets().contains(MultiConnectionDBManager::passwordKey(uuidB)));
    }

    void instantValuesOfOneStation()
    {
        connect();
        QVERIFY(m_manager->insertMCInstantValue(instantValue(uuidA, 1)));
        QVERIFY(m_manager->insertMCInstantValue(instantValue(uuidB, 2)));
        QVERIFY(m_manager->insertMCInstantValue(instantValue(uuidA, 3)));

        // Replaces all values of the given uuid with the list: uuidA's rows 1 and 3 give way to 4
        // and 5, which come after uuidB's untouched 2.
        QVERIFY(m_manager->updateMCInstantValue(
            { instantValue(uuidA, 4, QStringLiteral("Debi")), instantValue(uuidA, 5) }, uuidA));
        QCOMPARE(CHECKED_VALUE(m_manager->getMCInstantValue()),
            (QList<MCInstantValue> {
                instantValue(uuidB, 2), instantValue(uuidA, 4, QStringLiteral("Debi")), instantValue(uuidA, 5) }));

        // An empty list for uuidB deletes its one value and leaves uuidA's two.
        QVERIFY(m_manager->updateMCInstantValue({}, uuidB));
        QCOMPARE(CHECKED_VALUE(m_manager->getMCInstantValue()).size(), 2);

        // Removal matches on the station uuid alone: instantValue(uuidA, 0) has value 0, yet both
        // uuidA rows (4 and 5) go, hence 2.
        QCOMPARE(CHECKED_VALUE(m_manager->removeMCInstantValue(instantValue(uuidA, 0))), qint64(2));
        QCOMPARE(CHECKED_VALUE(m_manager->getMCInstantValue()), QList<MCInstantValue>());
    }

    void lastContactKeepsWholeSeconds()
    {
        connect();
        MCStation row = station(uuidA);
        // 1700000000999 ms is 1700000000 s plus 999 ms. The read gives 1700000000 s, so the
        // milliseconds are dropped rather than rounded up, and the time stays in UTC.
        row.lastConnectionTime = QDateTime::fromMSecsSinceEpoch(1700000000999, Qt::UTC);
        QVERIFY(WAIT_FOR_TASK(m_manager->insertDBStations(row)).has_value());
        const QList<MCStation> read = stations();
        QCOMPARE(read.first().lastConnectionTime, QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));
        QCOMPARE(read.first().lastConnectionTime->timeSpec(), Qt::UTC);
    }

    void passwordsLiveInTheSecretStore()
    {
        connect();
        // A password containing ':' and '@' goes to the store unchanged under passwordKey(uuidA),
        // while the file's password column holds empty text.
        QVERIFY(WAIT_FOR_TASK(m_manager->insertDBStations(station(uuidA, QStringLiteral("p@ss:word")))));
        QCOMPARE(rawValue(QStringLiteral("SELECT password FROM dbstations")), QVariant(QString()));
        QCOMPARE(m_secrets->secrets().value(MultiConnectionDBManager::passwordKey(uuidA)), QStringLiteral("p@ss:word"));

        // Another screen's manager reads it back from the store.
        MultiConnectionDBManager other(*m_secrets);
        QVERIFY(other.connectDB());
        const Result<QList<MCStation>> read = WAIT_FOR_TASK(other.getDBStations());
        QCOMPARE(CHECKED_VALUE(read).first().password, QStringLiteral("p@ss:word"));
        // No clear password is left in the file, so the second manager reports none unprotected.
        QVERIFY(!other.hasUnprotectedPasswords());

        // An update does not touch the password.
        MCStation changed = station(uuidA, QStringLiteral("other"));
        // The new password in changed is ignored, and the stored one is read back.
        QVERIFY(m_manager->updateMCStation(changed));
        QCOMPARE(stations().first().password, QStringLiteral("p@ss:word"));
    }

    // A screen closed while its stations are read takes its manager along; the read still ends well.
    void managerGoneWhileTheStoreAnswers()
    {
        // Both stations are saved through m_secrets. Only uuidB's password is written to the slow
        // store, so only that one is checked.
        connect();
        QVERIFY(WAIT_FOR_TASK(m_manager->insertDBStations(station(uuidA))));
        QVERIFY(WAIT_FOR_TASK(m_manager->insertDBStations(station(uuidB))));
        // The store outlives the manager, as the application's does: the read is kept with it.
        const auto slowStore = std::make_shared<SlowSecretStore>();
        QVERIFY(WAIT_FOR_TASK(slowStore->write(MultiConnectionDBManager::passwordKey(uuidB), QStringLiteral("b"))));
        auto manager = std::make_unique<MultiConnectionDBManager>(*slowStore);
        QVERIFY(manager->connectDB());
        // The read is started on the slow store, and the manager is destroyed while the read waits
        // on the store's 5 ms timer.
        QCoro::Task<Result<QList<MCStation>>> reading = manager->getDBStations();
        manager.reset();
        // TaskWait::keeping holds a share of slowStore until the task ends, so the store outlives
        // the manager, and the read must still return both stations with uuidB's password.
        const Result<QList<MCStation>> read = WAIT_FOR_TASK(TaskWait::keeping(std::move(reading), slowStore));
        QVERIFY2(read, failureText(read));
        QCOMPARE(read->size(), 2);
        QCOMPARE(read->last().password, QStringLiteral("b"));
    }

    void noSecretStoreKeepsNoPassword()
    {
        connect();
        // With the store unavailable the insert still succeeds, but passwordKept is false and the
        // password is kept nowhere, neither in the column nor in the store, so it reads back
        // empty.
        m_secrets->setAvailable(false);
        const auto inserted = WAIT_FOR_TASK(m_manager->insertDBStations(station(uuidA)));
        QVERIFY(inserted.has_value());
        QVERIFY(!inserted->passwordKept);
        QCOMPARE(rawValue(QStringLiteral("SELECT password FROM dbstations")), QVariant(QString()));
        QCOMPARE(stations().first().password, QString());
    }

    void clearPasswordOfEarlierVersionMoves_data()
    {
        QTest::addColumn<bool>("storeAvailable");
        QTest::newRow("moved to the store") << true;
        QTest::newRow("no store: left where it is") << false;
    }

    void clearPasswordOfEarlierVersionMoves()
    {
        // A version-4 file whose row has a clear password in its column. With a store, the
        // password is in the store and the column is blank by the first read; without one it stays
        // in the column and hasUnprotectedPasswords reports it. Either way, reads return it.
        QFETCH(bool, storeAvailable);
        QStringList statements = tablesOfVersion(4);
        statements.append(QStringLiteral("UPDATE dbstations SET password = 'eski-sifre'"));
        writeFileOfVersion(4, statements);
        m_secrets->setAvailable(storeAvailable);
        connect();

        QCOMPARE(stations().first().password, QStringLiteral("eski-sifre"));
        QCOMPARE(m_manager->hasUnprotectedPasswords(), !storeAvailable);
        QCOMPARE(rawValue(QStringLiteral("SELECT password FROM dbstations")),
            QVariant(storeAvailable ? QString() : QStringLiteral("eski-sifre")));
        if (storeAvailable) {
            QCOMPARE(
                m_secrets->secrets().value(MultiConnectionDBManager::passwordKey(uuidA)), QStringLiteral("eski-sifre"));
            // Read again: now from the store.
            QCOMPARE(stations().first().password, QStringLiteral("eski-sifre"));
        }
        // An update never drops a clear password that could not be moved.
        QVERIFY(m_manager->updateMCStation(stations().first()));
        // Updating with the station as read leaves the password in place in both cases, including
        // a clear one still in the column.
        QCOMPARE(stations().first().password, QStringLiteral("eski-sifre"));
    }

    void nullsInNullableColumnsReadAsUnknown()
    {
        // NULLs in every nullable column of a version-4 file: the contact time reads as empty, the
        // position as 0.0, the phone and channel as empty text, and the read succeeds.
        QStringList statements = tablesOfVersion(4);
        statements.append(QStringLiteral("UPDATE dbstations SET last_connection_time = NULL, latitude = NULL, "
                                         "longitude = NULL, phone_number = NULL"));
        statements.append(QStringLiteral("UPDATE dbinstantvalue SET channel_name = NULL"));
        writeFileOfVersion(4, statements);
        connect();
        const QList<MCStation> read = stations();
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.first().lastConnectionTime, std::nullopt);
        QCOMPARE(read.first().latitude, 0.0);
        QCOMPARE(read.first().phoneNumber, QString());
        QCOMPARE(CHECKED_VALUE(m_manager->getMCInstantValue()).first().channelName, QString());
    }

    void mistypedRowFailsTheWholeRead_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("text in an integer column")
            << QStringLiteral("UPDATE dbstations SET is_active = 'yes' WHERE uuid = '%1'").arg(uuidB);
        QTest::newRow("text as the last contact")
            << QStringLiteral("UPDATE dbstations SET last_connection_time = 'dün' WHERE uuid = '%1'").arg(uuidB);
        QTest::newRow("text as the position")
            << QStringLiteral("UPDATE dbstations SET latitude = 'kuzey' WHERE uuid = '%1'").arg(uuidB);
    }

    void mistypedRowFailsTheWholeRead()
    {
        QFETCH(QString, damage);
        QStringList statements = tablesOfVersion(4);
        // A second station, uuidB, valid apart from what the damage statement writes into one
        // typed column; its last_connection_time stays NULL, which on its own is allowed.
        statements.append(QStringLiteral(
            "INSERT INTO dbstations (uuid, is_active, username, password, ip, station_code, station_name, qdu_rbn, "
            "gsm_quality, batary_voltage) VALUES ('%1', 1, 'u', '', 'ip', 'c', 'n', 'q', 'g', 'b')")
                              .arg(uuidB));
        statements.append(damage);
        writeFileOfVersion(4, statements);
        connect();
        // One bad row fails the whole getDBStations call with a non-empty error instead of being
        // skipped while uuidA's row is returned.
        const Result<QList<MCStation>> read = WAIT_FOR_TASK(m_manager->getDBStations());
        QVERIFY(!read.has_value());
        QVERIFY(!read.error().isEmpty());
    }
};

// A GUI-less main: a QCoreApplication event loop is enough for the timers and coroutines.
QTEST_GUILESS_MAIN(TestMultiConnectionDB)
#include "tst_multi_connection_db.moc"
