// The records screen opened on a week of five million records (fifty channels recording every six
// seconds), all of them in its opening range: "first_page_ms" from the push until the first page
// of the sorted table is drawn, "peak_mb" the process's highest resident memory meanwhile (goal:
// within 600 MB) and "held_mb" what it holds once the table is shown. "longest_tick_ms" is the
// longest time between two ticks of a 5 ms timer on the interface thread while it opens, up to the
// rows' arrival.

#include "bench_station.h"
#include "offscreen_benchmark_main.h"
#include "process_figures.h"
#include "tick_watch.h"

#include "components/navigator.h"
#include "screens/downloaded_records_screen.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

void recordsScreenFiveMillion(benchmark::State &state)
{
    BenchStation station;
    station.storeDays(50, 7, 6);
    // What filling the file took goes back to the system first: it is not the screen's.
    malloc_trim(0);
    for (auto _ : state) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const double before = residentMegabytes();
        resetPeak();
        TickWatch ticks;
        ticks.start();
        QElapsedTimer timer;
        timer.start();
        auto *screen = new DownloadedRecordsScreen;
        station.navigator()->push(screen);
        while (screen->tableModel().totalRowCount() == 0 || screen->isReading()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        QCoreApplication::sendPostedEvents();
        // The stalls counted are those of the opening; the frame drawn here is this program's own.
        ticks.stop();
        QImage image(station.navigator()->size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        station.navigator()->render(&painter);
        const double firstPage = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        state.counters["records"] = static_cast<double>(station.recordCount());
        state.counters["rows"] = screen->tableModel().totalRowCount();
        state.counters["first_page_ms"] = firstPage;
        state.counters["longest_tick_ms"] = ticks.longest();
        state.counters["before_mb"] = before;
        state.counters["peak_mb"] = peakMegabytes();
        state.counters["held_mb"] = residentMegabytes();
        station.navigator()->pop();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(recordsScreenFiveMillion)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
