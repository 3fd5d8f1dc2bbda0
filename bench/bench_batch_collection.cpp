// Many stations at once, as a field engineer runs them: the real station list screen (offscreen)
// and the collection core alone, against fake loggers that each serve from a thread of their own.
//
// BM_CollectFiftyStations: fifty stations with a month of ten-minute records each. The argument is
// the time each logger takes to answer a page, in milliseconds: 0 measures the client's own work
// alone, 300 a logger behind a mobile link.
// - "screen_s": "Start Data Collection" pressed on the station list screen, to the end of the run;
//   "core_s": the same collection without the screen; "slowest_alone_s": the slowest of the first
//   `aloneSample` stations collected one at a time; the ratios are the two totals over it (goals:
//   at most 1.2 with 300 ms loggers, at most 8 with instant ones, the machine's cores the limit).
// - "screen_mean_page", "core_mean_page": the mean "limit" of the record pages asked for.
// - "longest_tick_ms", "p99_tick_ms": the interface thread watched by a 5 ms timer during the run
//   with the screen, the longest and the 99th percentile time between two ticks (goals: under 100
//   and under 35 ms).
// - "screen_cpu_per_station_s", "core_cpu_per_station_s": the processor time of the whole process,
//   every thread but the fake loggers' own, from the start of the run until the last workbook is
//   written and whatever the run leaves to do after it is done, divided by the stations.
// Each collection starts from empty record databases; the workbooks are written before the next.
//
// BM_BringCurrentData: "Bring Current Data" for 250 saved stations at once on the screen: how many
// were refreshed (goal: all), the run's time, and the same ticks (goal: never 100 ms or more).
// The opening of that list is watched too: "open_cards_s", the time from opening the screen until
// every one of the 250 cards is made, and "open_longest_tick_ms", "open_p99_tick_ms" the ticks
// while it opened and settled (goal: never 100 ms or more); after the run "filter_longest_tick_ms",
// the longest tick while a filter every station passes has the 250 cards made again.

#include "bench_logger.h"
#include "process_figures.h"
#include "tick_watch.h"

#include "common/app_paths.h"
#include "components/navigator.h"
#include "constants/measurement_manager.h"
#include "database/multi_connection_db_manager.h"
#include "api/device_manager/status_requests.h"
#include "helpers/batch_record_collection.h"
#include "helpers/saved_station_values.h"
#include "l10n/app_localizations.h"
#include "platform/memory_secret_store.h"
#include "platform/platform_services.h"
#include "providers/app_context.h"
#include "routes/fake_status_state.h"
#include "screens/multi_connection/multi_connection_screen.h"
#include "threaded_fake_logger.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <numeric>
#include <vector>

namespace {

constexpr int stationCount = 50;
constexpr int refreshStationCount = 250;
constexpr int monthDays = 30;
constexpr int recordMinutes = 10;
constexpr int aloneSample = 5;

QString uuidOf(int number)
{
    return QStringLiteral("0b3e5c2a-0000-4000-8000-%1").arg(number, 12, 10, QLatin1Char('0'));
}

// The application as it runs, offscreen: preferences and documents in a folder of their own, the
// passwords in memory.
class Application
{
public:
    Application()
    {
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_folder.filePath(QStringLiteral("settings")));
        m_context = std::make_unique<AppContext>(QStringList { QStringLiteral("en") });
        QCoreApplication::processEvents();
        PlatformServices::instance().setSecretStore(std::make_unique<MemorySecretStore>());
        m_context->navigator()->resize(1280, 800);
        m_context->navigator()->show();
        m_context->navigator()->replaceAll(new QWidget);
    }

    Navigator *navigator() const { return m_context->navigator(); }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<AppContext> m_context;
};

// Fresh documents: empty record databases, and the saved stations of the list with the instant
// values their loggers report (as a list that has been refreshed before holds them).
class Documents
{
public:
    explicit Documents(const QList<MCStation> &saved = {}, const QList<InstantValue> &values = {})
    {
        AppPaths::setDocumentsRoot(m_folder.path());
        if (saved.isEmpty()) {
            return;
        }
        MultiConnectionDBManager stations(PlatformServices::instance().secretStore());
        QDir().mkpath(QFileInfo(MultiConnectionDBManager::dbPath()).path());
        if (!stations.connectDB()) {
            return;
        }
        for (const MCStation &station : saved) {
            QCoro::waitFor(stations.insertDBStations(station));
            stations.updateMCInstantValue(SavedStationValues::instantValues(values, station.uuid), station.uuid);
        }
    }

    ~Documents() { AppPaths::setDocumentsRoot(QString()); }

private:
    QTemporaryDir m_folder;
};

MCStation savedStation(const QString &address, int number)
{
    MCStation station;
    station.isActive = 1;
    station.username = QStringLiteral("admin");
    station.password = QStringLiteral("admin");
    station.ip = address;
    station.stationCode = QStringLiteral("B-%1").arg(number);
    station.stationName = QStringLiteral("Bench %1").arg(number);
    station.qduRbn = QStringLiteral("0-0-0");
    station.gsmQuality = QStringLiteral("0");
    station.bataryVoltage = QStringLiteral("0");
    station.phoneNumber = QStringLiteral("N/A");
    station.uuid = uuidOf(number);
    // Refreshed the day before, as a list in use has been.
    station.lastConnectionTime = QDateTime::currentDateTimeUtc().addDays(-1);
    return station;
}

// Until `done`, the events of this thread run.
template <typename Done> void runUntil(Done done)
{
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
}

// Until the workbooks started are written.
void waitForWorkbooks()
{
    runUntil([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; });
    QThreadPool::globalInstance()->waitForDone();
}

class Loggers
{
public:
    Loggers(int count, std::chrono::milliseconds pageDelay, int days)
    {
        for (int number = 1; number <= count; ++number) {
            auto logger = std::make_unique<BenchLogger>();
            logger->setDays(days);
            const std::string uuid = uuidOf(number).toStdString();
            logger->setPreparation([uuid, pageDelay, number](FakeLogger &fake) {
                fake.state().area<FakeSetupState>().setRecordInterval(recordMinutes);
                if (pageDelay.count() > 0) {
                    fake.setFault(QStringLiteral("/api/v1/records"), FakeFault::delayed(pageDelay));
                }
                nlohmann::ordered_json &settings = fake.state().area<FakeStatusState>().stationSettings;
                settings["uuid"] = uuid;
                settings["code"] = QStringLiteral("B-%1").arg(number).toStdString();
            });
            logger->startAndWait();
            m_saved.append(savedStation(logger->address(), number));
            m_loggers.push_back(std::move(logger));
        }
    }

    const QList<MCStation> &saved() const { return m_saved; }
    // The instant values the loggers report.
    QList<InstantValue> instantValues() const
    {
        const Result<InstantValuesResponse> reply
            = QCoro::waitFor(fetchInstantValueList(m_loggers.front()->baseUrl(), m_loggers.front()->token()));
        return reply ? reply->getInstantValues().value_or(QList<InstantValue>()) : QList<InstantValue>();
    }
    const BenchLogger &front() const { return *m_loggers.front(); }

    // The processor time the loggers' own threads have used so far.
    double cpuSeconds()
    {
        double seconds = 0.0;
        for (const std::unique_ptr<BenchLogger> &logger : m_loggers) {
            logger->runOnLogger([&seconds](FakeLogger &) { seconds += threadCpuSeconds(); });
        }
        return seconds;
    }

    void clearRequests()
    {
        for (const std::unique_ptr<BenchLogger> &logger : m_loggers) {
            logger->runOnLogger([](FakeLogger &fake) { fake.clearRequests(); });
        }
    }

    // The mean "limit" of the record pages asked for since the requests were cleared.
    double meanPageSize()
    {
        qint64 pages = 0;
        qint64 records = 0;
        for (const std::unique_ptr<BenchLogger> &logger : m_loggers) {
            logger->runOnLogger([&pages, &records](FakeLogger &fake) {
                for (const FakeRequest &request : fake.requests()) {
                    if (request.rawPath == "/api/v1/records") {
                        ++pages;
                        records += request.queryValue(QStringLiteral("limit")).toLongLong();
                    }
                }
            });
        }
        return pages == 0 ? 0.0 : static_cast<double>(records) / static_cast<double>(pages);
    }

private:
    std::vector<std::unique_ptr<BenchLogger>> m_loggers;
    QList<MCStation> m_saved;
};

QString failureOf(const QList<std::shared_ptr<MCStationOperation>> &entries)
{
    for (const std::shared_ptr<MCStationOperation> &entry : entries) {
        if (entry->hasError) {
            return entry->station.uuid + QStringLiteral(": ") + entry->statusMessage;
        }
    }
    return {};
}

QAbstractButton *toolbarButton(MultiConnectionScreen *screen, const QString &name)
{
    return screen->findChild<QAbstractButton *>(name);
}

// `cardsSeconds`, when given, takes the time until the stations were read and every card made.
MultiConnectionScreen *openStationList(Application &application, double *cardsSeconds = nullptr)
{
    QElapsedTimer opening;
    opening.start();
    auto *screen = new MultiConnectionScreen;
    application.navigator()->push(screen);
    runUntil([screen] { return !screen->isLoading(); });
    if (cardsSeconds) {
        *cardsSeconds = static_cast<double>(opening.nsecsElapsed()) / 1e9;
    }
    // The cards laid out and drawn, as a user sees them before pressing a button: until the window
    // has stood idle for half a second (no turn of its events taking more than a few milliseconds),
    // so that no layout left over from the opening is counted against the run that follows.
    QElapsedTimer idle;
    idle.start();
    QElapsedTimer settling;
    settling.start();
    QElapsedTimer turn;
    while (idle.elapsed() < 500 && settling.elapsed() < 60'000) {
        turn.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (turn.elapsed() > 5) {
            idle.restart();
        }
    }
    return screen;
}

// The processor time of the process but the loggers' threads, from its making until cpuSeconds().
class ClientCpu
{
public:
    explicit ClientCpu(Loggers *loggers)
        : m_loggers(loggers)
        , m_start(processCpuSeconds() - (loggers ? loggers->cpuSeconds() : 0.0))
    { }

    double cpuSeconds() const { return processCpuSeconds() - (m_loggers ? m_loggers->cpuSeconds() : 0.0) - m_start; }

private:
    Loggers *m_loggers;
    double m_start;
};

// The collection of the entries by the core alone; seconds until the run ends. `cpuSeconds`, when
// given, takes the processor time of the client until its workbooks are written.
double collectWithoutScreen(
    const QList<MCStation> &stations, QString &failure, Loggers *loggers = nullptr, double *cpuSeconds = nullptr)
{
    Documents documents;
    QList<BatchRecordCollection::Entry> entries;
    for (const MCStation &station : stations) {
        entries.append(std::make_shared<MCStationOperation>(MCStationOperation::fromStation(station, {})));
    }
    BatchRecordCollection collection(nullptr);
    QElapsedTimer timer;
    const ClientCpu cpu(loggers);
    timer.start();
    QCoro::waitFor(collection.downloadRecordFromDevice(entries));
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    runUntil([&collection] { return collection.pendingWorkbooks() == 0; });
    if (cpuSeconds) {
        waitForWorkbooks();
        *cpuSeconds = cpu.cpuSeconds();
    }
    if (const QString failed = failureOf(entries); !failed.isEmpty()) {
        failure = failed;
    }
    return seconds;
}

void BM_CollectFiftyStations(benchmark::State &state)
{
    Application application;
    Loggers loggers(stationCount, std::chrono::milliseconds(state.range(0)), monthDays);
    const QList<InstantValue> values = loggers.instantValues();

    for (auto _ : state) {
        QString failure;
        loggers.clearRequests();
        double screenSeconds = 0.0;
        double screenCpu = 0.0;
        TickWatch ticks;
        {
            Documents documents(loggers.saved(), values);
            MultiConnectionScreen *screen = openStationList(application);
            QElapsedTimer timer;
            ticks.start();
            const ClientCpu cpu(&loggers);
            timer.start();
            toolbarButton(screen, QStringLiteral("collectButton"))->click();
            runUntil([screen] { return !screen->isProcessing(); });
            screenSeconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
            ticks.stop();
            failure = failureOf(screen->stations());
            waitForWorkbooks();
            screenCpu = cpu.cpuSeconds();
            application.navigator()->replaceAll(new QWidget);
            waitForWorkbooks();
        }
        const double screenPage = loggers.meanPageSize();

        loggers.clearRequests();
        double coreCpu = 0.0;
        const double coreSeconds = collectWithoutScreen(loggers.saved(), failure, &loggers, &coreCpu);
        const double corePage = loggers.meanPageSize();

        double slowestAlone = 0.0;
        for (const MCStation &station : loggers.saved().mid(0, aloneSample)) {
            slowestAlone = std::max(slowestAlone, collectWithoutScreen({ station }, failure));
        }
        if (!failure.isEmpty()) {
            state.SkipWithError(failure.toUtf8().constData());
            return;
        }
        state.counters["records_per_station"] = static_cast<double>(loggers.front().recordCount());
        state.counters["screen_s"] = screenSeconds;
        state.counters["core_s"] = coreSeconds;
        state.counters["slowest_alone_s"] = slowestAlone;
        state.counters["screen_ratio"] = screenSeconds / slowestAlone;
        state.counters["core_ratio"] = coreSeconds / slowestAlone;
        state.counters["screen_mean_page"] = screenPage;
        state.counters["core_mean_page"] = corePage;
        state.counters["longest_tick_ms"] = ticks.longest();
        state.counters["p99_tick_ms"] = ticks.percentile(0.99);
        state.counters["screen_cpu_per_station_s"] = screenCpu / stationCount;
        state.counters["core_cpu_per_station_s"] = coreCpu / stationCount;
    }
}

void BM_BringCurrentData(benchmark::State &state)
{
    Application application;
    Loggers loggers(refreshStationCount, std::chrono::milliseconds(0), 1);

    const QList<InstantValue> values = loggers.instantValues();
    for (auto _ : state) {
        Documents documents(loggers.saved(), values);
        TickWatch opening;
        opening.start();
        double cardsSeconds = 0.0;
        MultiConnectionScreen *screen = openStationList(application, &cardsSeconds);
        opening.stop();

        const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-1);
        TickWatch ticks;
        QElapsedTimer timer;
        ticks.start();
        timer.start();
        toolbarButton(screen, QStringLiteral("refreshButton"))->click();
        runUntil([screen] { return !screen->isProcessing(); });
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        ticks.stop();

        int refreshed = 0;
        for (const std::shared_ptr<MCStationOperation> &entry : screen->stations()) {
            if (!entry->hasError && entry->station.lastConnectionTime && *entry->station.lastConnectionTime >= start) {
                ++refreshed;
            }
        }
        const QString failure = failureOf(screen->stations());

        // A filter that every station passes: the 250 cards go and are made again.
        TickWatch filtering;
        filtering.start();
        screen->findChild<QLineEdit *>(QStringLiteral("filterText"))->setText(QStringLiteral("bench"));
        runUntil([screen] { return !screen->isLoading(); });
        filtering.stop();
        const qsizetype filtered = screen->filteredStations().size();

        application.navigator()->replaceAll(new QWidget);
        QCoreApplication::processEvents();
        if (refreshed != refreshStationCount) {
            state.SkipWithError(
                QStringLiteral("%1 of %2 refreshed; %3").arg(refreshed).arg(refreshStationCount).arg(failure).toUtf8());
            return;
        }
        state.counters["stations"] = refreshStationCount;
        state.counters["refreshed"] = refreshed;
        state.counters["run_s"] = seconds;
        state.counters["longest_tick_ms"] = ticks.longest();
        state.counters["p99_tick_ms"] = ticks.percentile(0.99);
        state.counters["open_cards_s"] = cardsSeconds;
        state.counters["open_longest_tick_ms"] = opening.longest();
        state.counters["open_p99_tick_ms"] = opening.percentile(0.99);
        state.counters["filtered"] = static_cast<double>(filtered);
        state.counters["filter_longest_tick_ms"] = filtering.longest();
    }
}

} // namespace

BENCHMARK(BM_CollectFiftyStations)->Arg(0)->Arg(300)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_BringCurrentData)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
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
