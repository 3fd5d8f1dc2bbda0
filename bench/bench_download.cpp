// The record download of a station-year from a fake logger into a new database, with no
// artificial delay, against a plain SQLite insert of the same rows in the same run; and the
// records table building, sorting and showing a busy station's week.
//
// "records_per_s" is the download's rate. Two floors insert the rows the download stored into a
// fresh file of the same schema with one prepared statement: "one_transaction_per_s" all of them in
// one transaction, the fastest SQLite stores them; "page_commits_per_s" with a commit after every
// page of 250 rows, as the download commits each page it stores. "ratio_one_transaction" and
// "ratio_page_commits" are the download's rate over each (goal: at least 0.5 of the first).
//
// The shares say where the download's time goes: the HTTP exchanges (from sending to the last byte,
// on the request thread; the fake logger runs on a thread of its own, so its work of making a page
// counts here), reading the replies into records and storing them (both on the worker), and the
// calling thread's wait for the worker.

#include "bench_logger.h"

#include "common/app_paths.h"
#include "components/records_table_model.h"
#include "constants/measurement_manager.h"
#include "database/record_db_manager.h"
#include "helpers/record_downloader.h"
#include "l10n/app_localizations.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int yearDays = 365;
constexpr int recordMinutes = 10;
constexpr qint64 weekRows = 200'000;

double secondsOf(std::chrono::nanoseconds duration)
{
    return static_cast<double>(duration.count()) / 1e9;
}

// Seconds to insert the rows into a fresh file of the records schema, committing after every
// `commitRows` rows.
double plainInsertSeconds(const QList<DBRecord> &rows, const QString &path, qsizetype commitRows)
{
    SQLite::Database database(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    database.exec("PRAGMA journal_mode = WAL");
    database.exec("PRAGMA synchronous = NORMAL");
    database.exec("CREATE TABLE records (setup_id TEXT NOT NULL, channel_id INTEGER NOT NULL, "
                  "value_type INTEGER NOT NULL, timestamp timestamp NOT NULL, min_max_timestamp timestamp, "
                  "value REAL NOT NULL, error_code INTEGER NOT NULL, "
                  "PRIMARY KEY (setup_id, channel_id, value_type, timestamp))");
    database.exec("CREATE INDEX records_timestamp ON records (timestamp)");
    SQLite::Statement insert(database,
        "INSERT OR REPLACE INTO records (setup_id, channel_id, value_type, timestamp, min_max_timestamp, value, "
        "error_code) VALUES (?, ?, ?, ?, ?, ?, ?)");
    QElapsedTimer timer;
    timer.start();
    for (qsizetype first = 0; first < rows.size(); first += commitRows) {
        SQLite::Transaction transaction(database);
        for (const DBRecord &row : rows.mid(first, commitRows)) {
            insert.reset();
            insert.bind(1, row.setupId.toStdString());
            insert.bind(2, static_cast<int64_t>(row.channelId));
            insert.bind(3, static_cast<int64_t>(row.valueType));
            insert.bind(4, static_cast<int64_t>(row.timestamp.toSecsSinceEpoch()));
            if (row.minMaxTimestamp) {
                insert.bind(5, static_cast<int64_t>(row.minMaxTimestamp->toSecsSinceEpoch()));
            } else {
                insert.bind(5);
            }
            insert.bind(6, row.value);
            insert.bind(7, static_cast<int64_t>(row.errorCode));
            insert.exec();
        }
        transaction.commit();
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

void BM_DownloadStationYear(benchmark::State &state)
{
    QTemporaryDir documents;
    AppPaths::setDocumentsRoot(documents.path());
    BenchLogger logger;
    logger.setDays(yearDays);
    logger.setPreparation(
        [](FakeLogger &fake) { fake.state().area<FakeSetupState>().setRecordInterval(recordMinutes); });
    logger.startAndWait();

    int run = 0;
    for (auto _ : state) {
        RecordDBManager database;
        database.setDBName(QStringLiteral("bench-%1").arg(++run));
        if (!database.connectDB()) {
            state.SkipWithError("database");
            return;
        }
        RecordDownloader downloader(database);
        QElapsedTimer total;
        total.start();
        const Result<RecordDownloader::Outcome> outcome
            = QCoro::waitFor(downloader.run({ logger.baseUrl(), logger.token() }));
        const double seconds = static_cast<double>(total.nsecsElapsed()) / 1e9;
        if (!outcome || *outcome != RecordDownloader::Outcome::Complete) {
            state.SkipWithError(outcome ? "not complete" : outcome.error().toUtf8().constData());
            return;
        }
        state.PauseTiming();
        const QList<DBRecord> stored = database.getAllRecords().value_or(QList<DBRecord>());
        const QDir folder(documents.path());
        const double oneTransaction = static_cast<double>(stored.size())
            / plainInsertSeconds(stored, folder.filePath(QStringLiteral("one-%1.db").arg(run)), stored.size());
        const double pageCommits = static_cast<double>(stored.size())
            / plainInsertSeconds(stored, folder.filePath(QStringLiteral("pages-%1.db").arg(run)),
                RecordDownloader::maximumPageSize);
        state.ResumeTiming();

        const double records = static_cast<double>(downloader.downloadedCount());
        const RecordDownloader::Timings timings = downloader.timings();
        state.counters["records"] = records;
        state.counters["records_per_s"] = records / seconds;
        state.counters["one_transaction_per_s"] = oneTransaction;
        state.counters["page_commits_per_s"] = pageCommits;
        state.counters["ratio_one_transaction"] = (records / seconds) / oneTransaction;
        state.counters["ratio_page_commits"] = (records / seconds) / pageCommits;
        state.counters["pages"] = timings.pages;
        state.counters["http_share"] = secondsOf(timings.requests) / seconds;
        state.counters["decode_share"] = secondsOf(timings.decoding) / seconds;
        state.counters["store_share"] = secondsOf(timings.storing) / seconds;
        state.counters["worker_wait_share"] = secondsOf(timings.waitingForWorker) / seconds;
        state.counters["total_s"] = seconds;
    }
}

// A busy station's week: 200,000 records of twelve channels with every value type.
struct Week
{
    QList<DBRecord> records;
    QList<DBChannel> channels;
};

const Week &week()
{
    static const Week data = [] {
        Week built;
        for (qint64 channel = 1; channel <= 12; ++channel) {
            built.channels.append(
                { QStringLiteral("S1"), channel, QStringLiteral("Kanal %1").arg(channel), 1, 17, 1, 1, 16, 1, 1, 1 });
        }
        built.records.reserve(weekRows);
        for (qint64 i = 0; i < weekRows; ++i) {
            built.records.append({ QStringLiteral("S1"), i % 12 + 1, i % 37 == 0 ? (i / 37) % 5 + 1 : 1,
                QDateTime::fromSecsSinceEpoch(1'700'000'000 + (i / 12) * 36, Qt::UTC), std::nullopt,
                std::fmod(static_cast<double>(i) * 7.31, 500.0), 0 });
        }
        return built;
    }();
    return data;
}

// Building the rows, sorting all of them and reading the cells of the first page.
void BM_RecordsTableWeek(benchmark::State &state)
{
    const int column = static_cast<int>(state.range(0));
    const Week &data = week();
    RecordsTableModel model;
    for (auto _ : state) {
        model.setData(RecordsTableModel::convertDBRecordsToComprable(data.records, data.channels), column, false);
        for (int row = 0; row < model.rowCount(); ++row) {
            for (int cell = 0; cell < model.columnCount(); ++cell) {
                benchmark::DoNotOptimize(model.index(row, cell).data());
            }
        }
    }
    state.counters["rows"] = static_cast<double>(model.totalRowCount());
}

// Sorting the rows again by another column (a header tap), the rows already built.
void BM_RecordsTableResort(benchmark::State &state)
{
    const int column = static_cast<int>(state.range(0));
    const Week &data = week();
    const RecordsTableModel::Rows rows = std::make_shared<const RecordTableRows>(
        RecordsTableModel::convertDBRecordsToComprable(data.records, data.channels));
    RecordsTableModel model;
    for (auto _ : state) {
        model.setSortedRows(rows, RecordsTableModel::sortedOrder(*rows, std::nullopt, column, true), column, true,
            PagedTableModel::PagePolicy::Keep);
        benchmark::DoNotOptimize(model.index(0, 0).data());
    }
}

} // namespace

BENCHMARK(BM_DownloadStationYear)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_RecordsTableWeek)->DenseRange(0, RecordsTableModel::ColumnCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordsTableResort)->DenseRange(0, RecordsTableModel::ColumnCount - 1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
    MeasurementManager::loadMeasurement();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
