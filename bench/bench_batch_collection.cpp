// Fifty stations collected together against single stations collected alone, in the same run: each
// fake logger holds a month of ten-minute records and serves from a thread of its own, as fifty
// real loggers would. The argument is the time each logger takes to answer a page, in
// milliseconds: 0 measures the client's own work alone, 300 a logger behind a mobile link.
// "together_s" ends when the run does; "with_workbooks_s" when the last workbook is written.
// "slowest_alone_s" is the slowest of the first `aloneSample` stations collected one at a time (each
// into a fresh database; the stations hold the same records), and "ratio" the together time over it.
//
// Peak memory: the process's peak resident size before the collection (the fake loggers and their
// records are made by then) and after the collection together; their difference is what the
// collection of fifty stations added at its peak.

#include "bench_logger.h"

#include "common/app_paths.h"
#include "constants/measurement_manager.h"
#include "helpers/batch_record_collection.h"
#include "l10n/app_localizations.h"
#include "routes/fake_setup_state.h"
#include "routes/fake_status_state.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int stationCount = 50;
constexpr int monthDays = 30;
constexpr int recordMinutes = 10;
constexpr int aloneSample = 5;

double peakResidentMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

BatchRecordCollection::Entry stationOf(const BenchLogger &logger, int number)
{
    MCStation station;
    station.isActive = 1;
    station.username = QStringLiteral("admin");
    station.password = QStringLiteral("admin");
    station.ip = logger.address();
    station.uuid = QStringLiteral("bench-station-%1").arg(number);
    return std::make_shared<MCStationOperation>(MCStationOperation::fromStation(station, {}));
}

// Collects the entries into the databases of a fresh documents folder; seconds until the run ends
// and until its last workbook is written.
std::pair<double, double> collect(const QList<BatchRecordCollection::Entry> &entries, QString &failure)
{
    QTemporaryDir documents;
    AppPaths::setDocumentsRoot(documents.path());
    BatchRecordCollection collection(nullptr);
    QElapsedTimer timer;
    timer.start();
    QCoro::waitFor(collection.downloadRecordFromDevice(entries));
    const double run = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    while (collection.pendingWorkbooks() > 0) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    const double withWorkbooks = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    for (const BatchRecordCollection::Entry &entry : entries) {
        if (entry->hasError) {
            failure = entry->station.uuid + QStringLiteral(": ") + entry->statusMessage;
        }
    }
    return { run, withWorkbooks };
}

void BM_CollectFiftyStations(benchmark::State &state)
{
    std::vector<std::unique_ptr<BenchLogger>> loggers;
    QList<BatchRecordCollection::Entry> entries;
    for (int number = 1; number <= stationCount; ++number) {
        auto logger = std::make_unique<BenchLogger>();
        logger->setDays(monthDays);
        const std::string uuid = QStringLiteral("bench-station-%1").arg(number).toStdString();
        const std::chrono::milliseconds pageDelay(state.range(0));
        logger->setPreparation([uuid, pageDelay](FakeLogger &fake) {
            fake.state().area<FakeSetupState>().setRecordInterval(recordMinutes);
            if (pageDelay.count() > 0) {
                fake.setFault(QStringLiteral("/api/v1/records"), FakeFault::delayed(pageDelay));
            }
            fake.state().area<FakeStatusState>().stationSettings["uuid"] = uuid;
        });
        logger->startAndWait();
        entries.append(stationOf(*logger, number));
        loggers.push_back(std::move(logger));
    }

    for (auto _ : state) {
        const double before = peakResidentMegabytes();
        QString failure;
        const auto [together, withWorkbooks] = collect(entries, failure);
        const double peak = peakResidentMegabytes();
        if (!failure.isEmpty()) {
            state.SkipWithError(failure.toUtf8().constData());
            return;
        }
        double slowestAlone = 0.0;
        for (const BatchRecordCollection::Entry &entry : entries.mid(0, aloneSample)) {
            const auto [alone, aloneWithWorkbook] = collect({ entry }, failure);
            Q_UNUSED(aloneWithWorkbook);
            slowestAlone = std::max(slowestAlone, alone);
        }
        if (!failure.isEmpty()) {
            state.SkipWithError(failure.toUtf8().constData());
            return;
        }
        state.counters["records_per_station"] = static_cast<double>(loggers.front()->recordCount());
        state.counters["together_s"] = together;
        state.counters["with_workbooks_s"] = withWorkbooks;
        state.counters["slowest_alone_s"] = slowestAlone;
        state.counters["ratio"] = together / slowestAlone;
        state.counters["peak_rss_before_mb"] = before;
        state.counters["peak_rss_after_mb"] = peak;
        state.counters["collection_peak_mb"] = peak - before;
    }
}

} // namespace

BENCHMARK(BM_CollectFiftyStations)->Arg(0)->Arg(300)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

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
