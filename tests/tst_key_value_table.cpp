#include "database/key_value_db_manager.h"
#include "helpers/bounded_xml_reader.h"
#include "helpers/key_value_xml.h"
#include "helpers/tools.h"
#include "support/checked_value.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <memory>

#include <sys/stat.h>

// Lets a list of points be used as a QTest data column.
Q_DECLARE_METATYPE(QList<DBKeyValue>)

namespace {

// Stored points: level and value, by level.
using StoredPoints = QList<std::pair<qint64, double>>;

// A name in the form the manager accepts. Most refused names in the rows are made from it by
// changing one thing.
const QString fixedName = QStringLiteral("3f2a9c1e_5b7d_4e8f_9a0b_1c2d3e4f5a6b");

// What readStored found in the file. The -1 start values show that a field was never filled in.
struct StoredFile
{
    qint64 userVersion = -1;
    QString journalMode;
    QList<qint64> versions;
    QString tableName;
    qint64 creationTime = 0;
    QString creationTimeType;
    qint64 unit = -1;
    StoredPoints points;
};

// The file as the logger reads it: opened on its own, after the manager wrote it.
StoredFile readStored(const QString &path)
{
    // Opened read-only on a connection of its own, so the checks see only what the manager left in
    // the file.
    SQLite::Database database(QFile::encodeName(path).toStdString(), SQLite::OPEN_READONLY);
    StoredFile stored;
    stored.userVersion = database.execAndGet("PRAGMA user_version").getInt64();
    // Reports the journal mode the file was left in. The tests expect "delete", a mode that keeps
    // no -wal file beside the database.
    stored.journalMode = QString::fromStdString(database.execAndGet("PRAGMA journal_mode").getString());
    SQLite::Statement versions(database, "SELECT ver FROM dbinfo");
    while (versions.executeStep()) {
        stored.versions.append(versions.getColumn(0).getInt64());
    }
    SQLite::Statement info(database,
        "SELECT table_name, table_creation_timestamp, typeof(table_creation_timestamp), unit_of_key_value "
        "FROM key_value_table_info");
    int infoRows = 0;
    while (info.executeStep()) {
        ++infoRows;
        stored.tableName = QString::fromStdString(info.getColumn(0).getString());
        stored.creationTime = info.getColumn(1).getInt64();
        // typeof gives the SQLite storage class of the creation time, so a time stored as text or
        // as a real is told apart from an integer.
        stored.creationTimeType = QString::fromStdString(info.getColumn(2).getString());
        stored.unit = info.getColumn(3).getInt64();
    }
    // The description table must hold exactly one row. Any other count replaces the name with a
    // text that gives the count, so the comparison on the name fails and shows it.
    if (infoRows != 1) {
        stored.tableName = QStringLiteral("<%1 description rows>").arg(infoRows);
    }
    // Points are read sorted by level, so comparisons do not depend on the order of insertion.
    SQLite::Statement points(database, "SELECT table_key, table_value FROM key_value_list ORDER BY table_key");
    while (points.executeStep()) {
        stored.points.append({ points.getColumn(0).getInt64(), points.getColumn(1).getDouble() });
    }
    return stored;
}

// Attributes named a1, a2 ... as one more table column would give them.
QByteArray manyAttributes(int count)
{
    // e.g. manyAttributes(2) gives ` a1="1" a2="2"`. Each attribute starts with a space so that
    // the list can follow the last attribute of a tag.
    QByteArray attributes;
    for (int i = 1; i <= count; ++i) {
        attributes += " a" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + "\"";
    }
    return attributes;
}

QByteArray table(const QByteArray &points)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<WholeTable>\n" + points + "</WholeTable>\n";
}

} // namespace

class TestKeyValueTable : public QObject
{
    Q_OBJECT

private:
    // A fresh environment per test, made in init and destroyed in cleanup, so no file written by
    // one test is seen by the next.
    std::unique_ptr<TestEnvironment> m_environment;

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = QDir(m_environment->path()).filePath(name);
        QFile file(path);
        // A fixture that cannot be written ends the run at once, instead of surfacing later as a
        // misleading reader failure.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            qFatal("cannot write the fixture");
        }
        return path;
    }

private Q_SLOTS:
    void init() { m_environment = std::make_unique<TestEnvironment>(); }
    void cleanup() { m_environment.reset(); }

    void namesAreOnlyThoseTheScreenMakes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");

        // Names made by newDBName must be accepted by setDBName.
        QTest::newRow("made") << KeyValueDBManager::newDBName() << true;
        QTest::newRow("fixed") << fixedName << true;
        // Each refused name must leave the name that was set before it in place.
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("dashes") << QStringLiteral("3f2a9c1e-5b7d-4e8f-9a0b-1c2d3e4f5a6b") << false;
        QTest::newRow("path") << QStringLiteral("../3f2a9c1e_5b7d_4e8f_9a0b_1c2d3e4f") << false;
        QTest::newRow("upper case") << fixedName.toUpper() << false;
        QTest::newRow("extension") << fixedName + QStringLiteral(".db") << false;
        QTest::newRow("line break") << fixedName + QStringLiteral("\n") << false;
    }

    void namesAreOnlyThoseTheScreenMakes()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);

        KeyValueDBManager manager;
        // Set first, so that after a refused name the test can see the earlier name kept.
        QVERIFY(manager.setDBName(fixedName));
        QCOMPARE(manager.setDBName(name), accepted);
        QCOMPARE(manager.dbName(), accepted ? name : fixedName);
    }

    void newFileHoldsTheLayoutAlone()
    {
        KeyValueDBManager manager;
        QVERIFY(manager.setDBName(fixedName));
        // Taken before connecting, so the stored creation time must lie between this value and the
        // time read after the file is made.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        QVERIFY(manager.connectDB());

        // The file is expected under the environment's documents path, named after the set name
        // plus .db.
        const QString expectedPath = QDir(m_environment->documentsPath())
                                         .filePath(QStringLiteral("stelvane/databases/key_value_db/") + fixedName
                                             + QStringLiteral(".db"));
        QCOMPARE(QFileInfo(manager.dbPath()).absoluteFilePath(), QFileInfo(expectedPath).absoluteFilePath());
        // A new file holds one version row and no points.
        QCOMPARE(CHECKED_VALUE(manager.getTableRecordCount(KeyValueDBManager::Table::DBInfo)), 1);
        QCOMPARE(CHECKED_VALUE(manager.getTableRecordCount(KeyValueDBManager::Table::KeyValueList)), 0);

        const StoredFile stored = readStored(manager.dbPath());
        QCOMPARE(stored.userVersion, 1);
        QCOMPARE(stored.journalMode, QStringLiteral("delete"));
        QCOMPARE(stored.versions, QList<qint64> { 1 });
        // Until a table is written, the description row exists with an empty name and unit 0.
        QCOMPARE(stored.tableName, QString());
        QVERIFY(stored.creationTime >= before && stored.creationTime <= QDateTime::currentSecsSinceEpoch());
        QCOMPARE(stored.unit, 0);
        QVERIFY(stored.points.isEmpty());
    }

    void writesOneWholeTable_data()
    {
        QTest::addColumn<QList<DBKeyValue>>("points");
        QTest::addColumn<StoredPoints>("stored");

        // Points are accepted in any order and read back sorted by level, the negative level -3
        // included.
        QTest::newRow("points") << QList<DBKeyValue> { { 120, 4.5 }, { 25, 0.25 }, { -3, 0 } }
                                << StoredPoints { { -3, 0 }, { 25, 0.25 }, { 120, 4.5 } };
        // 25.0 and 25 are the same level, so the later value 3.0 replaces 1.0 and two points
        // remain.
        QTest::newRow("later duplicate wins")
            << QList<DBKeyValue> { { 25, 1.0 }, { 30, 2.0 }, { 25.0, 3.0 } }
            << StoredPoints { { 25, 3.0 }, { 30, 2.0 } };
        // An empty table still writes a description row and the version.
        QTest::newRow("no points") << QList<DBKeyValue> {} << StoredPoints {};
    }

    void writesOneWholeTable()
    {
        QFETCH(QList<DBKeyValue>, points);
        QFETCH(StoredPoints, stored);

        KeyValueDBManager manager;
        QVERIFY(manager.setDBName(fixedName));
        // The fraction of a second is cut off, also before 1970.
        const QDateTime imported = QDateTime::fromMSecsSinceEpoch(1'734'180'000'999, Qt::UTC);
        // writeTable needs no earlier connectDB call; it makes the file itself from the name set
        // above.
        const Result<void> written = manager.writeTable(points, { QStringLiteral("Kanal-1 Debi"), imported, 19 });
        CHECKED_VALUE(written);

        const StoredFile file = readStored(manager.dbPath());
        QCOMPARE(file.points, stored);
        QCOMPARE(file.tableName, QStringLiteral("Kanal-1 Debi"));
        // The 1'734'180'000'999 ms above must be stored as the integer 1'734'180'000 seconds.
        QCOMPARE(file.creationTime, 1'734'180'000);
        QCOMPARE(file.creationTimeType, QStringLiteral("integer"));
        QCOMPARE(file.unit, 19);
        QCOMPARE(file.versions, QList<qint64> { 1 });
        // Everything the logger needs is in the one file that is uploaded.
        QVERIFY(!QFile::exists(manager.dbPath() + QStringLiteral("-wal")));
        QVERIFY(!QFile::exists(manager.dbPath() + QStringLiteral("-journal")));
    }

    // The same name imported again gives a file of the new table only.
    void reimportLeavesNoPointOfTheEarlierTable()
    {
        KeyValueDBManager manager;
        QVERIFY(manager.setDBName(fixedName));
        QVERIFY(manager.writeTable({ { 1, 1 }, { 2, 2 }, { 3, 3 } }, { QStringLiteral("eski"), {}, 15 }));
        // The second write replaces the whole table. Levels 1 and 3 of the first table are gone,
        // level 2 holds the new value 20, and the description is the new one.
        QVERIFY(manager.writeTable({ { 2, 20 } }, { QStringLiteral("yeni"), {}, 16 }));

        const StoredFile file = readStored(manager.dbPath());
        QCOMPARE(file.points, (StoredPoints { { 2, 20 } }));
        QCOMPARE(file.tableName, QStringLiteral("yeni"));
    }

    // A level with a fraction is refused by the file; nothing of that table is kept.
    void fractionalLevelFailsTheWholeTable()
    {
        KeyValueDBManager manager;
        QVERIFY(manager.setDBName(fixedName));
        // The level 10 that comes before the fractional level must not stay in the file either.
        const Result<void> written
            = manager.writeTable({ { 10, 1 }, { 25.5, 2 }, { 30, 3 } }, { QStringLiteral("kesirli"), {}, 15 });

        QVERIFY(!written);
        // The error text must contain "mismatch", and the file must still open, with an empty
        // description and no points.
        QVERIFY2(written.error().contains(QStringLiteral("mismatch")), qPrintable(written.error()));
        const StoredFile file = readStored(manager.dbPath());
        QVERIFY(file.points.isEmpty());
        QCOMPARE(file.tableName, QString());
    }

    void writesNeedAConnection()
    {
        // No name is set here. Single writes report the missing connection, connectDB and
        // writeTable fail, and no database directory is created.
        KeyValueDBManager manager;
        QCOMPARE(CHECKED_ERROR(manager.insertKeyValue({ 1, 1 })), QStringLiteral("DB connection not found!"));
        QCOMPARE(CHECKED_ERROR(manager.updateKeyValueTableInfo({})), QStringLiteral("DB connection not found!"));
        QVERIFY(!manager.connectDB());
        QVERIFY(!manager.writeTable({}, {}));
        QVERIFY(!QDir(QDir(m_environment->documentsPath()).filePath(QStringLiteral("stelvane/databases/key_value_db")))
                     .exists());
    }

    void singleWritesReplaceByLevel()
    {
        KeyValueDBManager manager;
        QVERIFY(manager.setDBName(fixedName));
        QVERIFY(manager.connectDB());
        // insertKeyValue returns the level it stored. The second insert at the same level replaces
        // the value, leaving {25, 2}.
        QCOMPARE(CHECKED_VALUE(manager.insertKeyValue({ 25.0, 1 })), 25);
        QCOMPARE(CHECKED_VALUE(manager.insertKeyValue({ 25, 2 })), 25);
        // A fractional level is refused and leaves the stored point as it was.
        QVERIFY(!manager.insertKeyValue({ 25.5, 3 }));
        // updateKeyValueTableInfo returns 1 here, and the unit 1 then shows in the file.
        QCOMPARE(CHECKED_VALUE(manager.updateKeyValueTableInfo({ QStringLiteral("t"), {}, 1 })), 1);

        const StoredFile file = readStored(manager.dbPath());
        QCOMPARE(file.points, (StoredPoints { { 25, 2 } }));
        QCOMPARE(file.unit, 1);
    }

    void readsTheXmlFormat_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<QList<DBKeyValue>>("points");

        // Points come back in document order, not sorted by level.
        QTest::newRow("root table") << table("<Point Level=\"10\" Discharge=\"1.5\"/>\n"
                                             "<Point Level=\"5\" Discharge=\"0.5\"/>\n")
                                    << true << QList<DBKeyValue> { { 10, 1.5 }, { 5, 0.5 } };
        // Every WholeTable contributes, however deeply it is nested, so these two tables give two
        // points. Capacity is taken when a point has no Discharge.
        QTest::newRow("nested tables, two of them")
            << QByteArray("<Export><Station><WholeTable><Point Level=\"1\" Capacity=\"100\"/></WholeTable></Station>"
                          "<WholeTable><Point Level=\"2\" Capacity=\"200\"/></WholeTable></Export>")
            << true << QList<DBKeyValue> { { 1, 100 }, { 2, 200 } };
        // Only Point elements that are direct children of a WholeTable count, so the one inside
        // Group is skipped.
        QTest::newRow("points below an inner element are not the table's")
            << table("<Point Level=\"1\" Discharge=\"1\"/><Group><Point Level=\"2\" Discharge=\"2\"/></Group>") << true
            << QList<DBKeyValue> { { 1, 1 } };
        // The points of an inner WholeTable join the same list in document order.
        QTest::newRow("table inside a table")
            << table("<Point Level=\"1\" Discharge=\"1\"/><WholeTable><Point Level=\"2\" Discharge=\"2\"/></WholeTable>"
                     "<Point Level=\"3\" Discharge=\"3\"/>")
            << true << QList<DBKeyValue> { { 1, 1 }, { 2, 2 }, { 3, 3 } };
        // When both attributes are present, the Discharge value is taken, whatever the order of
        // the attributes.
        QTest::newRow("discharge before capacity")
            << table("<Point Capacity=\"9\" Level=\"4\" Discharge=\"7\"/>") << true << QList<DBKeyValue> { { 4, 7 } };
        // Numbers may have surrounding spaces, a sign, an exponent, or no digits on one side of
        // the point: " 1e2 " reads as 100, "-.5" as -0.5 and "+3." as 3.
        QTest::newRow("numbers as written elsewhere")
            << table("<Point Level=\" 1e2 \" Discharge=\"-.5\"/><Point Level=\"+3.\" Discharge=\"2.5E-3\"/>") << true
            << QList<DBKeyValue> { { 100, -0.5 }, { 3, 0.0025 } };
        // The reader keeps a fractional level; only the database write refuses it.
        QTest::newRow("fractional level is read") << table("<Point Level=\"25.5\" Discharge=\"1\"/>") << true
                                                  << QList<DBKeyValue> { { 25.5, 1 } };
        // A document without a WholeTable reads as complete, with no points.
        QTest::newRow("no table") << QByteArray("<Points><Point Level=\"1\" Discharge=\"1\"/></Points>") << true
                                  << QList<DBKeyValue> {};
        QTest::newRow("names are case-sensitive")
            << QByteArray("<wholetable><Point Level=\"1\" Discharge=\"1\"/></wholetable>") << true
            << QList<DBKeyValue> {};
        // Only a declaration itself is refused, not its text inside a comment or an instruction.
        QTest::newRow("declaration quoted in the prolog")
            << QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\"?><?note <!DOCTYPE t>?>\n<!-- <!DOCTYPE t [<!ENTITY e \"1\">]> -->"
                          "<WholeTable><Point Level=\"1\" Discharge=\"1\"/></WholeTable>")
            << true << QList<DBKeyValue> { { 1, 1 } };
        // Character references are resolved before the number is read, and tabs and line breaks
        // around a value are trimmed.
        QTest::newRow("references and white space in values")
            << table("<Point Level=\"&#49;&#x30;\" Discharge=\"&#x2D;2&#46;5\"/>"
                     "<Point Level=\"\t7\r\n\" Discharge=\"&#32;8\"/>")
            << true << QList<DBKeyValue> { { 10, -2.5 }, { 7, 8 } };
        QTest::newRow("quotes and white space as XML allows them")
            << QByteArray("<WholeTable\n><Point  Level = '3'\n\tDischarge='4' />"
                          "<Point Level='5' Discharge=\"6\"></Point\n></WholeTable >")
            << true << QList<DBKeyValue> { { 3, 4 }, { 5, 6 } };
        // The contents of comments, instructions and CDATA are never taken as points. The
        // predefined entities in Note are valid, and the Note attribute itself is ignored.
        QTest::newRow("comments, instructions and CDATA are no points")
            << table("<!-- <Point Level=\"8\" Discharge=\"8\"/> --><?tool <Point?>"
                     "<![CDATA[<Point Level=\"9\" Discharge=\"9\"/>]]>"
                     "<Point Level=\"1\" Discharge=\"2\" Note=\"&lt;&gt;&amp;&apos;&quot;\"/>")
            << true << QList<DBKeyValue> { { 1, 2 } };
        // Elements are matched by their local name, so a namespace prefix does not hide the table.
        QTest::newRow("namespace prefixes")
            << QByteArray("<t:WholeTable xmlns:t=\"urn:table\"><t:Point Level=\"1\" Discharge=\"2\"/></t:WholeTable>")
            << true << QList<DBKeyValue> { { 1, 2 } };
        // Version 1.1, an encoding name and standalone are all accepted in the declaration, and
        // comments and instructions may follow the root element.
        QTest::newRow("a declaration of another encoding, and markup after the root")
            << QByteArray("<?xml version='1.1' encoding=\"ISO-8859-9\" standalone='no' ?>\n<Tablo Ad=\"Ölçüm Değeri\">"
                          "<WholeTable><Point Level=\"1\" Discharge=\"2\"/>Ölçü &#x1F30A;</WholeTable></Tablo>\n"
                          "<!-- son --><?tool done?>\n")
            << true << QList<DBKeyValue> { { 1, 2 } };
        // maximumDepth - 2 wrapping elements, plus WholeTable and Point, reach exactly
        // maximumDepth levels.
        QTest::newRow("nested as deep as allowed")
            << QByteArray("<a>").repeated(BoundedXmlReader::maximumDepth - 2)
                   + "<WholeTable><Point Level=\"1\" Discharge=\"2\"/></WholeTable>"
                   + QByteArray("</a>").repeated(BoundedXmlReader::maximumDepth - 2)
            << true << QList<DBKeyValue> { { 1, 2 } };
        // Level and Discharge, plus maximumAttributes - 2 others, reach exactly the maximum number
        // of attributes.
        QTest::newRow("as many attributes as allowed")
            << table("<Point Level=\"1\" Discharge=\"2\"" + manyAttributes(BoundedXmlReader::maximumAttributes - 2) + "/>")
            << true << QList<DBKeyValue> { { 1, 2 } };
        // A point without its value marks the reading incomplete and yields no points at all, not
        // even the valid first one, while readFile itself still succeeds.
        QTest::newRow("point without a value stops the reading")
            << table("<Point Level=\"1\" Discharge=\"1\"/><Point Level=\"2\"/><Point Level=\"3\" Discharge=\"3\"/>")
            << false << QList<DBKeyValue> {};
    }

    void readsTheXmlFormat()
    {
        QFETCH(QByteArray, document);
        QFETCH(bool, complete);
        QFETCH(QList<DBKeyValue>, points);

        const Result<KeyValueXml::Reading> reading
            = KeyValueXml::readFile(writeFile(QStringLiteral("table.xml"), document));
        // The reading must succeed for every row. If it does not, its error is shown to tell the
        // failing row apart.
        QVERIFY2(reading, qPrintable(reading ? QString() : reading.error()));
        QCOMPARE(reading->complete, complete);
        QCOMPARE(reading->points, points);
    }

    void refusesWhatIsNoTable_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("failure");

        // Messages name the missing attribute or quote the bad value, and each expected text is
        // checked as a substring.
        QTest::newRow("level missing") << table("<Point Discharge=\"1\"/>") << QStringLiteral("Level");
        QTest::newRow("level not a number") << table("<Point Level=\"on\" Discharge=\"1\"/>") << QStringLiteral("\"on\"");
        QTest::newRow("decimal comma") << table("<Point Level=\"1\" Discharge=\"1,5\"/>") << QStringLiteral("\"1,5\"");
        QTest::newRow("thousands comma") << table("<Point Level=\"1,000\" Discharge=\"1\"/>")
                                         << QStringLiteral("\"1,000\"");
        QTest::newRow("infinite") << table("<Point Level=\"1\" Capacity=\"inf\"/>") << QStringLiteral("\"inf\"");
        QTest::newRow("too large for a real") << table("<Point Level=\"1e400\" Capacity=\"1\"/>")
                                              << QStringLiteral("\"1e400\"");
        QTest::newRow("not a number") << table("<Point Level=\"1\" Discharge=\"NaN\"/>") << QStringLiteral("\"NaN\"");
        // Errors carry the line where the problem was found.
        QTest::newRow("not well-formed") << QByteArray("<WholeTable><Point Level=\"1\" Discharge=\"1\">")
                                         << QStringLiteral("Line 1");
        QTest::newRow("not UTF-8") << table("<Point Level=\"1\" Discharge=\"1\" Note=\"\xFE\xFF\"/>")
                                   << QStringLiteral("UTF-8");
        // A number a file may make as long as it likes is quoted only in part.
        QTest::newRow("predefined entities in a value")
            << table("<Point Level=\"1\" Discharge=\"&lt;1&gt;\"/>")
            << QStringLiteral("the Discharge value \"<1>\" is not a number");
        // The 2,000,000 nines are shown as the first 39 followed by an ellipsis.
        QTest::newRow("a number of 2 MB") << table("<Point Level=\"1\" Discharge=\"" + QByteArray(2'000'000, '9') + "\"/>")
                                          << QStringLiteral("\"") + QString(39, QLatin1Char('9')) + QStringLiteral("…\"");
        // No document type at all: its entities can expand a small file without bound.
        const QByteArray declaration = "<?xml version=\"1.0\"?>\n";
        QTest::newRow("external entity")
            << declaration + "<!DOCTYPE t [<!ENTITY e SYSTEM \"file:///etc/hostname\">]>\n"
                   "<WholeTable><Point Level=\"&e;\" Discharge=\"1\"/></WholeTable>"
            << QStringLiteral("Line 2: a document type declaration (DTD) is not accepted");
        // 200 points, each using a 4000-character entity twice, would expand to 1.6 million
        // characters; the document is refused at the declaration instead.
        QTest::newRow("an entity used many times")
            << declaration + "<!DOCTYPE t [<!ENTITY e \"" + QByteArray(4000, '1') + "\">]>\n<WholeTable>"
                   + QByteArray("<Point Level=\"&e;\" Discharge=\"&e;\"/>").repeated(200) + "</WholeTable>"
            << QStringLiteral("Line 2: a document type declaration (DTD) is not accepted");
        QTest::newRow("a document type without entities")
            << declaration + "<!DOCTYPE WholeTable>\n<WholeTable><Point Level=\"1\" Discharge=\"1\"/></WholeTable>"
            << QStringLiteral("Line 2: a document type declaration (DTD) is not accepted");
        // Parameter entities are expanded inside the declaration itself. The last one here would
        // break the document on line 5 once expanded, with a message of its own: the refusal on
        // the declaration's line shows that nothing was expanded.
        QTest::newRow("a parameter entity used many times")
            << declaration + "<!DOCTYPE t [\n<!ENTITY % p \"<!--" + QByteArray(4000, 'x') + "-->\">\n"
                + "<!ENTITY % broken \"<!BROKEN\">\n" + QByteArray("%p;").repeated(200) + "%broken;]>\n<WholeTable/>"
            << QStringLiteral("Line 2: a document type declaration (DTD) is not accepted");
        QTest::newRow("a parameter entity that expands to no declaration")
            << declaration + "<!DOCTYPE t [<!ENTITY % p \"x\"> %p;]>\n<WholeTable/>"
            << QStringLiteral("Line 2: a document type declaration (DTD) is not accepted");
        QTest::newRow("a document type after comments and instructions")
            << declaration + "<!-- a\ncomment -->\n<?tool run?>\r\n\r<!DOCTYPE t [<!ENTITY % p \"x\"> %p;]>\n<WholeTable/>"
            << QStringLiteral("Line 6: a document type declaration (DTD) is not accepted");
        // Wherever it stands: after the root or inside it, a declaration is refused where it starts.
        const QByteArray expanding = "<!DOCTYPE t [<!ENTITY % p \"<!--x-->\"> <!ENTITY % broken \"<!BROKEN\">"
            + QByteArray("%p;").repeated(200) + "%broken;]>";
        QTest::newRow("a document type after the root element")
            << declaration + "<WholeTable><Point Level=\"1\" Discharge=\"1\"/></WholeTable>\n" + expanding
            << QStringLiteral("Line 3: a document type declaration (DTD) is not accepted");
        QTest::newRow("a document type inside the root element")
            << declaration + "<WholeTable>\n<Point Level=\"1\" Discharge=\"1\"/>" + expanding + "</WholeTable>"
            << QStringLiteral("Line 3: a document type declaration (DTD) is not accepted");
        // An ENTITY declaration inside content is refused with the same message as a DOCTYPE.
        QTest::newRow("an entity declaration without a document type")
            << table("<!ENTITY e \"1\"><Point Level=\"&e;\" Discharge=\"1\"/>")
            << QStringLiteral("Line 3: a document type declaration (DTD) is not accepted");
        // Without a document type only the predefined entities are known, so &e; is reported as
        // undefined.
        QTest::newRow("an entity no document declared") << table("<Point Level=\"&e;\" Discharge=\"1\"/>")
                                                        << QStringLiteral("Line 3: the entity &e; is not defined");
        // maximumAttributes - 1 others, plus Level and Discharge, is one over the bound, and the
        // message gives that bound as 1000.
        QTest::newRow("attributes past the bound")
            << table("<Point Level=\"1\" Discharge=\"2\"" + manyAttributes(BoundedXmlReader::maximumAttributes - 1) + "/>")
            << QStringLiteral("Line 3: an element may have at most 1000 attributes");
        QTest::newRow("nested past the bound")
            << QByteArray("<a>\n").repeated(BoundedXmlReader::maximumDepth + 1)
            << QStringLiteral("Line 257: elements may be nested at most 256 levels deep");
        // XML that is not well-formed, each with its reason and where it stands.
        QTest::newRow("end tag of another element")
            << QByteArray("<WholeTable><Point Level=\"1\" Discharge=\"1\"></WholeTable>")
            << QStringLiteral("Line 1: expected </Point> but found </WholeTable>");
        QTest::newRow("end tag without its element")
            << QByteArray("<WholeTable/>\n</WholeTable>") << QStringLiteral("Line 2: an end tag without its element");
        QTest::newRow("attribute given twice") << table("<Point Level=\"1\" Discharge=\"1\" Level=\"2\"/>")
                                               << QStringLiteral("Line 3: the attribute Level is given twice");
        // Only the reason is checked here, not the line.
        QTest::newRow("'<' in a value") << table("<Point Level=\"<1\" Discharge=\"1\"/>")
                                        << QStringLiteral("'<' is not allowed in an attribute value");
        QTest::newRow("attributes not apart")
            << table("<Point Level=\"1\"Discharge=\"1\"/>") << QStringLiteral("Line 3: a malformed tag");
        QTest::newRow("value not quoted")
            << table("<Point Level=1 Discharge=\"1\"/>") << QStringLiteral("Line 3: a malformed attribute");
        QTest::newRow("name starting with a digit") << table("<1Point/>") << QStringLiteral("Line 3: a malformed tag");
        QTest::newRow("text before the root")
            << QByteArray("1<WholeTable/>") << QStringLiteral("Line 1: text outside the root element");
        QTest::newRow("CDATA after the root")
            << QByteArray("<WholeTable/>\n<![CDATA[1]]>") << QStringLiteral("Line 2: text outside the root element");
        QTest::newRow("a second root") << QByteArray("<WholeTable/>\n<WholeTable/>")
                                       << QStringLiteral("Line 2: a second root element");
        QTest::newRow("no element") << declaration + "<!-- empty -->\n"
                                    << QStringLiteral("Line 3: the document has no element");
        QTest::newRow("'--' in a comment") << table("<!-- a -- b -->") << QStringLiteral("Line 3: '--' is not allowed");
        QTest::newRow("']]>' in text") << table("a ]]> b") << QStringLiteral("Line 3: ']]>' is not allowed in text");
        QTest::newRow("a control character")
            << table("\x01") << QStringLiteral("Line 3: a character that XML does not allow");
        QTest::newRow("a reference to a control character") << table("<Point Level=\"&#0;\" Discharge=\"1\"/>")
                                                            << QStringLiteral("Line 3: an invalid character reference");
        QTest::newRow("a reference past the last character")
            << table("&#x110000;") << QStringLiteral("Line 3: an invalid character reference");
        QTest::newRow("a bare '&'") << table("a & b") << QStringLiteral("Line 3: '&' does not start a reference");
        // The leading space puts the XML declaration after other text, where it is refused.
        QTest::newRow("XML declaration not at the start")
            << " " + declaration + "<WholeTable/>" << QStringLiteral("Line 1: an XML declaration may only");
        QTest::newRow("XML declaration of another version") << QByteArray("<?xml version=\"2.0\"?><WholeTable/>")
                                                            << QStringLiteral("Line 1: a malformed XML declaration");
        QTest::newRow("unclosed comment") << table("<!-- \n\n") << QStringLiteral("Line 3: the file ends unexpectedly");
        QTest::newRow("unclosed element") << QByteArray("<WholeTable>\n<Point Level=\"1\" Discharge=\"1\"/>\n")
                                          << QStringLiteral("Line 3: the element WholeTable is not closed");
        QTest::newRow("not UTF-8 further on") << table("\n<Point Level=\"1\" Discharge=\"1\" Note=\"\xC3\"/>")
                                              << QStringLiteral("Line 4: the text is not UTF-8");
        // These bytes have the form of UTF-8 but encode a surrogate, which valid UTF-8 never
        // contains.
        QTest::newRow("an encoded surrogate")
            << table("\xED\xA0\x80") << QStringLiteral("Line 3: the text is not UTF-8");
    }

    void refusesWhatIsNoTable()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, failure);

        const Result<KeyValueXml::Reading> reading
            = KeyValueXml::readFile(writeFile(QStringLiteral("table.xml"), document));
        QVERIFY(!reading);
        QVERIFY2(reading.error().contains(failure), qPrintable(reading.error()));
        // Every refusal must fit within Tools::maximumShownTextLength, whatever the document
        // holds.
        QVERIFY(reading.error().size() <= Tools::maximumShownTextLength);
    }

    void refusesFilesItCannotRead()
    {
        // A missing file must fail; its message is not checked.
        QVERIFY(!KeyValueXml::readFile(QDir(m_environment->path()).filePath(QStringLiteral("missing.xml"))));
        // A named pipe is refused at once instead of waiting for something to write into it.
        const QString pipe = QDir(m_environment->path()).filePath(QStringLiteral("pipe.xml"));
        // mkfifo returns 0 on success, and mode 0600 gives access to the owner alone.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const Result<KeyValueXml::Reading> fromPipe = KeyValueXml::readFile(pipe);
        QVERIFY(!fromPipe);
        QCOMPARE(fromPipe.error(), QStringLiteral("Not a regular file"));

        QFile large(QDir(m_environment->path()).filePath(QStringLiteral("large.xml")));
        QVERIFY(large.open(QIODevice::WriteOnly));
        // One byte over maximumFileBytes is enough to be refused for its size, with a message that
        // names 64 MB.
        QVERIFY(large.resize(KeyValueXml::maximumFileBytes + 1));
        large.close();
        const Result<KeyValueXml::Reading> reading = KeyValueXml::readFile(large.fileName());
        QVERIFY(!reading);
        QVERIFY2(reading.error().contains(QStringLiteral("64 MB")), qPrintable(reading.error()));
    }
};

// Runs the tests under a QCoreApplication, since no GUI is needed.
QTEST_GUILESS_MAIN(TestKeyValueTable)
#include "tst_key_value_table.moc"
