// A day of workbooks in one session: the Excel screen opened on a station-year (four channels
// recording every ten minutes with their daily values, about 216,000 records), a workbook written,
// the screen closed, ten times over, as an engineer does through a long day.
//
// "first_mb" is the resident memory of the process after the first workbook, "tenth_mb" after the
// tenth (goal: within 10 % of the first), "peak_added_mb" how far the process's peak rose above its
// size before the first; "open_s" the time from the push until the screen's loading dialog has gone
// and "write_s" the time from pressing the button to the reply, each the mean of the ten.
// "handed_back_mb" is the resident memory once no workbook has been written for the quiet time after
// which the memory they freed is handed back.

#include "bench_station.h"
#include "offscreen_benchmark_main.h"
#include "process_figures.h"

#include "common/timer_intervals.h"
#include "components/navigator.h"
#include "screens/excel_screen.h"

#include <QElapsedTimer>
#include <QThreadPool>

#include <benchmark/benchmark.h>

namespace {

constexpr int workbooks = 10;

void waitUntil(const std::function<bool()> &done)
{
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct Times
{
    double opening = 0.0;
    double writing = 0.0;
};

// Opens the Excel screen, writes the workbook and closes the screen.
Times oneWorkbook(Navigator *navigator)
{
    QElapsedTimer timer;
    timer.start();
    auto *screen = new ExcelScreen;
    navigator->push(screen);
    // The screen opens its record file after its first frame, behind the loading dialog; a large
    // file may be read on a worker meanwhile.
    waitUntil([navigator] {
        QCoreApplication::sendPostedEvents();
        return navigator->openDialogs().isEmpty();
    });
    Times times;
    times.opening = static_cast<double>(timer.restart()) / 1e3;
    screen->createExcel();
    waitUntil([screen] { return !screen->isCreating(); });
    times.writing = static_cast<double>(timer.elapsed()) / 1e3;
    navigator->closeAllDialogs();
    navigator->pop();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return times;
}

void workbookSession(benchmark::State &state)
{
    BenchStation station;
    station.storeDays(4);
    for (auto _ : state) {
        QCoreApplication::processEvents();
        const double before = residentMegabytes();
        resetPeak();
        double first = 0.0;
        Times total;
        for (int index = 0; index < workbooks; ++index) {
            const Times times = oneWorkbook(station.navigator());
            total.opening += times.opening;
            total.writing += times.writing;
            if (index == 0) {
                first = residentMegabytes();
            }
        }
        state.counters["records"] = static_cast<double>(station.recordCount());
        state.counters["before_mb"] = before;
        state.counters["first_mb"] = first;
        state.counters["tenth_mb"] = residentMegabytes();
        state.counters["tenth_to_first"] = residentMegabytes() / first;
        state.counters["peak_added_mb"] = peakMegabytes() - before;
        state.counters["open_s"] = total.opening / workbooks;
        state.counters["write_s"] = total.writing / workbooks;
        QElapsedTimer quiet;
        quiet.start();
        const qint64 handBack = TimerIntervals::interval(TimerInterval::FreedMemoryQuiet).count() + 500;
        waitUntil([&quiet, handBack] { return quiet.elapsed() > handBack; });
        QThreadPool::globalInstance()->waitForDone();
        state.counters["handed_back_mb"] = residentMegabytes();
    }
}
BENCHMARK(workbookSession)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
