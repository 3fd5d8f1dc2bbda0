// Storing and querying a station's records the way the download and the records screen do, against
// a plain SQLite loop that inserts the same rows in one transaction (the physical limit).

#include "common/app_paths.h"
#include "database/record_db_manager.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <benchmark/benchmark.h>

namespace {
// A million records; with pageSize 250 the manager benchmark stores them as exactly 4,000 full
// pages.
constexpr qint64 totalRecords = 1'000'000;
constexpr qint64 pageSize = 250;
constexpr qint64 channels = 10;
constexpr qint64 interval = 600; // ten-minute values
// The first record's time in seconds since the epoch; every record's time is this plus a whole
// number of intervals.
constexpr qint64 firstTime = 1'600'000'000;
// 604,800 seconds, the span that both one-week queries read.
constexpr qint64 week = 7 * 24 * 3600;

// Ten channels of ten-minute values: 1,000,000 records span about 694 days.
DBRecord recordAt(qint64 index)
{
    // The channel cycles through 1..10 while the timestamp steps only once every ten records, so
    // each timestamp holds one value per channel. For example, index 25 gives channel 6 at
    // firstTime + 2 × 600. The value runs from 0.0 to 99.9.
    return DBRecord { QStringLiteral("setup-1"), index % channels + 1, 1,
        QDateTime::fromSecsSinceEpoch(firstTime + (index / channels) * interval, Qt::UTC), std::nullopt,
        double(index % 1000) / 10.0, 0 };
}

// The folder is made once per process, and every call points the documents root at it again before
// a manager opens. A file one benchmark fills therefore stays there for later benchmarks in the
// same run.
QTemporaryDir &documents()
{
    static QTemporaryDir folder;
    AppPaths::setDocumentsRoot(folder.path());
    return folder;
}

std::unique_ptr<RecordDBManager> openManager(const QString &name)
{
    documents();
    auto manager = std::make_unique<RecordDBManager>();
    // Null when the name is refused or the connection fails; every caller checks for null before
    // using the manager.
    if (!manager->setDBName(name) || !manager->connectDB()) {
        return nullptr;
    }
    return manager;
}

// The file the manager benchmark filled, queried by the query benchmarks.
const QString filledName = QStringLiteral("filled");

void BM_InsertPagesThroughManager(benchmark::State &state)
{
    // The download has its pages decoded before it stores them.
    QList<QList<DBRecord>> pages;
    // The pages are built before the timed loop, so decoding the records is not counted. There are
    // 4,000 pages of 250 records each.
    for (qint64 first = 0; first < totalRecords; first += pageSize) {
        QList<DBRecord> page;
        page.reserve(pageSize);
        for (qint64 index = first; index < first + pageSize; ++index) {
            page.append(recordAt(index));
        }
        pages.append(page);
    }
    for (auto _ : state) {
        // Deleting the previous file and opening a fresh manager are paused, so each timed pass
        // starts from an empty file.
        state.PauseTiming();
        QFile::remove(QDir(documents().path()).filePath(QStringLiteral("stelvane/databases/filled.db")));
        auto manager = openManager(filledName);
        if (!manager) {
            state.SkipWithError("cannot open the record file");
            return;
        }
        state.ResumeTiming();
        for (const QList<DBRecord> &page : pages) {
            if (!manager->insertRecords(page)) {
                state.SkipWithError("insert failed");
                return;
            }
        }
    }
    // kIsRate divides the row count by the measured time. With one iteration (see the registration
    // below), this gives the rows per second of the whole fill.
    state.counters["rows_per_second"] = benchmark::Counter(double(totalRecords), benchmark::Counter::kIsRate);
}

// The same rows with the same schema and settings, one prepared statement, one transaction.
void BM_InsertPlainSqliteLoop(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(QDir(documents().path()).filePath(QStringLiteral("stelvane/databases/plain.db")));
        auto manager = openManager(QStringLiteral("plain"));
        if (!manager) {
            state.SkipWithError("cannot open the record file");
            return;
        }
        // The manager is opened only so that it creates the file and its table. It is released
        // before SQLite opens the same path, so this loop writes into the same layout the manager
        // uses.
        const QString path = manager->dbPath();
        manager.reset();
        SQLite::Database database(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_NOMUTEX);
        database.exec("PRAGMA synchronous = NORMAL");
        state.ResumeTiming();

        // All million inserts share one transaction. If it is left without the commit below,
        // SQLiteCpp's Transaction rolls back on destruction.
        SQLite::Transaction transaction(database);
        SQLite::Statement insert(database,
            "INSERT OR REPLACE INTO records (setup_id, channel_id, value_type, "
            "timestamp, min_max_timestamp, value, error_code) VALUES (?, ?, ?, ?, ?, ?, ?)");
        for (qint64 index = 0; index < totalRecords; ++index) {
            // Rewinding the prepared statement lets it run again; each bind below replaces the
            // previous row's value.
            insert.reset();
            insert.bind(1, "setup-1");
            insert.bind(2, static_cast<int64_t>(index % channels + 1));
            insert.bind(3, static_cast<int64_t>(1));
            insert.bind(4, static_cast<int64_t>(firstTime + (index / channels) * interval));
            // Binding with no value stores NULL, as the record's empty min/max timestamp does.
            insert.bind(5);
            insert.bind(6, double(index % 1000) / 10.0);
            insert.bind(7, static_cast<int64_t>(0));
            insert.exec();
        }
        transaction.commit();
    }
    state.counters["rows_per_second"] = benchmark::Counter(double(totalRecords), benchmark::Counter::kIsRate);
}

// The way the download stores without batches: one statement and one commit per row.
void BM_InsertRowByRow(benchmark::State &state)
{
    // Taken from the registered Arg, 20,000, well below the million because every row is its own
    // statement and commit.
    const qint64 rows = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(QDir(documents().path()).filePath(QStringLiteral("stelvane/databases/rows.db")));
        auto manager = openManager(QStringLiteral("rows"));
        if (!manager) {
            state.SkipWithError("cannot open the record file");
            return;
        }
        state.ResumeTiming();
        for (qint64 index = 0; index < rows; ++index) {
            if (!manager->insertRecord(recordAt(index))) {
                state.SkipWithError("insert failed");
                return;
            }
        }
    }
    state.counters["rows_per_second"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
}

void BM_QueryOneWeek(benchmark::State &state)
{
    auto manager = openManager(filledName);
    // The start is 300 days (25,920,000 s) in, near record 432,000. A week there holds 7 × 144 =
    // 1,008 timestamps of ten channels, so 10,080 records. The bound start + week - 1 leaves out
    // the timestamp exactly a week later.
    const qint64 start = firstTime + 300 * 24 * 3600;
    qint64 found = 0;
    for (auto _ : state) {
        // Without a manager, a failure Result goes through the same check below, so the benchmark
        // skips instead of dereferencing null.
        const auto records = manager ? manager->getSelectedRecordsByTimestamp(start, start + week - 1)
                                     : Result<QList<DBRecord>>(failure(QString()));
        if (!records) {
            state.SkipWithError("query failed");
            return;
        }
        // Only the last pass's count survives to become the "records" counter.
        found = records->size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["records"] = double(found);
}

// The floor for the query above: the same statement, the type of every column and a few values read.
void BM_QueryOneWeekPlainSqlite(benchmark::State &state)
{
    auto manager = openManager(filledName);
    if (!manager) {
        state.SkipWithError("cannot open the record file");
        return;
    }
    SQLite::Database database(manager->dbPath().toStdString(), SQLite::OPEN_READONLY | SQLite::OPEN_NOMUTEX);
    // BETWEEN includes both bounds, matching the manager query's range above.
    SQLite::Statement query(database, "SELECT * FROM records WHERE timestamp BETWEEN ? AND ?");
    const qint64 start = firstTime + 300 * 24 * 3600;
    qint64 found = 0;
    for (auto _ : state) {
        query.reset();
        query.bind(1, static_cast<int64_t>(start));
        query.bind(2, static_cast<int64_t>(start + week - 1));
        found = 0;
        while (query.executeStep()) {
            // Every column's type is read, and a few values are fetched, so each row is actually
            // stepped through.
            for (int column = 0; column < query.getColumnCount(); ++column) {
                benchmark::DoNotOptimize(query.getColumn(column).getType());
            }
            benchmark::DoNotOptimize(query.getColumn(0).getText());
            benchmark::DoNotOptimize(query.getColumn(3).getInt64());
            benchmark::DoNotOptimize(query.getColumn(5).getDouble());
            ++found;
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["records"] = double(found);
}

void BM_QueryNewestTime(benchmark::State &state)
{
    auto manager = openManager(filledName);
    for (auto _ : state) {
        const auto newest
            = manager ? manager->getLastTimestampFromRecord() : Result<std::optional<QDateTime>>(failure(QString()));
        // This also skips when the query succeeds but finds no timestamp, as on a file that was
        // never filled.
        if (!newest || !*newest) {
            state.SkipWithError("query failed");
            return;
        }
        benchmark::DoNotOptimize(newest);
    }
}

void BM_QueryLastInserted(benchmark::State &state)
{
    auto manager = openManager(filledName);
    for (auto _ : state) {
        const auto last
            = manager ? manager->getLastRecordByTimestamp() : Result<std::optional<DBRecord>>(failure(QString()));
        // As above, an empty optional means the file holds no record and counts as a failure.
        if (!last || !*last) {
            state.SkipWithError("query failed");
            return;
        }
        benchmark::DoNotOptimize(last);
    }
}
} // namespace

// Each insert benchmark fills a whole file, so it runs once. UseRealTime reports wall time, which
// includes the time spent waiting on the disk.
BENCHMARK(BM_InsertPagesThroughManager)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_InsertPlainSqliteLoop)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_InsertRowByRow)->Arg(20'000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_QueryOneWeek)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QueryOneWeekPlainSqlite)->Unit(benchmark::kMillisecond)->UseRealTime();
// These single-value reads are reported in microseconds.
BENCHMARK(BM_QueryNewestTime)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_QueryLastInserted)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The library's main runs every registered benchmark in the same process, so they all share the
// documents folder created above.
BENCHMARK_MAIN();
