// The record download from a fake logger into a new database, with no artificial delay, and the
// records table building, sorting and showing a busy station's week.
//
// The shares say where the download's time goes: the HTTP exchange, JSON decoding (the reply
// document and the records in it) and SQLite (storing pages, reading the position back). The fake
// logger runs on a thread of its own: its work of generating a page counts as HTTP (the client waits
// for it), never as the client's decoding. The reply document is read inside the request routine, so
// its share is the time to read a real page of the logger alone, times the pages.

#include "bench_logger.h"

#include "api/device_manager/logger_request.h"
#include "apimodels/records_response.h"
#include "common/app_paths.h"
#include "components/records_table_model.h"
#include "constants/measurement_manager.h"
#include "database/record_db_manager.h"
#include "fake_logger.h"
#include "helpers/record_downloader.h"
#include "l10n/app_localizations.h"
#include "routes/fake_area_support.h"
#include "routes/fake_record_state.h"
#include "routes/fake_setup_state.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr qint64 downloadRecords = 1'000'000;
constexpr qint64 weekRows = 200'000;

// One full page as the fake logger sends it.
LoggerReply fullPageReply(const BenchLogger &logger)
{
    LoggerRequest request(
        QByteArrayLiteral("GET"), QStringLiteral("/api/v1/records"), HeaderKind::Read, logger.token(), 200);
    request.query = { { QStringLiteral("start_date"), QStringLiteral("0") },
        { QStringLiteral("limit"), QString::number(RecordDownloader::maximumPageSize) },
        { QStringLiteral("ch_id"), QStringLiteral("0") }, { QStringLiteral("vt_id"), QStringLiteral("0") } };
    return QCoro::waitFor(sendLoggerRequest(logger.baseUrl(), std::move(request)));
}

// Nanoseconds the request routine spends reading one reply of a full page once it has arrived:
// the same steps (the body's text, the JSON document, the page model) on a page the logger sent.
double documentDecodeNanoseconds(const LoggerReply &reply)
{
    constexpr int rounds = 1000;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i) {
        Result<nlohmann::ordered_json> json = decodeFirst(reply, 200);
        const Result<RecordsResponse> page = RecordsResponse::fromJson(std::move(*json));
        benchmark::DoNotOptimize(page);
    }
    return static_cast<double>(timer.nsecsElapsed()) / rounds;
}

void BM_DownloadMillionRecords(benchmark::State &state)
{
    QTemporaryDir documents;
    AppPaths::setDocumentsRoot(documents.path());
    BenchLogger logger(downloadRecords);
    logger.startAndWait();
    const LoggerReply page = fullPageReply(logger);
    if (!page.received || page.status != 200) {
        state.SkipWithError("no page from the fake logger");
        return;
    }
    const double documentNanoseconds = documentDecodeNanoseconds(page);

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
        const RecordDownloader::Timings timings = downloader.timings();
        // Reading the reply documents happens inside the request routine; its cost is estimated from
        // a full page decoded alone, times the pages (most pages are full).
        const double documents = documentNanoseconds * timings.pages / 1e9;
        const double requests = static_cast<double>(timings.requests.count()) / 1e9;
        const double decoding = static_cast<double>(timings.decoding.count()) / 1e9 + documents;
        const double storing = static_cast<double>(timings.storing.count()) / 1e9;
        state.counters["records"] = static_cast<double>(downloader.downloadedCount());
        state.counters["records_per_s"] = static_cast<double>(downloader.downloadedCount()) / seconds;
        state.counters["pages"] = timings.pages;
        state.counters["http_share"] = (requests - documents) / seconds;
        state.counters["json_share"] = decoding / seconds;
        state.counters["json_document_share"] = documents / seconds;
        state.counters["sqlite_share"] = storing / seconds;
        state.counters["decode_plus_store_share"] = (decoding + storing) / seconds;
        state.counters["decode_plus_store_us_per_record"]
            = (decoding + storing) * 1e6 / static_cast<double>(downloader.downloadedCount());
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
    const QList<RecordTableRow> rows = RecordsTableModel::convertDBRecordsToComprable(data.records, data.channels);
    RecordsTableModel model;
    for (auto _ : state) {
        model.setData(rows, column, true, PagedTableModel::PagePolicy::Keep);
        benchmark::DoNotOptimize(model.index(0, 0).data());
    }
}

} // namespace

BENCHMARK(BM_DownloadMillionRecords)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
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
