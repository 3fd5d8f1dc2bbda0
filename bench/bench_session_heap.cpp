// A day's session on one logger: the dashboard and the system settings opened, shown until they have
// read the logger, and closed again, over and over, as an engineer does through a long day.
//
// After the first openings, which fill the toolkit's caches, a session must stay flat: the heap in
// use (every byte the C library has handed out and not had back, on every thread: mallinfo2's
// uordblks and hblkhd) is taken after `warmUp` openings and again after `counted` more.
// "heap_per_opening_kb" is its growth divided by the counted openings (goal: at most 2 KB);
// "heap_after_warm_up_mb" is where it stood after the first openings.

#include "offscreen_benchmark_main.h"
#include "screen_bench.h"

#include "components/korvalis_resposive_table.h"
#include "screens/device_info_screen.h"
#include "screens/system_settings_screen.h"

#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

constexpr int warmUp = 10;

double heapInUseBytes()
{
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd);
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
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RecordFileWorker::pool().waitForDone();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The logger's own log of the requests it answered is no part of the client's heap.
    logger.runOnLogger([](FakeLogger &fake) { fake.clearRequests(); });
    return opened;
}

void measureOpenings(
    benchmark::State &state, const std::function<QWidget *()> &open, const std::function<bool(QWidget *)> &shown)
{
    const int counted = static_cast<int>(state.range(0));
    BenchLogger logger;
    logger.startAndWait();
    ScreenBench bench(logger);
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

void dashboardOpenings(benchmark::State &state)
{
    measureOpenings(
        state, [] { return new Device_Info_Screen; },
        [](QWidget *screen) {
            const auto *dashboard = static_cast<Device_Info_Screen *>(screen);
            return !dashboard->isLoading()
                && AppContext::instance()->deviceManagerNotifier().deviceStatus().has_value();
        });
}
BENCHMARK(dashboardOpenings)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void systemSettingsOpenings(benchmark::State &state)
{
    measureOpenings(
        state, [] { return new SystemSettingsScreen; },
        [](QWidget *screen) {
            const auto *table = screen->findChild<KorvalisResposiveTable *>(QStringLiteral("cameraTable"));
            return table && table->isVisible() && !table->isMakingRows()
                && Navigator::of(screen)->openDialogs().isEmpty();
        });
}
BENCHMARK(systemSettingsOpenings)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
