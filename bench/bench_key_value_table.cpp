// Importing a rating table of 100,000 points from XML into its database file, the way the table
// screen does, against its floor: the same XML read with QXmlStreamReader alone and the same rows
// inserted by a plain SQLite loop in one transaction.
// Then files made to hold the reading up: a document type after or inside the root element whose
// parameter entities would expand to hundreds of megabytes, one element with 100,000 attributes,
// and 10 million nested elements. Each is read from its file as the screen reads it, with the
// time and the peak memory it adds; each should be refused (or read) within 300 ms (the attributes
// within 1 s) and 150 MB.

#include "common/app_paths.h"
#include "database/key_value_db_manager.h"
#include "helpers/key_value_xml.h"
#include "process_figures.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <benchmark/benchmark.h>

#include <algorithm>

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

enum class HostileXml { DoctypeAfterRoot, DoctypeAfterRootLarger, DoctypeInsideRoot, ManyAttributes, DeepNesting };

QByteArray hostileDocument(HostileXml kind)
{
    // 200,000 references of 3 bytes: a 600 KB file whose expansion is 800 MB of comments.
    const auto parameterEntities = [](int references) -> QByteArray {
        return "<!DOCTYPE t [<!ENTITY % p \"<!--" + QByteArray(4000, 'x') + "-->\">"
            + QByteArray("%p;").repeated(references) + "]>";
    };
    const QByteArray point = "<Point Level=\"1\" Discharge=\"2\"/>";
    switch (kind) {
    case HostileXml::DoctypeAfterRoot:
        return "<WholeTable>" + point + "</WholeTable>\n" + parameterEntities(200'000);
    case HostileXml::DoctypeAfterRootLarger:
        return "<WholeTable>" + point + "</WholeTable>\n" + parameterEntities(400'000);
    case HostileXml::DoctypeInsideRoot:
        return "<WholeTable>" + point + parameterEntities(200'000) + "</WholeTable>";
    case HostileXml::ManyAttributes: {
        QByteArray attributes;
        for (int i = 0; i < 100'000; ++i) {
            attributes += " a" + QByteArray::number(i) + "=\"1\"";
        }
        return "<WholeTable><Point Level=\"1\" Discharge=\"2\"" + attributes + "/></WholeTable>";
    }
    case HostileXml::DeepNesting:
        return QByteArray("<a>").repeated(10'000'000);
    }
    return {};
}

void BM_HostileXml(benchmark::State &state, HostileXml kind)
{
    const QString path = QDir(documents().path()).filePath(QStringLiteral("hostile.xml"));
    {
        const QByteArray document = hostileDocument(kind);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(document) != document.size()) {
            state.SkipWithError("cannot write the XML");
            return;
        }
        state.counters["file_MB"] = double(document.size()) / 1048576.0;
    }
    double peakAdded = 0;
    bool refused = false;
    for (auto _ : state) {
        resetPeak();
        const double before = residentMegabytes();
        const Result<KeyValueXml::Reading> reading = KeyValueXml::readFile(path);
        peakAdded = std::max(peakAdded, peakMegabytes() - before);
        refused = !reading;
    }
    state.counters["peak_MB_added"] = peakAdded;
    state.counters["refused"] = refused ? 1 : 0;
    QFile::remove(path);
}

} // namespace

BENCHMARK_CAPTURE(BM_HostileXml, doctype_after_root_600KB, HostileXml::DoctypeAfterRoot)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_HostileXml, doctype_after_root_1200KB, HostileXml::DoctypeAfterRootLarger)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_HostileXml, doctype_inside_root_600KB, HostileXml::DoctypeInsideRoot)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_HostileXml, attributes_100000_on_one_point, HostileXml::ManyAttributes)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_HostileXml, nested_10_million, HostileXml::DeepNesting)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ImportThroughTheScreensPath)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportPlainReaderAndSqliteLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
