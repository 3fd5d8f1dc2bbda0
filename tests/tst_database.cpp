/*
 * Exercises Database through its public calls against real files, covering schema creation and
 * upgrade by stored version, one shared connection per file, journal modes, files that cannot be
 * written or are damaged, identifier checks, bound values and transaction rollback. init makes a
 * fresh TestEnvironment and clears m_steps before each test, and cleanup drops the environment, so
 * no file carries over between tests. The schema helper appends each create and upgrade call to
 * m_steps. Tests compare that list to learn which steps Database ran and in what order.
 */
#include "database/database.h"
#include "support/checked_value.h"
#include "support/failure_text.h"
#include "support/test_environment.h"
#include "support/write_protection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {
// Turns the count result of execute into the Result<void> that schema callbacks return, passing
// the error text on unchanged.
Result<void> run(Database &database, const QString &sql)
{
    const Result<qint64> done = database.execute(sql);
    if (!done) {
        return failure(done.error());
    }
    return {};
}

QString pragma(Database &database, const QString &name)
{
    const Result<QList<SqlRow>> rows = database.select(QStringLiteral("PRAGMA ") + name);
    if (!rows || rows->isEmpty()) {
        return {};
    }
    return rows->first().value(name).toString();
}
} // namespace

class TestDatabase : public QObject
{
    Q_OBJECT

private:
    // Holds the temporary folder for one test; it is created in init and released in cleanup.
    std::unique_ptr<TestEnvironment> m_environment;
    // Schema calls in the order Database made them, such as "create" or "from 2".
    QStringList m_steps;

    QString filePath(const QString &name) const
    {
        // Every test file sits under nested/folder of the environment root;
        // sharedConnectionPerPath spells the same location another way from this root.
        return QDir(m_environment->path()).filePath(QStringLiteral("nested/folder/") + name);
    }

    // A key/value style file that grew a column per version.
    Database::Schema schema(int version, int failingStep = 0)
    {
        // With version 4, create builds "name TEXT NOT NULL, v2 TEXT, v3 TEXT, v4 TEXT", so a new
        // file has the same columns as one upgraded step by step from version 1.
        Database::Schema schema;
        schema.version = version;
        schema.create = [this, version](Database &database) {
            m_steps.append(QStringLiteral("create"));
            QString columns = QStringLiteral("name TEXT NOT NULL");
            for (int column = 2; column <= version; ++column) {
                columns += QStringLiteral(", v%1 TEXT").arg(column);
            }
            return run(database, QStringLiteral("CREATE TABLE items (%1)").arg(columns));
        };
        // The upgrade from n adds column v(n+1). When from equals failingStep it returns "step
        // failed" before any ALTER runs; the default 0 matches no from value these tests reach.
        schema.upgrade = [this, failingStep](Database &database, int from) -> Result<void> {
            m_steps.append(QStringLiteral("from %1").arg(from));
            if (from == failingStep) {
                return failure(QStringLiteral("step failed"));
            }
            return run(database, QStringLiteral("ALTER TABLE items ADD COLUMN v%1 TEXT").arg(from + 1));
        };
        return schema;
    }

private Q_SLOTS:
    void init()
    {
        m_environment = std::make_unique<TestEnvironment>();
        m_steps.clear();
    }

    void cleanup() { m_environment.reset(); }

    void createThenUpgrade()
    {
        const QString path = filePath(QStringLiteral("items.db"));
        // Version is left at its default. The later open with schema(4) runs from 1, so the stored
        // version after this create is 1.
        Database::Schema first;
        first.create = [this](Database &database) {
            m_steps.append(QStringLiteral("create"));
            return run(database, QStringLiteral("CREATE TABLE items (name TEXT NOT NULL)"));
        };
        {
            // The inner scope closes this Database before the file is opened again with another
            // schema.
            auto database = Database::open(path, first);
            QVERIFY2(database.has_value(), failureText(database).constData());
            QVERIFY((*database)->insertOrReplace(
                QStringLiteral("items"), { { QStringLiteral("name"), QStringLiteral("a") } }));
        }
        QCOMPARE(m_steps, QStringList { QStringLiteral("create") });

        m_steps.clear();
        {
            auto database = Database::open(path, schema(4));
            QVERIFY2(database.has_value(), failureText(database).constData());
            // One upgrade runs per version, in ascending order from the stored version 1 up to the
            // target 4.
            QCOMPARE(m_steps,
                (QStringList { QStringLiteral("from 1"), QStringLiteral("from 2"), QStringLiteral("from 3") }));
            QCOMPARE(CHECKED_VALUE((*database)->userVersion()), 4);
            const QList<SqlRow> rows = CHECKED_VALUE((*database)->select(QStringLiteral("SELECT * FROM items")));
            QCOMPARE(rows.size(), 1);
            // Column v4 on the kept row shows that all three ALTERs were applied to the existing
            // table.
            QVERIFY(rows.first().contains(QStringLiteral("v4")));
        }

        m_steps.clear();
        // A third open at the stored version runs neither create nor any upgrade.
        QVERIFY(Database::open(path, schema(4)).has_value());
        QVERIFY(m_steps.isEmpty());
    }

    void newFileSkipsUpgrades()
    {
        // A new file runs create alone and is stamped with the target version, which is why create
        // builds every column.
        auto database = Database::open(filePath(QStringLiteral("new.db")), schema(4));
        QVERIFY(database.has_value());
        QCOMPARE(m_steps, QStringList { QStringLiteral("create") });
        QCOMPARE(CHECKED_VALUE((*database)->userVersion()), 4);
    }

    void failedUpgradeLeavesFileAsItWas()
    {
        const QString path = filePath(QStringLiteral("items.db"));
        QVERIFY(Database::open(path, schema(2)).has_value());
        // On the version 2 file, schema(4, 3) runs from 2, which adds v3, and then from 3 fails
        // with the text the open returns.
        const Result<std::unique_ptr<Database>> failed = Database::open(path, schema(4, 3));
        QVERIFY(!failed.has_value());
        QCOMPARE(failed.error(), QStringLiteral("step failed"));

        m_steps.clear();
        // Reopening at version 2 runs no step, so the version read back is what the file kept
        // after the failed open.
        auto database = Database::open(path, schema(2));
        QVERIFY(database.has_value());
        QCOMPARE(CHECKED_VALUE((*database)->userVersion()), 2);
        // The column the step from 2 added was rolled back with the failed step from 3.
        QVERIFY(!(*database)->select(QStringLiteral("SELECT v3 FROM items")).has_value());
        QVERIFY((*database)->select(QStringLiteral("SELECT v2 FROM items")).has_value());
    }

    void sharedConnectionPerPath()
    {
        const QString path = filePath(QStringLiteral("shared.db"));
        // openShared hands out owners that are compared by the object they point to and released
        // with reset.
        auto first = Database::openShared(path, schema(2));
        QVERIFY2(first.has_value(), failureText(first).constData());
        QCOMPARE(m_steps, QStringList { QStringLiteral("create") });

        // Another spelling of the same file, with a schema whose steps would fail: the open
        // connection is handed out and no step runs again.
        m_steps.clear();
        auto second = Database::openShared(
            QDir(m_environment->path()).filePath(QStringLiteral("nested/./folder/../folder/shared.db")), schema(5, 2));
        QVERIFY2(second.has_value(), failureText(second).constData());
        // The same object comes back for a differently spelled path, so paths are normalised
        // before the lookup.
        QCOMPARE(second->get(), first->get());
        QVERIFY(m_steps.isEmpty());

        // A transaction of one owner is seen by the other at once: one connection.
        QVERIFY((*first)->transaction([&]() -> Result<void> {
            const Result<qint64> inserted = (*second)->insertOrReplace(
                QStringLiteral("items"), { { QStringLiteral("name"), QStringLiteral("a") } });
            // Converts the insert's count result into Result<void> so a failed insert aborts the
            // outer transaction.
            return inserted ? Result<void>() : failure(inserted.error());
        }));
        QCOMPARE(CHECKED_VALUE((*first)->select(QStringLiteral("SELECT name FROM items"))).size(), 1);

        // A different file gets its own connection.
        auto other = Database::openShared(filePath(QStringLiteral("other.db")), schema(1));
        QVERIFY(other.has_value());
        QVERIFY(other->get() != first->get());

        // Once every owner has let go, the next open is a new connection that runs the schema again.
        first->reset();
        second->reset();
        m_steps.clear();
        auto reopened = Database::openShared(path, schema(3));
        QVERIFY(reopened.has_value());
        // The new connection on the version 2 file runs only from 2. This shows that schema(5, 2)
        // was never applied and that the old connection was not reused.
        QCOMPARE(m_steps, QStringList { QStringLiteral("from 2") });
    }

    void sharedOpenFailureIsNotKept()
    {
        const QString path = filePath(QStringLiteral("failing.db"));
        QVERIFY(Database::open(path, schema(1)).has_value());
        // Starting from version 1, this runs from 1 and then fails at from 2.
        QVERIFY(!Database::openShared(path, schema(3, 2)).has_value());
        m_steps.clear();
        auto opened = Database::openShared(path, schema(3));
        QVERIFY2(opened.has_value(), failureText(opened).constData());
        // Both steps run again, so the failed shared open was not cached and its from 1 step did
        // not persist.
        QCOMPARE(m_steps, (QStringList { QStringLiteral("from 1"), QStringLiteral("from 2") }));
    }

    void journalModes()
    {
        // The default Schema gives WAL with synchronous 1, which is SQLite's NORMAL level.
        Database::Schema wal = schema(1);
        auto logged = Database::open(filePath(QStringLiteral("wal.db")), wal);
        QVERIFY(logged.has_value());
        QCOMPARE(pragma(**logged, QStringLiteral("journal_mode")), QStringLiteral("wal"));
        QCOMPARE(pragma(**logged, QStringLiteral("synchronous")), QStringLiteral("1"));

        // A file that is sent elsewhere as one file keeps every committed row in itself.
        Database::Schema rollback = schema(1);
        rollback.journalMode = Database::JournalMode::Rollback;
        const QString path = filePath(QStringLiteral("upload.db"));
        auto single = Database::open(path, rollback);
        QVERIFY(single.has_value());
        // Rollback maps to SQLite's "delete" journal mode.
        QCOMPARE(pragma(**single, QStringLiteral("journal_mode")), QStringLiteral("delete"));
        QVERIFY(
            (*single)->insertOrReplace(QStringLiteral("items"), { { QStringLiteral("name"), QStringLiteral("a") } }));
        // After a committed write, no -wal file is left beside the database.
        QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
    }

    // A file that cannot be written is still read, and says why it cannot be written; one that
    // cannot be read either fails with SQLite's own reason.
    void filesThatCannotBeWritten_data()
    {
        QTest::addColumn<bool>("writeAheadLog");
        // What loses its write permission: "file", "folder" or "" (nothing).
        QTest::addColumn<QString>("protect");
        QTest::addColumn<int>("openedAtVersion");
        QTest::addColumn<bool>("damaged");
        // Empty when the file opens.
        QTest::addColumn<QString>("failure");
        // Whether it opens for reading only (a file in the rollback journal opens for writing, and
        // only its first write finds that the folder takes no journal).
        QTest::addColumn<bool>("readOnly");
        // The error expected from a later insert; empty for rows that fail at open, where the
        // insert is never reached.
        QTest::addColumn<QString>("writeFailure");

        // SQLite's own message for a write to a database that cannot be written.
        const QString readOnlyFile = QStringLiteral("attempt to write a readonly database");
        QTest::newRow("write-protected file")
            << false << QStringLiteral("file") << 1 << false << QString() << true << readOnlyFile;
        QTest::newRow("write-protected logged file")
            << true << QStringLiteral("file") << 1 << false << QString() << true << readOnlyFile;
        // In rollback mode the open is writable here, yet the insert still fails with SQLite's
        // read-only message.
        QTest::newRow("read-only folder")
            << false << QStringLiteral("folder") << 1 << false << QString() << false << readOnlyFile;
        QTest::newRow("read-only folder, logged file")
            << true << QStringLiteral("folder") << 1 << false << QString() << true << readOnlyFile;
        // Target version 2 on a version 1 file needs an upgrade write, so the open fails with
        // Database's own message instead.
        QTest::newRow("read-only folder, older version")
            << true << QStringLiteral("folder") << 2 << false
            << QStringLiteral("The file of schema version 1 needs version 2 but cannot be written") << true << QString();
        // SQLite's reason for a damaged file is expected whether or not the folder is protected.
        QTest::newRow("damaged file") << true << QString() << 1 << true << QStringLiteral("file is not a database")
                                      << false << QString();
        QTest::newRow("damaged file, read-only folder")
            << true << QStringLiteral("folder") << 1 << true << QStringLiteral("file is not a database") << false
            << QString();
    }

    void filesThatCannotBeWritten()
    {
        QFETCH(bool, writeAheadLog);
        QFETCH(QString, protect);
        QFETCH(int, openedAtVersion);
        QFETCH(bool, damaged);
        QFETCH(QString, failure);
        QFETCH(bool, readOnly);
        QFETCH(QString, writeFailure);

        const QString path = filePath(QStringLiteral("stations.db"));
        Database::Schema made = schema(1);
        made.journalMode = writeAheadLog ? Database::JournalMode::Wal : Database::JournalMode::Rollback;
        {
            // Creates the file in the row's journal mode with one row, and closes it at the end of
            // the scope before it is damaged or protected.
            auto created = Database::open(path, made);
            QVERIFY(created.has_value());
            QVERIFY((*created)->insertOrReplace(QStringLiteral("items"), { { QStringLiteral("name"), QStringLiteral("a") } }));
        }
        if (damaged) {
            // WriteOnly truncates the file, and 4096 'x' bytes replace the SQLite header, so the
            // file no longer reads as a database.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(4096, 'x'));
        }
        std::unique_ptr<WriteProtection> protection;
        if (!protect.isEmpty()) {
            protection = std::make_unique<WriteProtection>(
                QList<QString> { protect == QLatin1String("file") ? path : QFileInfo(path).absolutePath() });
            if (!protection->holds()) {
                QSKIP("Files cannot be write-protected here.");
            }
        }

        Database::Schema reopened = schema(openedAtVersion);
        // Reopens in the same journal mode the file was made with.
        reopened.journalMode = made.journalMode;
        auto opened = Database::open(path, reopened);
        if (!failure.isEmpty()) {
            QVERIFY(!opened.has_value());
            QCOMPARE(opened.error(), failure);
            return;
        }
        QVERIFY2(opened.has_value(), failureText(opened).constData());
        Database &database = **opened;
        QCOMPARE(database.isReadOnly(), readOnly);
        // A reason is given exactly when the database opened read-only.
        QCOMPARE(database.readOnlyReason().isEmpty(), !readOnly);
        const Result<QList<SqlRow>> rows = database.select(QStringLiteral("SELECT name FROM items"));
        QVERIFY2(rows.has_value(), failureText(rows).constData());
        QCOMPARE(rows->size(), 1);
        QCOMPARE(rows->first().value(QStringLiteral("name")).toString(), QStringLiteral("a"));
        // Every row that opens expects this second insert to fail, including the writable
        // rollback-mode row.
        const Result<qint64> written
            = database.insertOrReplace(QStringLiteral("items"), { { QStringLiteral("name"), QStringLiteral("b") } });
        QVERIFY(!written.has_value());
        QCOMPARE(written.error(), writeFailure);
    }

    void identifiers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::newRow("plain") << QStringLiteral("key_value_list") << true;
        QTest::newRow("leading underscore") << QStringLiteral("_t1") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("leading digit") << QStringLiteral("1table") << false;
        QTest::newRow("statement") << QStringLiteral("items; DROP TABLE items") << false;
        QTest::newRow("quote") << QStringLiteral("items\"") << false;
        QTest::newRow("dash") << QStringLiteral("a-b") << false;
        // 65 characters are refused, so the length limit is below 65.
        QTest::newRow("65 characters") << QString(65, QLatin1Char('a')) << false;
    }

    void identifiers()
    {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QCOMPARE(Database::isSafeIdentifier(name), safe);
        auto database = Database::open(filePath(QStringLiteral("items.db")), schema(4));
        QVERIFY(database.has_value());
        // Refused as a table and as a column before any SQL is built from it.
        QCOMPARE((*database)->insertOrReplace(name, { { QStringLiteral("name"), QStringLiteral("a") } }).has_value(),
            safe && name == QStringLiteral("items"));
        // The names that pass as safe here are not columns of items, so every row expects this
        // update to fail.
        QCOMPARE((*database)->update(QStringLiteral("items"), { { name, QStringLiteral("a") } }).has_value(), false);
        // No row's name is exactly "items", so no insert succeeds and the table stays empty.
        QCOMPARE(CHECKED_VALUE((*database)->select(QStringLiteral("SELECT COUNT(*) AS n FROM items")))
                     .first()
                     .value(QStringLiteral("n")),
            QVariant(qint64(0)));
    }

    void valuesAreBoundNotSpliced()
    {
        auto database = Database::open(filePath(QStringLiteral("items.db")), schema(4));
        QVERIFY(database.has_value());
        // Text that would end the statement and drop the table if it were pasted into SQL.
        const QString hostile = QStringLiteral("a'); DROP TABLE items; --");
        QVERIFY((*database)->insertOrReplace(QStringLiteral("items"), { { QStringLiteral("name"), hostile } }));
        const QList<SqlRow> rows
            = CHECKED_VALUE((*database)->select(QStringLiteral("SELECT name FROM items WHERE name = ?"), { hostile }));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(CHECKED_VALUE(rows.first().text(QStringLiteral("name"))), hostile);
    }

    void transactionRollsBack()
    {
        auto opened = Database::open(filePath(QStringLiteral("items.db")), schema(4));
        QVERIFY(opened.has_value());
        Database &database = **opened;
        // Counts rows inside a Result so that a failed select is reported instead of read.
        const auto count = [&]() -> Result<qint64> {
            const Result<QList<SqlRow>> rows = database.select(QStringLiteral("SELECT COUNT(*) AS n FROM items"));
            if (!rows) {
                return failure(rows.error());
            }
            return rows->first().integer(QStringLiteral("n"));
        };
        bool innerWritesDone = false;
        const Result<void> failed = database.transaction([&]() -> Result<void> {
            // A nested transaction joins the outer one and is undone with it.
            innerWritesDone
                = database.insertOrReplace(QStringLiteral("items"), { { QStringLiteral("name"), QStringLiteral("a") } })
                && database.insertOrReplaceAll(QStringLiteral("items"),
                    { { { QStringLiteral("name"), QStringLiteral("b") } },
                        { { QStringLiteral("name"), QStringLiteral("c") } } });
            // Returning a failure from the callback rolls back every write the callback made.
            return failure(QStringLiteral("give up"));
        });
        // The inner writes succeeded, so the count of 0 below comes from the rollback and not from
        // refused inserts.
        QVERIFY(innerWritesDone);
        QCOMPARE(CHECKED_ERROR(failed), QStringLiteral("give up"));
        QCOMPARE(CHECKED_VALUE(count()), qint64(0));

        // Rows of different shapes are refused as one batch, and the batch leaves nothing behind.
        QVERIFY(!database.insertOrReplaceAll(QStringLiteral("items"),
            { { { QStringLiteral("name"), QStringLiteral("a") } },
                { { QStringLiteral("v2"), QStringLiteral("b") } } }));
        // Still 0 after the mismatched batch, so no row of it was kept.
        QCOMPARE(CHECKED_VALUE(count()), qint64(0));
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
