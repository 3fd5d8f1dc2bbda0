// The scenes of the records screen: a busy week in the table, a download under way, and its dialogs.

#include "scene_waits.h"
#include "screenshot_registry.h"

#include "components/navigator.h"
#include "components/popup_dialog.h"
#include "constants/measurement_manager.h"
#include "database/record_db_manager.h"
#include "fake_logger.h"
#include "providers/app_context.h"
#include "providers/device_manager_notifier.h"
#include "screens/downloaded_records_screen.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <cmath>
#include <memory>

namespace {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

// This uuid names the database that fillDatabase writes and the station that connectTo sets, so
// the records screen reads these rows.
const QString stationUuid = QStringLiteral("5f1c2d3e-4a5b-4c6d-8e7f-9a0b1c2d3e4f");
const QString setupId = QStringLiteral("c3b1f0e2-7a44-4d0b-8e3f-5a9c6d2e7f10");

// The logger of the download scene: two quick pages, then a page that keeps it waiting.
FakeLogger &logger()
{
    // Built once, on first use, by the immediately run lambda. Every later scene shares this
    // logger and its page counter.
    static std::unique_ptr<FakeLogger> instance = [] {
        auto created = std::make_unique<FakeLogger>();
        created->addUser(QStringLiteral("admin"), QStringLiteral("admin"), 1);
        created->start();
        // The counter lives in the route and never resets, so requests cycle through pages 0, 1,
        // 2, 0, and so on for the whole run.
        auto served = std::make_shared<int>(0);
        created->router().add("GET", QStringLiteral("/api/v1/records"), [served](FakeContext &) {
            const int page = (*served)++ % 3;
            Json records = Json::array();
            // Each page holds 20 records 900 s apart. Page 0 covers steps 0–19, page 1 steps 20–39
            // and page 2 steps 40–59, so pages continue one another in time. Values run from 2.5
            // to 2.69.
            for (int i = 0; i < 20; ++i) {
                records.push_back(Json::array({ setupId.toStdString(), 1, 1, 1'709'000'000 + 900 * (20 * page + i),
                    nullptr, 2.5 + i * 0.01, 0 }));
            }
            FakeResponse response
                = FakeResponse::json(200, { { "max_count", page == 0 ? 100 : 60 }, { "records", records } });
            // Delaying the third page by 60 s, well past SceneWaits' 10 s default bound, leaves
            // the download hanging after two pages.
            if (page == 2) {
                response.delay = 60s;
            }
            return response;
        });
        return created;
    }();
    return *instance;
}

// Authenticates as admin at the given address with the given token, then sets the station whose
// uuid selects the local database.
void connectTo(AppContext &context, const QString &address, const QString &token)
{
    auto &device = context.deviceManagerNotifier();
    device.makeAuthentication(address, token, QStringLiteral("admin"), 1);
    device.setStationSettings(
        { QStringLiteral("KB-01"), QStringLiteral("1-2-3"), QStringLiteral("Köprübaşı"), stationUuid });
}

// A week of four channels every fifteen minutes, with the daily values, once per run of the tool.
void fillDatabase()
{
    // The database is filled at most once per run. The flag is set before opening, so a failed
    // fill is not retried.
    static bool filled = false;
    if (filled) {
        return;
    }
    filled = true;
    RecordDBManager database;
    if (!database.setDBName(stationUuid) || !database.connectDB()) {
        return;
    }
    const QList<DBChannel> channels {
        { setupId, 1, QStringLiteral("Su Seviyesi"), 1, 17, 1, 1, 16, 1, 1, 15 },
        { setupId, 2, QStringLiteral("Su Sıcaklığı"), 1, 19, 1, 1, 5, 2, 1, 15 },
        { setupId, 3, QStringLiteral("Debi"), 1, 16, 1, 1, 22, 2, 2, 15 },
        { setupId, 4, QStringLiteral("Su Miktarı"), 1, 15, 1, 1, 18, 5, 0, 60 },
    };
    // The setup starts at 1,708,000,000, before the first record at 1,709,294,400 − 604,800 =
    // 1,708,689,600.
    const DBSetup setup { setupId, QStringLiteral("Köprübaşı seviye ve debi"),
        QDateTime::fromSecsSinceEpoch(1'708'000'000, Qt::UTC), 1 };
    database.insertSetupsAndChannels({ setup }, channels);
    QList<DBRecord> records;
    const qint64 end = 1'709'294'400;
    // The loop runs from a week before the end to the end inclusive, every 900 s: 673 steps of
    // four records each, 2,692 records in all. The end falls at 12:00 UTC.
    for (qint64 time = end - 7 * 86'400; time <= end; time += 900) {
        for (qint64 channel = 1; channel <= 4; ++channel) {
            // The value is channel × 3 plus a sine of ±1, rounded to three decimals, so channel 2
            // stays between 5 and 7.
            const double value = std::round((channel * 3.0 + std::sin(time / 9000.0 + channel)) * 1000.0) / 1000.0;
            records.append(
                { setupId, channel, 1, QDateTime::fromSecsSinceEpoch(time, Qt::UTC), std::nullopt, value, 0 });
        }
        // A remainder of 75,600 s is 21:00 UTC. Seven of these fall in the span, and each adds
        // channel-1 records with third field 2 to 5 and values 4 to 7. Only third field 2 and 3
        // carry a second time, an hour earlier.
        if (time % 86'400 == 75'600) {
            for (qint64 type = 2; type <= 5; ++type) {
                records.append({ setupId, 1, type, QDateTime::fromSecsSinceEpoch(time, Qt::UTC),
                    type <= 3 ? std::optional(QDateTime::fromSecsSinceEpoch(time - 3600, Qt::UTC)) : std::nullopt,
                    2.0 + type, 0 });
            }
        }
    }
    database.insertRecords(records);
}

DownloadedRecordsScreen *showRecords(AppContext &context)
{
    fillDatabase();
    // The home screen fills the name tables before any station screen is reached.
    MeasurementManager::loadMeasurement();
    // A fixed address and token, not the fake logger. The downloading scene reconnects afterwards.
    connectTo(context, QStringLiteral("192.168.1.10"), QStringLiteral("token"));
    // The placeholder base lets the records screen be pushed over something.
    context.navigator()->replaceAll(new QWidget);
    auto *screen = new DownloadedRecordsScreen;
    context.navigator()->push(screen);
    // The rows are read on the record file's worker after the first frame.
    SceneWaits::settle();
    SceneWaits::waitUntil([screen] { return !screen->isReading() && screen->tableModel().rowCount() > 0; },
        QStringLiteral("the stored records read"));
    return screen;
}

void press(QWidget *screen, const QString &name)
{
    // Buttons are found by object name. A missing button is skipped without a click, and a found
    // one is clicked synchronously.
    if (auto *button = screen->findChild<QAbstractButton *>(name)) {
        button->click();
    }
}

void showDownloadMenu(AppContext &context)
{
    press(showRecords(context), QStringLiteral("downloadButton"));
}

void showFilter(AppContext &context)
{
    press(showRecords(context), QStringLiteral("filterButton"));
}

void showDatePicker(AppContext &context)
{
    DownloadedRecordsScreen *screen = showRecords(context);
    auto *field = screen->findChild<QLineEdit *>(QStringLiteral("startDateField"));
    // Only a release is delivered, at (5, 5) inside the field, with mapToGlobal giving the
    // matching global point.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), field->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &release);
}

const ScreenshotRegistration scenes[] = {
    ScreenshotRegistration({ QStringLiteral("records"), [](AppContext &context) { showRecords(context); } }),
    ScreenshotRegistration(
        { QStringLiteral("records_narrow"), [](AppContext &context) { showRecords(context); }, narrowWindow(1400) }),
    ScreenshotRegistration(
        { QStringLiteral("records_wide"), [](AppContext &context) { showRecords(context); }, wideWindow() }),
    ScreenshotRegistration({ QStringLiteral("records_downloading"),
        [](AppContext &context) {
            DownloadedRecordsScreen *screen = showRecords(context);
            // The table has already been read from the local database. Reconnecting here points
            // the download at the fake logger with the admin token.
            connectTo(context, logger().address(), logger().tokenFor(QStringLiteral("admin")));
            press(screen, QStringLiteral("downloadButton"));
            // The menu opened by the download button is taken to be the last open dialog.
            press(context.navigator()->openDialogs().constLast(), QStringLiteral("downloadAllDataButton"));
            // Until the second page has moved the bar.
            SceneWaits::waitUntil([screen] { return screen->downloader().statusText().contains(QLatin1String("40")); },
                QStringLiteral("the second page downloaded"));
        } }),
    ScreenshotRegistration({ QStringLiteral("records_download_menu"), showDownloadMenu }),
    ScreenshotRegistration({ QStringLiteral("records_download_menu_narrow"), showDownloadMenu, narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("records_filter"), showFilter }),
    ScreenshotRegistration({ QStringLiteral("records_filter_narrow"), showFilter, narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("records_date_picker"), showDatePicker }),
    ScreenshotRegistration({ QStringLiteral("records_date_picker_narrow"), showDatePicker, narrowWindow() }),
};

} // namespace
