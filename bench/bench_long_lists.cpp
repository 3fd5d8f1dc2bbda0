// Long lists and long texts from a logger that sends far more than it should: the parsing of a list
// of stored images alone, the interface thread's share of reading one through its request, the
// device users screen showing tens of thousands of accounts, the setup list of a thousand setups,
// the alarm settings of ten thousand alarms, a setup description of megabytes walked through the
// setup wizard to its summary, the gallery of ten thousand stored images, the gate list of a hundred
// thousand gates, the system settings of five thousand cameras, the dashboard of a station whose
// name and code are a megabyte each and the download of a system log whose entries are 100 kB each.
// The logger serves from a thread of its own.

#include "api/device_manager/camera_requests.h"
#include "api/device_manager/setup_requests.h"
#include "apimodels/json_read.h"
#include "bench_logger.h"
#include "common/app_paths.h"
#include "components/device_setup_steps/setup_card.h"
#include "components/korvalis_resposive_table.h"
#include "components/navigator.h"
#include "database/record_file_worker.h"
#include "offscreen_benchmark_main.h"
#include "process_figures.h"
#include "providers/app_context.h"
#include "providers/device_manager_notifier.h"
#include "providers/device_setup_notifier.h"
#include "routes/fake_camera_state.h"
#include "routes/fake_gate_state.h"
#include "routes/fake_settings_state.h"
#include "routes/fake_status_state.h"
#include "routes/fake_system_log_state.h"
#include "screen_bench.h"
#include "screens/alarm_setting_screen.h"
#include "screens/automation_screen.h"
#include "screens/device_info_screen.h"
#include "screens/device_users_settings_screen.h"
#include "screens/edit_create_setup_screen.h"
#include "screens/image_gallery_screen.h"
#include "screens/setup_list_screen.h"
#include "screens/system_logs_screen.h"
#include "screens/system_settings_screen.h"
#include "tick_watch.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QFrame>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <functional>

#include <benchmark/benchmark.h>

namespace {

// {"stored_images":[...]} with `count` entries, about 75 bytes each.
QByteArray storedImageList(int count)
{
    QByteArray body = R"({"stored_images":[)";
    for (int index = 0; index < count; ++index) {
        body += (index > 0 ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number(index) + R"(,"created_at":)"
            + QByteArray::number(1'700'000'000'000 + index) + R"(,"file_type":1,"file_name":"photo_)"
            + QByteArray::number(index) + R"(.jpg"})";
    }
    return body + "]}";
}

// {"users":[...]} with `count` standard users.
QByteArray userList(int count)
{
    QByteArray body = R"({"users":[)";
    for (int index = 0; index < count; ++index) {
        const QByteArray name = "user" + QByteArray::number(index);
        body += (index > 0 ? "," : "") + QByteArray(R"({"can_login":true,"created_at":1700000000,"email":")") + name
            + R"(@example.org","id":)" + QByteArray::number(index + 10) + R"(,"user_type":3,"username":")" + name
            + R"(","password":null})";
    }
    return body + "]}";
}

// A logger answering one path with a fixed document.
void answerWith(BenchLogger &logger, const QString &path, QByteArray body)
{
    logger.setPreparation([path, body = std::move(body)](FakeLogger &fake) {
        fake.setFault(path, FakeFault::reply(FakeResponse::raw(200, "application/json; charset=utf-8", body)));
    });
    logger.startAndWait();
}

// Parsing the text alone.
void parseStoredImageList(benchmark::State &state)
{
    const QByteArray body = storedImageList(int(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(JsonRead::parse(body));
    }
    state.SetBytesProcessed(state.iterations() * body.size());
    state.SetLabel(std::to_string(body.size() / 1024) + " kB");
}
BENCHMARK(parseStoredImageList)->Arg(10'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

// The whole request, the reading into models included: its time and the interface thread's CPU
// time in it.
void storedImageListRequest(benchmark::State &state)
{
    BenchLogger logger;
    answerWith(logger, QStringLiteral("/api/v1/stored-images"), storedImageList(int(state.range(0))));
    double interfaceSeconds = 0;
    for (auto _ : state) {
        const double before = threadCpuSeconds();
        const Result<QList<StoredImage>> list = QCoro::waitFor(fetchStoredImageList(logger.baseUrl(), logger.token()));
        interfaceSeconds += threadCpuSeconds() - before;
        if (!list || list->size() != state.range(0)) {
            state.SkipWithError("the list was not read whole");
        }
    }
    state.counters["ui_thread_ms"] = interfaceSeconds * 1000 / double(state.iterations());
}
// 150,000 entries (12 MB) is as long a list as a read's cap lets through; a logger sends at most 10,000.
BENCHMARK(storedImageListRequest)->Arg(10'000)->Arg(150'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Runs `open`, which opens a screen and waits until it shows what it should, with the interface
// thread watched: its longest stall and 99th percentile, the time until it was shown, and how far
// the process's peak memory grew. False, and nothing reported, when it was not shown.
bool measureOpening(benchmark::State &state, const std::function<bool()> &open)
{
    // The peak starts over here: one left by an earlier benchmark of the process would hide this one's.
    resetPeak();
    const double memoryBefore = peakMegabytes();
    TickWatch ticks;
    QElapsedTimer shown;
    ticks.start();
    shown.start();
    const bool opened = open();
    const double seconds = double(shown.nsecsElapsed()) / 1e9;
    ticks.stop();
    if (opened) {
        state.counters["longest_stall_ms"] = ticks.longest();
        state.counters["p99_stall_ms"] = ticks.percentile(0.99);
        state.counters["shown_s"] = seconds;
        state.counters["peak_memory_growth_MB"] = peakMegabytes() - memoryBefore;
    }
    return opened;
}

// The device users screen from its opening until its list is shown, and the memory it took.
void usersScreen(benchmark::State &state)
{
    BenchLogger logger;
    answerWith(logger, QStringLiteral("/api/v1/system-users"), userList(int(state.range(0))));
    ScreenBench bench(logger);
    AppContext &context = bench.context();
    long memoryGrowth = 0;
    for (auto _ : state) {
        // As in measureOpening: a peak left by an earlier benchmark of the process would hide this one's.
        resetPeak();
        const long memoryBefore = peakResidentKilobytes();
        auto *screen = new DeviceUsersSettingsScreen;
        context.navigator()->push(screen);
        // Until every row it shows is made: past the first ones, a few a frame.
        const auto table = [screen] { return screen->findChild<KorvalisResposiveTable *>(QStringLiteral("usersTable")); };
        while (screen->isLoading() || screen->users().isEmpty() || !table() || !table()->isVisible()
            || table()->isMakingRows()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        // Laid out and painted, as the window would show it.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(context.navigator()->grab());
        memoryGrowth = peakResidentKilobytes() - memoryBefore;
        state.PauseTiming();
        context.navigator()->pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["peak_memory_growth_MB"] = double(memoryGrowth) / 1024;
}
BENCHMARK(usersScreen)->Arg(30'000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

const QString activeSetupId = QStringLiteral("c3b1f0e2-7a44-4d0b-8e3f-5a9c6d2e7f10");

// A description of that many characters, words of six letters.
QString longDescription(qsizetype length)
{
    QString text;
    text.reserve(length);
    while (text.size() < length) {
        text += QStringLiteral("Baraj ");
    }
    text.truncate(length);
    return text;
}

// The setup list screen of a logger with that many setups, from its opening until every card it
// shows is made.
void setupListScreen(benchmark::State &state)
{
    const int count = int(state.range(0));
    BenchLogger logger;
    logger.setPreparation([count](FakeLogger &fake) {
        FakeSetupState &setups = fake.state().area<FakeSetupState>();
        const FakeSetupState::Json first = setups.setups.first();
        setups.setups.clear();
        for (int index = 0; index < count; ++index) {
            FakeSetupState::Json setup = first;
            setup["setup"]["setup_id"] = QStringLiteral("setup-%1").arg(index).toStdString();
            setup["setup"]["description"] = QStringLiteral("Kurulum %1").arg(index).toStdString();
            setups.setups.append(setup);
        }
    });
    logger.startAndWait();
    ScreenBench bench(logger);
    for (auto _ : state) {
        auto *screen = new Setup_List_Screen;
        const bool opened = measureOpening(state, [&bench, screen] {
            bench.navigator()->push(screen);
            return runUntil([screen] { return !screen->isLoading() && !screen->isMakingCards(); });
        });
        if (!opened) {
            state.SkipWithError("the cards were not all made");
            return;
        }
        state.counters["cards"] = double(screen->findChildren<SetupCard *>().size());
    }
}
BENCHMARK(setupListScreen)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The alarm settings screen of a logger with that many alarms, from its opening until its table is
// shown.
void alarmSettingsScreen(benchmark::State &state)
{
    const int count = int(state.range(0));
    BenchLogger logger;
    logger.setPreparation([count](FakeLogger &fake) {
        nlohmann::ordered_json &alarms = fake.state().area<FakeSettingsState>().alarmSettings["settings"];
        const nlohmann::ordered_json first = alarms.at(0);
        alarms = nlohmann::ordered_json::array();
        for (int index = 0; index < count; ++index) {
            nlohmann::ordered_json alarm = first;
            alarm["id"] = index + 1;
            alarm["alarm_name"] = QStringLiteral("Alarm %1").arg(index).toStdString();
            alarms.push_back(alarm);
        }
    });
    logger.startAndWait();
    ScreenBench bench(logger);
    for (auto _ : state) {
        const bool opened = measureOpening(state, [&bench] {
            auto *screen = new AlarmSettingScreen;
            bench.navigator()->push(screen);
            QCoreApplication::processEvents();
            return runUntil([screen] {
                const auto *table = screen->findChild<KorvalisResposiveTable *>(QStringLiteral("alarmTable"));
                return !screen->isBusy() && table && table->isVisible() && !table->isMakingRows();
            });
        });
        if (!opened) {
            state.SkipWithError("the alarms were not shown");
            return;
        }
    }
}
BENCHMARK(alarmSettingsScreen)->Arg(10'000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A setup whose description has that many characters opened for editing and walked through the
// wizard's steps to its summary, as the user presses Next.
void setupSummaryLongDescription(benchmark::State &state)
{
    const qsizetype length = state.range(0);
    BenchLogger logger;
    logger.setPreparation([length](FakeLogger &fake) {
        (*fake.state().area<FakeSetupState>().find(activeSetupId))["setup"]["description"]
            = longDescription(length).toStdString();
    });
    logger.startAndWait();
    ScreenBench bench(logger);
    const Result<DeviceSetupDetail> detail
        = QCoro::waitFor(fetchDeviceSetupDetail(logger.baseUrl(), logger.token(), activeSetupId));
    if (!detail || detail->setup.description.size() != length) {
        state.SkipWithError("the setup was not read whole");
        return;
    }
    for (auto _ : state) {
        bench.context().deviceSetupNotifier().setDetailAsEditMode(*detail);
        const bool opened = measureOpening(state, [&bench] {
            auto *wizard = new EditCreateSetupScreen(QStringLiteral("Edit Existing Setup Parameters"));
            bench.navigator()->push(wizard);
            bool done = runUntil([wizard] { return !wizard->isBusy(); });
            while (done && wizard->currentStep() < EditCreateSetupScreen::stepCount - 1) {
                const int step = wizard->currentStep();
                wizard->findChild<QPushButton *>(QStringLiteral("stepNextButton"))->click();
                done = runUntil([wizard, step] { return wizard->currentStep() > step; });
            }
            return done;
        });
        if (!opened) {
            state.SkipWithError("the summary was not reached");
            return;
        }
        bench.navigator()->pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(setupSummaryLongDescription)
    ->Arg(20)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The dashboard of a logger whose station name and code have that many characters, from its
// opening until its first load ended.
void dashboardLongStationTexts(benchmark::State &state)
{
    const qsizetype length = state.range(0);
    BenchLogger logger;
    logger.setPreparation([length](FakeLogger &fake) {
        nlohmann::ordered_json &station = fake.state().area<FakeStatusState>().stationSettings;
        station["name"] = longDescription(length).toStdString();
        station["code"] = std::string(std::size_t(length), 'D');
    });
    logger.startAndWait();
    ScreenBench bench(logger);
    for (auto _ : state) {
        const bool opened = measureOpening(state, [&bench] {
            auto *dashboard = new Device_Info_Screen;
            bench.navigator()->push(dashboard);
            QCoreApplication::processEvents();
            const DeviceManagerNotifier &holder = bench.context().deviceManagerNotifier();
            return runUntil(
                [dashboard, &holder] { return !dashboard->isLoading() && holder.deviceStatus().has_value(); });
        });
        if (!opened) {
            state.SkipWithError("the dashboard did not load");
            return;
        }
    }
}
BENCHMARK(dashboardLongStationTexts)->Arg(20)->Arg(1'000'000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The gallery of that many stored images on a window of the given width, from its opening until its
// list is read and drawn.
void galleryScreen(benchmark::State &state)
{
    const int count = int(state.range(0));
    BenchLogger logger;
    logger.setPreparation([count](FakeLogger &fake) {
        FakeCameraState &camera = fake.state().area<FakeCameraState>();
        camera.storedFiles.clear();
        for (int index = 0; index < count; ++index) {
            camera.storedFiles.append({ .id = index + 1,
                .createdAt = 1'700'000'000'000 + index * 60'000LL,
                .fileType = 1 + index % 2,
                .fileName = QStringLiteral("photo_%1.jpg").arg(index + 1),
                .bytes = {} });
        }
    });
    logger.startAndWait();
    ScreenBench bench(logger, int(state.range(1)));
    for (auto _ : state) {
        const bool opened = measureOpening(state, [&bench, count] {
            auto *gallery = new ImageGalleryScreen;
            bench.navigator()->push(gallery);
            return runUntil(
                [gallery, count] { return !gallery->isLoading() && gallery->storedImages().size() == count; });
        });
        if (!opened) {
            state.SkipWithError("the images were not shown");
            return;
        }
    }
}
BENCHMARK(galleryScreen)
    ->ArgNames({ "images", "width" })
    ->Args({ 10'000, 1280 })
    ->Args({ 10'000, 600 })
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The gate automation screen of a logger with that many gates, about 100 bytes a gate in its reply
// (10 MB for 100,000), from its opening until its list is shown.
void gateListScreen(benchmark::State &state)
{
    const int count = int(state.range(0));
    BenchLogger logger;
    logger.setPreparation([count](FakeLogger &fake) {
        FakeGateState &gates = fake.state().area<FakeGateState>();
        gates.modules.clear();
        for (int index = 0; index < count; ++index) {
            FakeGateState::Module module;
            module.id = index + 1;
            module.modbusId = index % 247 + 1;
            module.name = QStringLiteral("Kapak %1").arg(index + 1);
            module.gateMaxLevel = 200.0;
            gates.modules.append(module);
        }
    });
    logger.startAndWait();
    ScreenBench bench(logger);
    for (auto _ : state) {
        const bool opened = measureOpening(state, [&bench] {
            auto *screen = new AutomationScreen;
            bench.navigator()->push(screen);
            const auto *box = screen->findChild<QFrame *>(QStringLiteral("moduleListBox"));
            return runUntil([box] { return box->isVisible(); });
        });
        if (!opened) {
            state.SkipWithError("the gates were not shown");
            return;
        }
    }
}
BENCHMARK(gateListScreen)->Arg(10'000)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The system settings of a logger with that many cameras on a window of the given width, from its
// opening until its camera table is shown.
void cameraListScreen(benchmark::State &state)
{
    const int count = int(state.range(0));
    BenchLogger logger;
    logger.setPreparation([count](FakeLogger &fake) {
        QStringList cameras;
        for (int index = 0; index < count; ++index) {
            cameras.append(QStringLiteral("Kamera %1,192.168.%2.%3,8081,5541,/cgi-bin/mjpg/video.cgi?subtype=1,"
                                          "/cam/realmonitor?channel=1&subtype=0,admin,kamera-123,/cgi-bin/snapshot.cgi")
                               .arg(index + 1)
                               .arg(index / 250)
                               .arg(index % 250));
        }
        for (nlohmann::ordered_json &setting : fake.state().area<FakeSettingsState>().systemSettings["settings"]) {
            if (setting.at(0) == "2IP_CAMERA_LIST") {
                setting[1] = cameras.join(QStringLiteral("||")).toStdString();
            }
        }
    });
    logger.startAndWait();
    ScreenBench bench(logger, int(state.range(1)));
    for (auto _ : state) {
        const bool opened = measureOpening(state, [&bench] {
            auto *screen = new SystemSettingsScreen;
            bench.navigator()->push(screen);
            return runUntil([screen, &bench] {
                const auto *table = screen->findChild<KorvalisResposiveTable *>(QStringLiteral("cameraTable"));
                return table && table->isVisible() && table->shownRowCount() > 0 && !table->isMakingRows()
                    && bench.navigator()->openDialogs().isEmpty();
            });
        });
        if (!opened) {
            state.SkipWithError("the cameras were not shown");
            return;
        }
    }
}
BENCHMARK(cameraListScreen)
    ->ArgNames({ "cameras", "width" })
    ->Args({ 5'000, 1280 })
    ->Args({ 5'000, 600 })
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The system logs screen of a logger whose log holds that many entries of 100 kB each, sent 100 to
// a page (10 MB a page), from the press of "Download Log" until the table shows what was stored.
// 800 entries pass the 64 MB one download takes: the pass ends there and says so.
void systemLogDownload(benchmark::State &state)
{
    const int count = int(state.range(0));
    BenchLogger logger;
    logger.setPreparation([count](FakeLogger &fake) {
        FakeSystemLogState &logs = fake.state().area<FakeSystemLogState>();
        logs.entries.clear();
        const QString details = QStringLiteral(R"({"note":"%1"})").arg(QString(100 * 1024 - 11, QLatin1Char('x')));
        for (int index = 1; index <= count; ++index) {
            logs.entries.append({ index, 1'720'000'000'000 + index * 1000, QStringLiteral("admin"),
                QStringLiteral("10.0.0.5"), 3, details });
        }
        logs.nextId = count + 1;
    });
    logger.startAndWait();
    ScreenBench bench(logger);
    bench.context().deviceManagerNotifier().setStationSettings({ QStringLiteral("KB-01"), QStringLiteral("0-0-0"),
        QStringLiteral("Köprübaşı"), QStringLiteral("5f1c9a7e-2b3d-4e6f-8a9b-0c1d2e3f4a5b") });
    for (auto _ : state) {
        auto *screen = new SystemLogsScreen;
        bench.navigator()->push(screen);
        runUntil([screen] { return !screen->isReading(); });
        const bool downloaded = measureOpening(state, [&bench, screen] {
            screen->findChild<QPushButton *>(QStringLiteral("downloadLogButton"))->click();
            return runUntil([&bench, screen] {
                return !screen->downloader().isRunning() && !screen->isReading()
                    && (screen->tableModel().totalRowCount() > 0 || !bench.navigator()->openDialogs().isEmpty());
            });
        });
        if (!downloaded) {
            state.SkipWithError("the download did not end");
            return;
        }
        state.counters["rows"] = screen->tableModel().totalRowCount();
        state.SetLabel(screen->downloader().statusText().toStdString());
    }
}
BENCHMARK(systemLogDownload)->Arg(500)->Arg(800)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
