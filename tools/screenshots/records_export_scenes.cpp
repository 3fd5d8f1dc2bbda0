// The scenes of the line chart and the Excel screen, on a station database of a few months.

#include "scene_waits.h"
#include "screenshot_registry.h"

#include "common/app_paths.h"
#include "components/line_chart_view.h"
#include "constants/measurement_manager.h"
#include "database/record_db_manager.h"
#include "helpers/excel_creator.h"
#include "l10n/app_localizations.h"
#include "platform/platform_services.h"
#include "platform/recording_file_opener.h"
#include "providers/app_context.h"
#include "providers/device_manager_notifier.h"
#include "screens/excel_screen.h"
#include "screens/korvalis_line_graphic.h"

#include <QCoreApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// The station every scene here shows. Its fourth field names the record database for both the
// writer and the reader in fillStationDatabase. It is also what prepareStation hands to the device
// manager and what the Excel creator receives, so the screens and the workbook all see the same
// rows.
const StationSettings station { QStringLiteral("IST-042"), QStringLiteral("12-03-77"),
    QStringLiteral("Kuzey Baraj Gölü"), QStringLiteral("5f0c2a9e-81d4-4b57-9c3e-2d7a61b8e4f0") };
// One setup id is shared by the setup, both channels and every record, and it is what ties them
// together in the database.
const QString setupId = QStringLiteral("S1");

// Ninety days of daily values of two channels, and a week of hourly levels, ending on 2026-03-31.
void fillStationDatabase()
{
    RecordDBManager database;
    // If the database cannot be named or opened, nothing is written and no workbook is made.
    if (!database.setDBName(station.uuid) || !database.connectDB()) {
        return;
    }
    // Every record time counts back from this instant, so each daily record falls at 20:59 UTC on
    // its day.
    const QDateTime end(QDate(2026, 3, 31), QTime(20, 59), Qt::UTC);
    // The setup starts 120 days before the end, earlier than the first daily record (89 days back)
    // and the first hourly one (7 days back).
    const DBSetup setup { setupId, QStringLiteral("Baraj gölü seviye ve sıcaklık"), end.addDays(-120), 1 };
    const QList<DBChannel> channels {
        { setupId, 1, QStringLiteral("Su Seviyesi"), 1, 17, 1, 1, 16, 1, 1, 15 },
        { setupId, 2, QStringLiteral("Su Sıcaklığı"), 1, 1, 1, 1, 1, 1, 1, 15 },
    };
    QList<DBRecord> records;
    // The loop runs from day 89 down to 0, so records are appended oldest first: 90 days, with day
    // 0 being the end itself. Each day adds three records of channel 1 (third field 2, 3 and 4)
    // and one of channel 2 (third field 4).
    for (int day = 89; day >= 0; --day) {
        const QDateTime time = end.addDays(-day);
        // The level is 412 with a slow swing of ±3.5 and a faster one of ±0.8. At day 0 it is 412
        // + 0 + 0.8 = 412.8. The temperature climbs 0.09 a day, from about 8 at day 89 to 8 + 0.09
        // × 89 = 16.01 at day 0.
        const double level = 412.0 + 3.5 * std::sin(day / 9.0) + 0.8 * std::cos(day / 2.3);
        const double temperature = 8.0 + 0.09 * (89 - day) + 0.7 * std::sin(day / 3.0);
        // The records with third field 2 and 3 sit 0.6 below and 0.7 above the plain value. They
        // carry a second time 36,000 s (10 h) and 50,000 s before the record's own time.
        records.append({ setupId, 1, 2, time, time.addSecs(-36'000), level - 0.6, 0 });
        records.append({ setupId, 1, 3, time, time.addSecs(-50'000), level + 0.7, 0 });
        records.append({ setupId, 1, 4, time, std::nullopt, level, 0 });
        records.append({ setupId, 2, 4, time, std::nullopt, temperature, 0 });
    }
    // The hour runs from 168 down to 1, giving 168 hourly records of channel 1 (third field 1).
    // They span from a week before the end to an hour before it, with values 413 ± 1.
    for (int hour = 7 * 24; hour > 0; --hour) {
        const QDateTime time = end.addSecs(-hour * 3600);
        records.append({ setupId, 1, 1, time, std::nullopt, 413.0 + std::sin(hour / 5.0), 0 });
    }
    // The setup and its channels go in before the records that refer to them by setup id and
    // channel number.
    database.insertSetupsAndChannels({ setup }, channels);
    database.insertRecords(records);
    // The writer is disposed before a separate manager opens the same database below to read it
    // back.
    database.dispose();

    // The station's workbook, as the Excel screen lists it.
    const Result<QList<DBRecord>> stored = [&] {
        RecordDBManager reader;
        reader.setDBName(station.uuid);
        reader.connectDB();
        return reader.getAllRecords();
    }();
    // A workbook is written only when the read-back succeeded. waitForFinished blocks until it is
    // done, so the file exists before any scene opens the Excel screen.
    if (stored) {
        AppPaths::subFolder(QStringLiteral("Excel"));
        ExcelCreator(station, { setup }, channels, *stored, AppPaths::documents(), AppLocalizations::of(),
            MeasurementManager::valueTypeCodeNames())
            .createExcelFile()
            .waitForFinished();
    }
}

void prepareStation(AppContext &context)
{
    // The database is filled at most once per run. The flag is set before filling, so a fill that
    // fails is not retried by later scenes.
    static bool filled = false;
    if (!filled) {
        filled = true;
        fillStationDatabase();
    }
    // Unlike the fill, the station settings and a fresh RecordingFileOpener are set on every call,
    // in each scene's own context.
    context.deviceManagerNotifier().setStationSettings(station);
    PlatformServices::instance().setFileOpener(std::make_unique<RecordingFileOpener>());
}

void showScreen(AppContext &context, QWidget *screen)
{
    prepareStation(context);
    // Both screens are opened from the records screen: something to go back to.
    context.navigator()->replaceAll(new QWidget);
    // Pushed over the placeholder, so the screen has a page beneath it.
    context.navigator()->push(screen);
}

// The chart screen scrolled down to its chart, as the user sees it after scrolling.
KorvalisLineGraphic *showChart(AppContext &context)
{
    showScreen(context, new KorvalisLineGraphic);
    // The screen is built and shown before it is looked up as the navigator's current screen.
    SceneWaits::settle();
    auto *screen = qobject_cast<KorvalisLineGraphic *>(context.navigator()->currentScreen());
    // If the top screen is not a KorvalisLineGraphic, the caller gets nullptr and does nothing
    // more.
    if (!screen) {
        return nullptr;
    }
    // A large record file is read on its worker.
    SceneWaits::waitUntil([screen] { return !screen->isReading() && !screen->channels().isEmpty(); },
        QStringLiteral("the chart's records read"));
    // The first QScrollArea found is taken as the page. The chart strip is the one named
    // "chartStrip".
    auto *page = screen->findChild<QScrollArea *>();
    auto *strip = screen->findChild<QScrollArea *>(QStringLiteral("chartStrip"));
    if (page && strip) {
        // The page scrolls so the strip's top sits 16 px below the visible top. mapTo gives the
        // strip's y in the scrolled content: a strip at y 640 gives a scroll value of 624.
        page->verticalScrollBar()->setValue(strip->mapTo(page->widget(), QPoint(0, 0)).y() - 16);
    }
    return screen;
}

// Rests the pointer on the chart's highest point, so its tooltip shows.
void hoverHighestPoint(AppContext &context)
{
    KorvalisLineGraphic *screen = showChart(context);
    // An empty chart returns early, since max_element on no points would give an end iterator that
    // must not be dereferenced.
    if (!screen || screen->chart()->points().isEmpty()) {
        return;
    }
    LineChartView *chart = screen->chart();
    const QList<QPointF> &points = chart->points();
    // Of equal highest values, max_element picks the first.
    const auto highest = std::max_element(
        points.cbegin(), points.cend(), [](const QPointF &left, const QPointF &right) { return left.y() < right.y(); });
    // positionOf turns the data point into viewport coordinates. The same point, mapped through
    // the viewport, gives the event's global position.
    const QPointF at = chart->positionOf(*highest);
    QMouseEvent move(
        QEvent::MouseMove, at, chart->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // Sent synchronously to the viewport with no button held, so the chart receives a plain hover
    // move.
    QCoreApplication::sendEvent(chart->viewport(), &move);
}

// The chart view alone on two years of values a minute: the reduced line and its area.
void denseChart(AppContext &context)
{
    // This scene shows only the bare chart, with no prepareStation and no screen around it.
    auto *chart = new LineChartView(context.colorNotifire());
    QList<QPointF> points;
    const qint64 start = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    // One point every 2 minutes over 2 × 365 × 1440 = 1,051,200 minutes gives 525,600 points.
    for (int minute = 0; minute < 2 * 365 * 1440; minute += 2) {
        const double day = minute / 1440.0;
        // x is milliseconds since the epoch. y swings ±8 around 12 over a year, ±3 over a day, and
        // jitters by ±0.4. Minute 0 gives exactly 12.
        points.append({ double(start) + minute * 60'000.0,
            12.0 + 8.0 * std::sin(day * 2 * M_PI / 365.0) + 3.0 * std::sin(day * 2 * M_PI)
                + 0.4 * std::sin(minute * 1.7) });
    }
    chart->setValueAxisTitle(QStringLiteral("Su Sıcaklığı"));
    chart->setPoints(points);
    context.navigator()->replaceAll(chart);
}

// Each scene has a name, the function that builds it and, for some, a window size. The narrow and
// wide variants reuse the same builders with narrowWindow() or wideWindow().
const ScreenshotRegistration scenes[] = {
    ScreenshotRegistration(
        { QStringLiteral("line_graphic"), [](AppContext &context) { showScreen(context, new KorvalisLineGraphic); } }),
    ScreenshotRegistration({ QStringLiteral("line_graphic_chart"), [](AppContext &context) { showChart(context); } }),
    ScreenshotRegistration({ QStringLiteral("line_graphic_tooltip"), hoverHighestPoint }),
    ScreenshotRegistration({ QStringLiteral("line_graphic_dense"), denseChart }),
    ScreenshotRegistration({ QStringLiteral("line_graphic_narrow"),
        [](AppContext &context) { showScreen(context, new KorvalisLineGraphic); }, narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("line_graphic_chart_narrow"),
        [](AppContext &context) { showChart(context); }, narrowWindow() }),
    ScreenshotRegistration(
        { QStringLiteral("line_graphic_chart_wide"), [](AppContext &context) { showChart(context); }, wideWindow() }),
    ScreenshotRegistration({ QStringLiteral("line_graphic_wide"),
        [](AppContext &context) { showScreen(context, new KorvalisLineGraphic); }, wideWindow() }),
    ScreenshotRegistration(
        { QStringLiteral("excel"), [](AppContext &context) { showScreen(context, new ExcelScreen); } }),
    ScreenshotRegistration({ QStringLiteral("excel_narrow"),
        [](AppContext &context) { showScreen(context, new ExcelScreen); }, narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("excel_wide"),
        [](AppContext &context) { showScreen(context, new ExcelScreen); }, wideWindow() }),
};

} // namespace
