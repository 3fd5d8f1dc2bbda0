// A day's session on one logger, as an engineer spends it: logged in from the address screen over the
// home screen, the screens of the menu opened, shown until they have read the logger, and closed
// again, then logged out, over and over.
//
// After the first rounds, which fill the toolkit's caches, a session must stay flat: the heap in use
// (every byte the C library has handed out and not had back, on every thread: mallinfo2's uordblks
// and hblkhd) is taken after the first rounds and again after the counted ones, and its growth is
// divided by the counted rounds (goal: at most 2 KB a round).
//
// The screens stand where they stand in the application, over the home screen, the address screen
// and the dashboard, whose widgets carry style sheets: the toolkit drops what its style sheets keep
// only once no styled widget is left, so a screen opened over an unstyled placeholder would hide
// anything it leaves behind there.

#include "offscreen_benchmark_main.h"
#include "screen_bench.h"

#include "components/date_pick_field.h"
#include "components/device_login_card.h"
#include "components/drawer_single_station.h"
#include "components/drawer_tile.h"
#include "components/function_item.h"
#include "components/korvalis_resposive_table.h"
#include "components/side_drawer.h"
#include "database/record_db_manager.h"
#include "platform/memory_secret_store.h"
#include "platform/platform_services.h"
#include "screens/choose_function_screen.h"
#include "screens/connect_via_ip_address_screen.h"
#include "screens/device_info_screen.h"
#include "screens/korvalis_line_graphic.h"
#include "screens/system_settings_screen.h"

#include <QLineEdit>
#include <QPushButton>
#include <QThreadPool>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

constexpr int warmUp = 10;
// A login round's first rounds, as the yardstick of a thousand logins counts from the twentieth.
constexpr int loginWarmUp = 20;

double heapInUseBytes()
{
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd);
}

// Runs everything a closed screen left for later (deletions, record-file writes) until nothing of it
// is pending, and forgets the logger's own log of the requests it answered, no part of the client.
void finishPending(BenchLogger &logger)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RecordFileWorker::pool().waitForDone();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    logger.runOnLogger([](FakeLogger &fake) { fake.clearRequests(); });
}

qsizetype requestsAnswered(BenchLogger &logger)
{
    qsizetype count = 0;
    logger.runOnLogger([&count](FakeLogger &fake) { count = fake.requests().size(); });
    return count;
}

// Runs the event loop until no dialog is open over the navigator and the logger has had no new
// request for a tenth of a second (a screen that keeps asking is taken as read after five seconds
// without a dialog); false when a dialog is still open after a minute.
bool settleQuietly(Navigator *navigator, BenchLogger &logger)
{
    QElapsedTimer waited;
    waited.start();
    qsizetype before = requestsAnswered(logger);
    while (true) {
        QEventLoop settle;
        QTimer::singleShot(100, &settle, &QEventLoop::quit);
        settle.exec();
        const qsizetype now = requestsAnswered(logger);
        if (navigator->openDialogs().isEmpty() && (now == before || waited.hasExpired(5'000))) {
            return true;
        }
        if (waited.hasExpired(60'000)) {
            return false;
        }
        before = now;
    }
}

// Opens the screen `open` pushes, waits until `shown` holds and closes it again, until nothing it
// left for later (deletions, record-file writes) is still pending.
bool openAndClose(ScreenBench &bench, BenchLogger &logger, const std::function<QWidget *()> &open,
    const std::function<bool(QWidget *)> &shown)
{
    QWidget *screen = open();
    bench.navigator()->push(screen);
    // The first-frame work starts the reading (and its loading dialog) before anything is checked.
    QCoreApplication::processEvents();
    const bool opened = runUntil([screen, &shown] { return shown(screen); });
    bench.navigator()->pop();
    finishPending(logger);
    return opened;
}

bool dashboardRead(QWidget *screen)
{
    const auto *dashboard = qobject_cast<Device_Info_Screen *>(screen);
    return dashboard && !dashboard->isLoading()
        && AppContext::instance()->deviceManagerNotifier().deviceStatus().has_value();
}

bool systemSettingsRead(QWidget *screen)
{
    const auto *table = screen->findChild<KorvalisResposiveTable *>(QStringLiteral("cameraTable"));
    return table && table->isVisible() && !table->isMakingRows() && Navigator::of(screen)->openDialogs().isEmpty();
}

// The application as an engineer finds it: the home screen, and the address screen opened from it.
void openAddressScreen(ScreenBench &bench)
{
    PlatformServices::instance().setSecretStore(std::make_unique<MemorySecretStore>());
    auto *home = new Choose_Function_Screen;
    bench.navigator()->replaceAll(home);
    QCoreApplication::processEvents();
    home->findChild<FunctionItem *>(QStringLiteral("ipCard"))->click();
    QCoreApplication::processEvents();
}

// Logs in from the address screen as the system administrator and waits for the dashboard to have
// read the logger; nullptr when it did not.
Device_Info_Screen *logIn(ScreenBench &bench, BenchLogger &logger)
{
    auto *screen = qobject_cast<Connect_Via_IP_Address_Screen *>(bench.navigator()->currentScreen());
    if (!screen) {
        return nullptr;
    }
    DeviceLoginCard *card = screen->loginCard();
    card->address()->setText(logger.address());
    card->username()->setText(QStringLiteral("admin"));
    card->password()->setText(QStringLiteral("admin"));
    card->connectButton()->click();
    Navigator *navigator = bench.navigator();
    if (!runUntil([navigator] { return dashboardRead(navigator->currentScreen()); })) {
        return nullptr;
    }
    return qobject_cast<Device_Info_Screen *>(navigator->currentScreen());
}

bool logOut(ScreenBench &bench, Device_Info_Screen *dashboard, BenchLogger &logger)
{
    dashboard->findChild<QToolButton *>(QStringLiteral("exitButton"))->click();
    finishPending(logger);
    return qobject_cast<Connect_Via_IP_Address_Screen *>(bench.navigator()->currentScreen()) != nullptr;
}

// Chooses the menu entry of that objectName from the dashboard's menu, as a tap does, and waits until
// the screen it opened has read the logger.
QWidget *chooseFromMenu(Device_Info_Screen *dashboard, const QString &entry, BenchLogger &logger)
{
    dashboard->findChild<QToolButton *>(QStringLiteral("menuButton"))->click();
    QCoreApplication::processEvents();
    auto *menu = dashboard->findChild<DrawerSingleStation *>();
    auto *tile = menu ? menu->findChild<DrawerTile *>(entry) : nullptr;
    if (!tile) {
        return nullptr;
    }
    tile->click();
    QCoreApplication::processEvents();
    Navigator *navigator = Navigator::of(dashboard);
    return settleQuietly(navigator, logger) ? navigator->currentScreen() : nullptr;
}

bool goBack(Navigator *navigator, BenchLogger &logger)
{
    const bool closed = navigator->pop();
    finishPending(logger);
    return closed;
}

// A week of one channel's daily averages in the record file of the station logged in to, for the
// chart to draw.
void storeWeekOfAverages()
{
    const std::optional<StationSettings> station = AppContext::instance()->deviceManagerNotifier().stationSettings();
    RecordDBManager database;
    database.setDBName(station ? station->uuid : QString());
    database.connectDB();
    const QString setup = QStringLiteral("S1");
    database.insertSetupsAndChannels(
        { { setup, QStringLiteral("Bench"), QDateTime::fromSecsSinceEpoch(0, Qt::UTC), 1 } },
        { { setup, 1, QStringLiteral("Level"), 1, 17, 1, 1, 16, 1, 1, 1 } });
    QList<DBRecord> rows;
    const QDateTime today = QDateTime::currentDateTimeUtc();
    for (int day = 7; day > 0; --day) {
        rows.append({ setup, 1, 4, today.addDays(-day), std::nullopt, 10.0 + day, 0 });
    }
    database.insertRecords(rows);
}

// The records screen's calendar, opened from its start date and closed again.
bool pickStartDate(QWidget *records, BenchLogger &logger)
{
    auto *field = records->findChild<DatePickField *>();
    if (!field) {
        return false;
    }
    Q_EMIT field->pickRequested();
    Navigator *navigator = Navigator::of(records);
    if (!runUntil([navigator] { return !navigator->openDialogs().isEmpty(); })) {
        return false;
    }
    navigator->closeAllDialogs();
    finishPending(logger);
    return true;
}

// Opens and closes a screen over the address screen, or over the dashboard of a login.
void measureOpenings(benchmark::State &state, bool overDashboard, const std::function<QWidget *()> &open,
    const std::function<bool(QWidget *)> &shown)
{
    const int counted = static_cast<int>(state.range(0));
    BenchLogger logger;
    logger.startAndWait();
    ScreenBench bench(logger);
    openAddressScreen(bench);
    if (overDashboard && !logIn(bench, logger)) {
        state.SkipWithError("the login did not reach a dashboard that read the logger");
        return;
    }
    for (auto _ : state) {
        for (int opening = 0; opening < warmUp; ++opening) {
            if (!openAndClose(bench, logger, open, shown)) {
                state.SkipWithError("the screen did not read the logger");
                return;
            }
        }
        const double warm = heapInUseBytes();
        for (int opening = 0; opening < counted; ++opening) {
            if (!openAndClose(bench, logger, open, shown)) {
                state.SkipWithError("the screen did not read the logger");
                return;
            }
        }
        state.counters["openings"] = counted;
        state.counters["heap_after_warm_up_mb"] = warm / 1048576.0;
        state.counters["heap_per_opening_kb"] = (heapInUseBytes() - warm) / 1024.0 / counted;
    }
}

// The dashboard opened over the address screen, as a login opens it.
void dashboardOpenings(benchmark::State &state)
{
    measureOpenings(
        state, false, [] { return new Device_Info_Screen; }, dashboardRead);
}
BENCHMARK(dashboardOpenings)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The system settings opened over the dashboard, as its menu opens them.
void systemSettingsOpenings(benchmark::State &state)
{
    measureOpenings(
        state, true, [] { return new SystemSettingsScreen; }, systemSettingsRead);
}
BENCHMARK(systemSettingsOpenings)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// One step of a session: what it does from the dashboard, and its name among the counters.
struct Step
{
    QString name;
    std::function<bool(Device_Info_Screen *dashboard)> run;
};

// A screen of the menu, opened and closed again.
Step menuScreen(const QString &name, const QString &entry, BenchLogger &logger)
{
    return { name, [entry, &logger](Device_Info_Screen *dashboard) {
                QWidget *screen = chooseFromMenu(dashboard, entry, logger);
                return screen && screen != dashboard && goBack(Navigator::of(dashboard), logger);
            } };
}

// Every screen of the menu in turn; the records screen with its calendar and its chart.
QList<Step> everyScreen(BenchLogger &logger)
{
    const Step records { QStringLiteral("records_chart_calendar"), [&logger](Device_Info_Screen *dashboard) {
                            Navigator *navigator = Navigator::of(dashboard);
                            QWidget *screen = chooseFromMenu(dashboard, QStringLiteral("menuEntry2"), logger);
                            if (!screen || screen == dashboard || !pickStartDate(screen, logger)) {
                                return false;
                            }
                            navigator->push(new KorvalisLineGraphic);
                            return settleQuietly(navigator, logger) && goBack(navigator, logger)
                                && goBack(navigator, logger);
                        } };
    return {
        records,
        menuScreen(QStringLiteral("camera_stream"), QStringLiteral("menuEntry5"), logger),
        menuScreen(QStringLiteral("gallery"), QStringLiteral("menuEntry18"), logger),
        menuScreen(QStringLiteral("station_settings"), QStringLiteral("menuEntry0"), logger),
        menuScreen(QStringLiteral("ravnet_settings"), QStringLiteral("menuEntry1"), logger),
        menuScreen(QStringLiteral("setups"), QStringLiteral("menuEntry6"), logger),
        menuScreen(QStringLiteral("alarm_settings"), QStringLiteral("menuEntry7"), logger),
        menuScreen(QStringLiteral("key_value_tables"), QStringLiteral("menuEntry9"), logger),
        menuScreen(QStringLiteral("system_settings"), QStringLiteral("menuEntry8"), logger),
        menuScreen(QStringLiteral("software_update"), QStringLiteral("menuEntry10"), logger),
        menuScreen(QStringLiteral("profile_settings"), QStringLiteral("menuEntry13"), logger),
        menuScreen(QStringLiteral("user_settings"), QStringLiteral("menuEntry12"), logger),
        menuScreen(QStringLiteral("system_logins"), QStringLiteral("menuEntry14"), logger),
        menuScreen(QStringLiteral("automations"), QStringLiteral("menuEntry16"), logger),
    };
}

// The application logged in to the benchmark's logger once, with a week of records stored for the
// chart, and back at the address screen.
class Session
{
public:
    Session()
    {
        m_logger.startAndWait();
        m_bench = std::make_unique<ScreenBench>(m_logger);
        openAddressScreen(*m_bench);
        if (Device_Info_Screen *dashboard = logIn(*m_bench, m_logger)) {
            storeWeekOfAverages();
            logOut(*m_bench, dashboard, m_logger);
        }
    }

    BenchLogger &logger() { return m_logger; }
    ScreenBench &bench() { return *m_bench; }

private:
    BenchLogger m_logger;
    std::unique_ptr<ScreenBench> m_bench;
};

// One screen of the menu opened from the dashboard of one login and closed again, 100 times after 10.
void screenOpenings(benchmark::State &state, const QString &name)
{
    const int counted = static_cast<int>(state.range(0));
    Session session;
    const QList<Step> steps = everyScreen(session.logger());
    const auto step
        = std::find_if(steps.cbegin(), steps.cend(), [&name](const Step &each) { return each.name == name; });
    Device_Info_Screen *dashboard = logIn(session.bench(), session.logger());
    if (step == steps.cend() || !dashboard) {
        state.SkipWithError("no such screen, or the login did not reach a dashboard that read the logger");
        return;
    }
    finishPending(session.logger());
    for (auto _ : state) {
        for (int opening = 0; opening < warmUp; ++opening) {
            if (!step->run(dashboard)) {
                state.SkipWithError("the screen did not open and read the logger");
                return;
            }
        }
        const double warm = heapInUseBytes();
        for (int opening = 0; opening < counted; ++opening) {
            if (!step->run(dashboard)) {
                state.SkipWithError("the screen did not open and read the logger");
                return;
            }
        }
        state.counters["openings"] = counted;
        state.counters["heap_after_warm_up_mb"] = warm / 1048576.0;
        state.counters["heap_per_opening_kb"] = (heapInUseBytes() - warm) / 1024.0 / counted;
    }
}

// Rounds of logging in, taking the steps and logging out, counted from the twentieth round. Besides
// the heap a round adds, "<step>_kb" is what the heap had grown by across each step, a round; a
// step may leave memory that a later one gives back, so these tell where to look, not what to add.
void measureLoginRounds(benchmark::State &state, const std::function<QList<Step>(BenchLogger &)> &makeSteps)
{
    const int counted = static_cast<int>(state.range(0));
    Session session;
    const QList<Step> steps = makeSteps(session.logger());
    QList<double> added(steps.size(), 0.0);
    const auto round = [&](bool count) {
        Device_Info_Screen *dashboard = logIn(session.bench(), session.logger());
        if (!dashboard) {
            state.SkipWithError("the login did not reach a dashboard that read the logger");
            return false;
        }
        finishPending(session.logger());
        for (qsizetype index = 0; index < steps.size(); ++index) {
            const double before = heapInUseBytes();
            if (!steps.at(index).run(dashboard)) {
                state.SkipWithError(("this step failed: " + steps.at(index).name.toStdString()).c_str());
                return false;
            }
            if (count) {
                added[index] += heapInUseBytes() - before;
            }
        }
        if (!logOut(session.bench(), dashboard, session.logger())) {
            state.SkipWithError("the logout did not go back to the address screen");
            return false;
        }
        return true;
    };
    for (auto _ : state) {
        for (int cycle = 0; cycle < loginWarmUp; ++cycle) {
            if (!round(false)) {
                return;
            }
        }
        const double warm = heapInUseBytes();
        for (int cycle = 0; cycle < counted; ++cycle) {
            if (!round(true)) {
                return;
            }
        }
        for (qsizetype index = 0; index < steps.size(); ++index) {
            state.counters[steps.at(index).name.toStdString() + "_kb"] = added.at(index) / 1024.0 / counted;
        }
        state.counters["rounds"] = counted;
        state.counters["heap_after_warm_up_mb"] = warm / 1048576.0;
        state.counters["heap_per_round_kb"] = (heapInUseBytes() - warm) / 1024.0 / counted;
    }
}

// A thousand logins and logouts, nothing opened between.
void loginLogoutRounds(benchmark::State &state)
{
    measureLoginRounds(state, [](BenchLogger &) { return QList<Step> {}; });
}
BENCHMARK(loginLogoutRounds)->Arg(1000 - loginWarmUp)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A thousand logins, each opening the system settings from the menu before logging out.
void loginRounds(benchmark::State &state)
{
    measureLoginRounds(state, [](BenchLogger &logger) {
        return QList<Step> { menuScreen(QStringLiteral("system_settings"), QStringLiteral("menuEntry8"), logger) };
    });
}
BENCHMARK(loginRounds)->Arg(1000 - loginWarmUp)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Logins each opening every screen of the menu in turn.
void everyScreenRounds(benchmark::State &state)
{
    measureLoginRounds(state, everyScreen);
}
BENCHMARK(everyScreenRounds)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

BENCHMARK_CAPTURE(screenOpenings, records_chart_calendar, QStringLiteral("records_chart_calendar"))
    ->Arg(100)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(screenOpenings, camera_stream, QStringLiteral("camera_stream"))
    ->Arg(100)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(screenOpenings, gallery, QStringLiteral("gallery"))
    ->Arg(100)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(screenOpenings, station_settings, QStringLiteral("station_settings"))
    ->Arg(100)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(screenOpenings, ravnet_settings, QStringLiteral("ravnet_settings"))
    ->Arg(100)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(screenOpenings, setups, QStringLiteral("setups"))
    ->Arg(100)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(screenOpenings, alarm_settings, QStringLiteral("alarm_settings"))
    ->Arg(100)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(screenOpenings, key_value_tables, QStringLiteral("key_value_tables"))
    ->Arg(100)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(screenOpenings, system_settings, QStringLiteral("system_settings"))
    ->Arg(100)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(screenOpenings, software_update, QStringLiteral("software_update"))
    ->Arg(100)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(screenOpenings, profile_settings, QStringLiteral("profile_settings"))
    ->Arg(100)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(screenOpenings, user_settings, QStringLiteral("user_settings"))
    ->Arg(100)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(screenOpenings, system_logins, QStringLiteral("system_logins"))
    ->Arg(100)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(screenOpenings, automations, QStringLiteral("automations"))
    ->Arg(100)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
