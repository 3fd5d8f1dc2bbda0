// Importing a rating table of 100,000 points from XML into its database file, the way the table
// screen does, against its floor: the same XML read with QXmlStreamReader alone and the same rows
// inserted by a plain SQLite loop in one transaction.

#include "common/app_paths.h"
#include "database/key_value_db_manager.h"
#include "helpers/key_value_xml.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <benchmark/benchmark.h>

namespace {
constexpr int pointCount = 100'000;
const QString tableName = QStringLiteral("0b5e2c7a_1d3f_4a6b_8c9d_0e1f2a3b4c5d");

QTemporaryDir &documents()
{
    static QTemporaryDir folder;
    AppPaths::setDocumentsRoot(folder.path());
    return folder;
}

// Levels in centimetres with discharges as an export writes them.
const QString &xmlPath()
{
    static const QString path = [] {
        const QString file = QDir(documents().path()).filePath(QStringLiteral("table.xml"));
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Export>\n<WholeTable Name=\"Debi\">\n";
        for (int level = 0; level < pointCount; ++level) {
            xml += "  <Point Level=\"" + QByteArray::number(level) + "\" Discharge=\""
                + QByteArray::number(level * 0.0137 + 0.25, 'f', 4) + "\" />\n";
        }
        xml += "</WholeTable>\n</Export>\n";
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(xml) != xml.size()) {
            return QString();
        }
        return file;
    }();
    return path;
}

void BM_ImportThroughTheScreensPath(benchmark::State &state)
{
    const QString path = xmlPath();
    KeyValueDBManager manager;
    manager.setDBName(tableName);
    for (auto _ : state) {
        const Result<KeyValueXml::Reading> reading = KeyValueXml::readFile(path);
        if (!reading || reading->points.size() != pointCount) {
            state.SkipWithError("reading failed");
            return;
        }
        if (!manager.writeTable(reading->points, { QStringLiteral("Debi"), QDateTime::currentDateTimeUtc(), 21 })) {
            state.SkipWithError("writing failed");
            return;
        }
    }
    state.counters["points_per_second"] = benchmark::Counter(double(pointCount), benchmark::Counter::kIsIterationInvariantRate);
}

// The floor: the reader alone over the same bytes, one prepared statement, one transaction, into a
// file of the same layout that is made afresh each time, as above.
void BM_ImportPlainReaderAndSqliteLoop(benchmark::State &state)
{
    const QString path = xmlPath();
    const QString databasePath = QDir(documents().path()).filePath(QStringLiteral("plain.db"));
    for (auto _ : state) {
        QFile::remove(databasePath);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot read the XML");
            return;
        }
        const QByteArray bytes = file.readAll();
        SQLite::Database database(databasePath.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        database.exec("CREATE TABLE dbinfo (ver INTEGER); INSERT INTO dbinfo VALUES (1);"
                      "CREATE TABLE key_value_table_info (table_name TEXT, table_creation_timestamp DATE, "
                      "unit_of_key_value INTEGER NOT NULL DEFAULT(0));"
                      "INSERT INTO key_value_table_info VALUES ('', 0, 0);"
                      "CREATE TABLE key_value_list (table_key INTEGER NOT NULL, table_value REAL NOT NULL, "
                      "PRIMARY KEY(table_key)); PRAGMA user_version = 1;");
        SQLite::Transaction transaction(database);
        SQLite::Statement insert(database, "INSERT OR REPLACE INTO key_value_list (table_key, table_value) VALUES (?, ?)");
        QXmlStreamReader reader(bytes);
        int points = 0;
        while (!reader.atEnd()) {
            if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("Point")) {
                continue;
            }
            const QXmlStreamAttributes attributes = reader.attributes();
            insert.reset();
            insert.bind(1, QLocale::c().toDouble(attributes.value(QLatin1String("Level"))));
            insert.bind(2, QLocale::c().toDouble(attributes.value(QLatin1String("Discharge"))));
            insert.exec();
            ++points;
        }
        database.exec("UPDATE key_value_table_info SET table_name = 'Debi', table_creation_timestamp = 0, "
                      "unit_of_key_value = 21");
        transaction.commit();
        if (points != pointCount) {
            state.SkipWithError("reading failed");
            return;
        }
    }
    state.counters["points_per_second"] = benchmark::Counter(double(pointCount), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(BM_ImportThroughTheScreensPath)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportPlainReaderAndSqliteLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
