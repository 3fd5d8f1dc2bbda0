// The line chart with many points of one channel, offscreen: the time to its first paint and to a
// repaint after a resize, for the chart view alone and for the chart screen opened on a station
// database (reading the records, finding the channels, building the points and painting).

#include "common/app_paths.h"
#include "components/line_chart_view.h"
#include "components/navigator.h"
#include "database/record_db_manager.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/device_manager_notifier.h"
#include "screens/korvalis_line_graphic.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>

namespace {

// The chart area of a 1280 x 800 window: the strip's height and 1.7 times that as width.
const QSize chartSize(1258, 740);
const QSize widerChartSize(1530, 900);
constexpr qint64 firstRecordSeconds = 1'700'000'000;
const QString stationUuid = QStringLiteral("b3c9e2a1-5d4f-4e6a-9b8c-7d6e5f4a3b2c");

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
BENCHMARK(chartViewFirstPaint)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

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

// The application object and a station database of the given number of daily-average records.
class Station
{
public:
    explicit Station(qsizetype records)
    {
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_folder.filePath(QStringLiteral("settings")));
        AppPaths::setDocumentsRoot(m_folder.filePath(QStringLiteral("Documents")));
        m_context = std::make_unique<AppContext>(QStringList { QStringLiteral("en") });
        QCoreApplication::processEvents();
        m_context->deviceManagerNotifier().setStationSettings(
            { QStringLiteral("B-1"), QStringLiteral("0-0-0"), QStringLiteral("Bench"), stationUuid });

        RecordDBManager database;
        database.setDBName(stationUuid);
        database.connectDB();
        const QString setup = QStringLiteral("S1");
        database.insertSetupsAndChannels(
            { { setup, QStringLiteral("Bench"), QDateTime::fromSecsSinceEpoch(0, Qt::UTC), 1 } },
            { { setup, 1, QStringLiteral("Level"), 1, 17, 1, 1, 16, 1, 1, 1 } });
        const QList<QPointF> points = minutePoints(records);
        QList<DBRecord> rows;
        rows.reserve(points.size());
        for (const QPointF &point : points) {
            rows.append({ setup, 1, 4, QDateTime::fromSecsSinceEpoch(qint64(point.x() / 1000.0), Qt::UTC), std::nullopt,
                point.y(), 0 });
        }
        database.insertRecords(rows);

        m_context->navigator()->resize(1280, 800);
        m_context->navigator()->show();
        m_context->navigator()->replaceAll(new QWidget);
    }

    ~Station() { AppPaths::setDocumentsRoot(QString()); }

    Navigator *navigator() const { return m_context->navigator(); }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<AppContext> m_context;
};

// Opening the chart screen on the station's records, up to its first paint with the chart drawn.
void chartScreenOpening(benchmark::State &state)
{
    Station station(state.range(0));
    for (auto _ : state) {
        auto *screen = new KorvalisLineGraphic;
        station.navigator()->push(screen);
        // The opening runs after the first frame: the posted events are that frame and the reads.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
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

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
