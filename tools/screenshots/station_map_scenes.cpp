// The scenes of the station map: the map with its drawer, after an alarm check, a station's detail
// sheet with its photos, and a photo full screen.

#include "scene_waits.h"
#include "screenshot_registry.h"

#include "components/map/station_detail_sheet.h"
#include "components/map/station_photo_manager.h"
#include "components/map/tile_loader.h"
#include "components/map/tile_map_view.h"
#include "components/map/tile_source.h"
#include "components/navigator.h"
#include "constants/measurement_manager.h"
#include "fake_logger.h"
#include "helpers/station_photos.h"
#include "providers/app_context.h"
#include "routes/fake_images.h"
#include "routes/fake_status_state.h"
#include "screens/multi_connection/map_screen.h"
#include "screens/multi_connection/station_photo_gallery.h"

#include <QAbstractButton>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTabWidget>
#include <QToolButton>

#include <memory>

namespace {

using namespace std::chrono_literals;

// Serves the map's tiles, and answers as a station with an alarm.
FakeLogger &tileServer()
{
    // Function-local static: on the first call the fake logger is built, given its admin user and
    // started, and every later scene reuses that same running instance, so its address and base
    // URL stay the same from scene to scene.
    static std::unique_ptr<FakeLogger> instance = [] {
        auto created = std::make_unique<FakeLogger>();
        created->addUser(QStringLiteral("admin"), QStringLiteral("admin"), 1);
        created->start();
        return created;
    }();
    return *instance;
}

// A station without an active alarm.
FakeLogger &quietStation()
{
    static std::unique_ptr<FakeLogger> instance = [] {
        auto created = std::make_unique<FakeLogger>();
        created->addUser(QStringLiteral("admin"), QStringLiteral("admin"), 1);
        // The alarms of this logger's status state are set to an empty JSON array before start;
        // tileServer leaves its alarms as FakeStatusState has them.
        created->state().area<FakeStatusState>().alarms = nlohmann::ordered_json::array();
        created->start();
        return created;
    }();
    return *instance;
}

// Builds one active station row with the admin login, fixed readings and position, then wraps it
// with three measurement entries, each carrying the same uuid as the row.
MCStationOperation station(const QString &name, const QString &code, double latitude, double longitude,
    const QString &address, const QString &uuid)
{
    MCStation row;
    row.isActive = 1;
    row.username = QStringLiteral("admin");
    row.password = QStringLiteral("admin");
    row.ip = address;
    row.stationCode = code;
    row.stationName = name;
    row.qduRbn = QStringLiteral("12-3-45");
    // A fixed instant in seconds since the epoch, not the current time, so the shown last
    // connection does not change between runs.
    row.lastConnectionTime = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    row.gsmQuality = QStringLiteral("78");
    row.bataryVoltage = QStringLiteral("91");
    row.latitude = latitude;
    row.longitude = longitude;
    row.phoneNumber = QStringLiteral("+905321234567");
    row.uuid = uuid;
    return MCStationOperation::fromStation(row,
        { { 17, 412.37, 15, QStringLiteral("Seviye"), uuid }, { 16, 3.0, 22, QStringLiteral("Debi"), uuid },
            { 19, 18.6, 5, QStringLiteral("Sıcaklık"), uuid } });
}

// Calling this starts both fake loggers if they are not yet running. The first station points at
// tileServer, the second at quietStation, and the third at an address that neither logger of this
// file serves.
QList<MCStationOperation> stations()
{
    return { station(QStringLiteral("Köprübaşı"), QStringLiteral("KB-01"), 39.95, 32.85, tileServer().address(),
                 QStringLiteral("8a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c51")),
        station(QStringLiteral("Kızılırmak Regülatörü"), QStringLiteral("KR-02"), 39.2, 34.1, quietStation().address(),
            QStringLiteral("8a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c52")),
        station(QStringLiteral("Sakarya Gözlem"), QStringLiteral("SG-07"), 40.7, 30.4, QStringLiteral("127.0.0.1:9"),
            QStringLiteral("8a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c53")) };
}

MapScreen *showMap(AppContext &context)
{
    MeasurementManager::loadMeasurement();
    // The tile URL template is written to the settings before the map screen is created, and it
    // points at the same fake logger that serves the first station.
    QSettings().setValue(
        TileSource::urlTemplateKey(), QString(tileServer().baseUrl() + QStringLiteral("/tiles/{z}/{x}/{y}.png")));
    // Replacing the whole stack with a blank widget drops whatever an earlier scene left, so every
    // scene pushes its screen onto the same one-page stack.
    context.navigator()->replaceAll(new QWidget);
    auto *screen = new MapScreen(stations());
    context.navigator()->push(screen);
    // The map asks for its tiles once laid out; until the fake tile server has answered them all.
    SceneWaits::settle();
    // The settle must come first: before layout, inFlight() can already read 0 with no tile asked
    // for yet, and the wait would end at once.
    SceneWaits::waitUntil(
        [screen] { return screen->mapView()->loader().inFlight() == 0; }, QStringLiteral("the map's tiles"));
    return screen;
}

void showCheckedAlarms(AppContext &context)
{
    MapScreen *screen = showMap(context);
    bool done = false;
    // The coroutine lambda captures nothing and takes the screen and the flag as parameters,
    // because a capturing lambda's captures would die with the temporary closure while the task is
    // still suspended. It runs until its first suspension, and the event loop pumped by waitUntil
    // resumes it; done becomes true only after getAlarms has finished.
    [](MapScreen *map, bool &finished) -> QCoro::Task<> {
        co_await map->getAlarms();
        finished = true;
    }(screen, done);
    // This wait gets 15 seconds, where the other waits of this file pass no timeout.
    SceneWaits::waitUntil([&done] { return done; }, QStringLiteral("the stations' alarms checked"), 15s);
}

// Creates the station's photo folder if needed and writes photos 1 to 4 into it; any file that
// cannot be opened is skipped without an error.
void storePhotos(const QString &uuid)
{
    const Result<QString> folder = StationPhotos::folder(uuid);
    QDir().mkpath(*folder);
    for (int number = 1; number <= 4; ++number) {
        QFile file(QDir(*folder).filePath(StationPhotos::photoName(number)));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(FakeImages::photo(number));
        }
    }
}

StationDetailSheet *showDetail(AppContext &context, int tab)
{
    MapScreen *screen = showMap(context);
    // The photos are written before the detail is opened, so they are already on disk when the
    // sheet and its photos tab are built.
    storePhotos(screen->mapObjects().constFirst().station.station.uuid);
    screen->openStationDetail(0, true);
    auto *sheet = qobject_cast<StationDetailSheet *>(context.navigator()->currentScreen());
    // If the current screen is not a StationDetailSheet, no tab is chosen, and the wait below
    // stays false because the condition needs a sheet.
    if (sheet) {
        sheet->tabs()->setCurrentIndex(tab);
    }
    // The photos tab reads the thumbnails of the stored photos beside the window, each on its own.
    SceneWaits::waitUntil(
        [sheet] {
            if (!sheet) {
                return false;
            }
            const StationPhotoManager *photos = sheet->photoManager();
            // Without a photo manager there are no thumbnails to wait for, so the condition holds
            // at once.
            if (!photos) {
                return true;
            }
            // Each thumbnail is looked up by object name; with four images, photoThumbnail0 to
            // photoThumbnail3 must all exist and have a non-null icon, and a single missing one
            // keeps the wait going.
            for (qsizetype index = 0; index < photos->images().size(); ++index) {
                const auto *thumbnail = photos->findChild<QToolButton *>(QStringLiteral("photoThumbnail%1").arg(index));
                if (!thumbnail || thumbnail->icon().isNull()) {
                    return false;
                }
            }
            return true;
        },
        QStringLiteral("the station's detail with its photo thumbnails"));
    return sheet;
}

void showGallery(AppContext &context)
{
    // The scene first waits for the photos tab and its thumbnails, then asks for image index 1
    // full screen, and finally waits until the navigator's current screen is a
    // StationPhotoGallery.
    StationDetailSheet *sheet = showDetail(context, StationDetailSheet::photoTab);
    if (sheet && sheet->photoManager()) {
        sheet->photoManager()->viewFullScreenImage(1);
    }
    SceneWaits::waitUntil(
        [&context] { return qobject_cast<StationPhotoGallery *>(context.navigator()->currentScreen()) != nullptr; },
        QStringLiteral("the photo gallery"));
}

// Each entry pairs a scene name with its setup function. Entries with no third argument use the
// default window, while the narrow and wide variants pass narrowWindow() or wideWindow(), some of
// them with a number.
const ScreenshotRegistration scenes[] = {
    ScreenshotRegistration({ QStringLiteral("station_map"), [](AppContext &context) { showMap(context); } }),
    ScreenshotRegistration(
        { QStringLiteral("station_map_narrow"), [](AppContext &context) { showMap(context); }, narrowWindow() }),
    ScreenshotRegistration(
        { QStringLiteral("station_map_wide"), [](AppContext &context) { showMap(context); }, wideWindow() }),
    ScreenshotRegistration({ QStringLiteral("station_map_alarms"), showCheckedAlarms }),
    ScreenshotRegistration({ QStringLiteral("station_map_alarms_narrow"), showCheckedAlarms, narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("station_detail"),
        [](AppContext &context) { showDetail(context, StationDetailSheet::detailTab); } }),
    ScreenshotRegistration({ QStringLiteral("station_detail_narrow"),
        [](AppContext &context) { showDetail(context, StationDetailSheet::detailTab); }, narrowWindow(1100) }),
    ScreenshotRegistration({ QStringLiteral("station_detail_wide"),
        [](AppContext &context) { showDetail(context, StationDetailSheet::detailTab); }, wideWindow() }),
    ScreenshotRegistration({ QStringLiteral("station_instant_values"),
        [](AppContext &context) { showDetail(context, StationDetailSheet::instantValueTab); } }),
    ScreenshotRegistration({ QStringLiteral("station_instant_values_narrow"),
        [](AppContext &context) { showDetail(context, StationDetailSheet::instantValueTab); }, narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("station_photos"),
        [](AppContext &context) { showDetail(context, StationDetailSheet::photoTab); } }),
    ScreenshotRegistration({ QStringLiteral("station_photos_narrow"),
        [](AppContext &context) { showDetail(context, StationDetailSheet::photoTab); }, narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("station_photos_wide"),
        [](AppContext &context) { showDetail(context, StationDetailSheet::photoTab); }, wideWindow() }),
    ScreenshotRegistration({ QStringLiteral("station_photo_gallery"), showGallery }),
    ScreenshotRegistration({ QStringLiteral("station_photo_gallery_narrow"), showGallery, narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("station_photo_gallery_wide"), showGallery, wideWindow() }),
};

} // namespace
