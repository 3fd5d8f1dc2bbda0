// The line chart with many points of one channel, offscreen: the time to its first paint and to a
// repaint after a resize, for the chart view alone and for the chart screen opened on a station
// database (reading the records, finding the channels, building the points and painting).
//
// chartStationYear opens the chart screen on a station-year of four channels recording every ten
// minutes with their daily values: "drawn_ms" from the push to the first paint with the points
// (goal: under 250 ms), "longest_tick_ms" the longest time between two ticks of a 5 ms timer on the
// interface thread meanwhile (goal: never over 100 ms), "added_mb" the resident memory the open
// screen adds (goal: under 10 MB).

#include "bench_station.h"
#include "process_figures.h"
#include "tick_watch.h"

#include "components/line_chart_view.h"
#include "components/navigator.h"
#include "offscreen_benchmark_main.h"
#include "providers/color_notifire.h"
#include "screens/korvalis_line_graphic.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// The chart area of a 1280 x 800 window: the strip's height and 1.7 times that as width.
const QSize chartSize(1258, 740);
const QSize widerChartSize(1530, 900);
constexpr qint64 firstRecordSeconds = BenchStation::firstRecordSeconds;

// One value a minute, a daily wave with some noise.
QList<QPointF> minutePoints(qsizetype count)
{
    QList<QPointF> points;
    points.reserve(count);
    for (qsizetype index = 0; index < count; ++index) {
        const double seconds = double(firstRecordSeconds + index * 60);
        points.append({ seconds * 1000.0, 400.0 + 5.0 * std::sin(index / 229.0) + 0.3 * std::sin(index * 1.7) });
    }
    return points;
}

void paint(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    widget.render(&painter);
    benchmark::DoNotOptimize(image.constBits());
}

// Handing the points to a new view and painting it for the first time.
void chartViewFirstPaint(benchmark::State &state)
{
    ColorNotifire theme;
    const QList<QPointF> points = minutePoints(state.range(0));
    for (auto _ : state) {
        LineChartView view(theme);
        view.resize(chartSize);
        view.setPoints(points);
        // The chart lays itself out from posted events, as the event loop would before painting.
        QCoreApplication::sendPostedEvents();
        paint(view);
        state.PauseTiming();
        benchmark::DoNotOptimize(view.drawnPointCount());
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(state.range(0)) + " points");
}
BENCHMARK(chartViewFirstPaint)->Arg(365)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// A window resize: the chart lays itself out again, reduces the line anew and paints.
void chartViewRepaintAfterResize(benchmark::State &state)
{
    ColorNotifire theme;
    LineChartView view(theme);
    view.resize(chartSize);
    view.setPoints(minutePoints(state.range(0)));
    QCoreApplication::sendPostedEvents();
    paint(view);
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        view.resize(wide ? widerChartSize : chartSize);
        QCoreApplication::sendPostedEvents();
        paint(view);
    }
    state.SetLabel(std::to_string(state.range(0)) + " points");
}
BENCHMARK(chartViewRepaintAfterResize)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Until the chart screen has read its points: at once from a small file, from the worker for a
// large one.
void waitForPoints(KorvalisLineGraphic *screen)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    while (screen->isReading() || screen->channels().isEmpty()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    QCoreApplication::sendPostedEvents();
}

// Opening the chart screen on the station's records, up to its first paint with the chart drawn.
void chartScreenOpening(benchmark::State &state)
{
    BenchStation station;
    station.storeDailyAverages(minutePoints(state.range(0)));
    for (auto _ : state) {
        auto *screen = new KorvalisLineGraphic;
        station.navigator()->push(screen);
        // The opening runs after the first frame; a large file is read on the worker.
        waitForPoints(screen);
        paint(*station.navigator());
        state.PauseTiming();
        if (screen->chart()->points().size() != state.range(0)) {
            state.SkipWithError("the chart did not get every record");
        }
        station.navigator()->pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(state.range(0)) + " records");
}
BENCHMARK(chartScreenOpening)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Opening the chart screen on a station-year of four channels, as the records screen opens it.
void chartStationYear(benchmark::State &state)
{
    BenchStation station;
    station.storeDays(4);
    for (auto _ : state) {
        QCoreApplication::processEvents();
        const double before = residentMegabytes();
        TickWatch ticks;
        ticks.start();
        QElapsedTimer timer;
        timer.start();
        auto *screen = new KorvalisLineGraphic;
        station.navigator()->push(screen);
        waitForPoints(screen);
        paint(*station.navigator());
        const double drawn = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        ticks.stop();
        const double added = residentMegabytes() - before;
        state.PauseTiming();
        if (screen->chart()->points().isEmpty()) {
            state.SkipWithError("the chart drew nothing");
        }
        state.counters["records"] = static_cast<double>(station.recordCount());
        state.counters["points"] = static_cast<double>(screen->chart()->points().size());
        state.counters["drawn_ms"] = drawn;
        state.counters["longest_tick_ms"] = ticks.longest();
        state.counters["added_mb"] = added;
        station.navigator()->pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(chartStationYear)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
