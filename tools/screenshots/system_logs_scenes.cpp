// The scenes of the system logs: the table after a download, and a picture of the onboard camera.

#include "scene_waits.h"
#include "screenshot_registry.h"

#include "components/navigator.h"
#include "constants/system_log_names_manager.h"
#include "database/db_system_logs_manager.h"
#include "fake_logger.h"
#include "providers/app_context.h"
#include "providers/device_manager_notifier.h"
#include "routes/fake_images.h"
#include "routes/fake_system_log_state.h"
#include "screens/full_screen_image_gallery.h"
#include "screens/system_logs_screen.h"

#include <QAbstractButton>
#include <QFile>

#include <memory>

namespace {

using namespace std::chrono_literals;

// The same uuid is given to setStationSettings in connectTo and to setDBName in forgetStoredLog.
const QString stationUuid = QStringLiteral("8a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d");
const QString pictureName = QStringLiteral("onboard_1700000520000.jpg");

// A logger with a week's worth of log: logins, setting changes, the panel cover and its pictures.
FakeLogger &logger()
{
    // The loop adds 24 entries one hour (3'600'000 ms) apart. The user cycles by i % 3 and the
    // address runs from .10 to .13 by i % 4. The kind comes from i % 6: 0 and 3 add type 2, 1 adds
    // type 3 with a setting, 2 adds type 4 with a panel cover state, and 4 and 5 add type 5 with a
    // picture.
    static std::unique_ptr<FakeLogger> instance = [] {
        auto created = std::make_unique<FakeLogger>();
        created->addUser(QStringLiteral("admin"), QStringLiteral("admin"), 1);
        created->start();
        FakeSystemLogState &logs = created->state().area<FakeSystemLogState>();
        const qint64 start = 1'700'000'200'000;
        const QStringList users { QStringLiteral("admin"), QStringLiteral("operator"), QStringLiteral("Ravnet") };
        for (int i = 0; i < 24; ++i) {
            const qint64 time = start + i * 3'600'000;
            const QString &user = users.at(i % users.size());
            const QString address = QStringLiteral("192.168.1.%1").arg(10 + i % 4);
            switch (i % 6) {
            case 0:
            case 3:
                logs.add(time, user, address, 2);
                break;
            case 1:
                logs.add(time, user, address, 3, QStringLiteral(R"({"setting":"alarm-settings"})"));
                break;
            case 2:
                logs.add(time, QStringLiteral("system"), QStringLiteral("127.0.0.1"), 4,
                    QStringLiteral(R"({"panel_cover_status":%1})")
                        .arg(i % 4 == 2 ? QStringLiteral("true") : QStringLiteral("false")));
                break;
            // Each picture entry gets a matching stored image under the same name. For example, i
            // = 4 gives time 1'700'000'200'000 + 4 × 3'600'000 = 1'700'014'600'000 and the name
            // onboard_1700014600000.jpg. This covers eight entries: i = 4, 5, 10, 11, 16, 17, 22
            // and 23.
            default: {
                const QString name = QStringLiteral("onboard_%1.jpg").arg(time);
                logs.add(time, QStringLiteral("system"), QStringLiteral("127.0.0.1"), 5,
                    QStringLiteral(R"({"file_name":"%1"})").arg(name));
                logs.capturedImages.insert(name, FakeImages::capturedPhoto());
                break;
            }
            }
        }
        // pictureName is 320'000 ms after start, which is not a whole number of hours, so it
        // matches no loop entry: it becomes a ninth stored image with no log line.
        logs.capturedImages.insert(pictureName, FakeImages::capturedPhoto());
        return created;
    }();
    return *instance;
}

void connectTo(AppContext &context)
{
    // The home screen fills the name tables before any station screen is reached.
    SystemLogNamesManager::loadActionType();
    // Authenticates the device against the shared logger with the admin token, then sets the
    // station whose uuid names the log database.
    auto &device = context.deviceManagerNotifier();
    device.makeAuthentication(
        logger().address(), logger().tokenFor(QStringLiteral("admin")), QStringLiteral("admin"), 1);
    device.setStationSettings(
        { QStringLiteral("KB-01"), QStringLiteral("1-2-3"), QStringLiteral("Köprübaşı"), stationUuid });
}

// Every picture starts from an empty log file, so that each shows the same download.
void forgetStoredLog()
{
    DBSystemLogsManager database;
    database.setDBName(stationUuid);
    // The database file is removed together with its -wal and -shm companions; a leftover
    // write-ahead file could bring old rows back. If a file does not exist, the removal simply
    // fails and is ignored.
    for (const QString &suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") }) {
        QFile::remove(database.dbPath() + suffix);
    }
}

void showDownloadedLog(AppContext &context)
{
    // The stored log is removed before connecting and before the screen exists, so the screen
    // starts with no rows.
    forgetStoredLog();
    connectTo(context);
    context.navigator()->replaceAll(new QWidget);
    auto *screen = new SystemLogsScreen;
    context.navigator()->push(screen);
    SceneWaits::settle();
    // If no button has this object name, nothing is clicked, isRunning() stays false, and only the
    // second wait, which needs rows, holds the scene.
    if (auto *button = screen->findChild<QAbstractButton *>(QStringLiteral("downloadLogButton"))) {
        button->click();
    }
    // Both waits are needed in this order: the download ends first, and the rows only appear after
    // the read that follows it.
    SceneWaits::waitUntil([screen] { return !screen->downloader().isRunning(); }, QStringLiteral("the log downloaded"));
    // The table is read again from the file, on its worker, once the download has stored it.
    SceneWaits::waitUntil([screen] { return !screen->isReading() && screen->tableModel().rowCount() > 0; },
        QStringLiteral("the downloaded log read"));
}

void showPicture(AppContext &context, const QString &name)
{
    connectTo(context);
    context.navigator()->replaceAll(new QWidget);
    auto *viewer = new FullScreenImageGallery(name);
    context.navigator()->push(viewer);
    bool prepared = false;
    // The flag lives on this stack frame, and the connection's context object is the viewer, so
    // the connection is dropped when the viewer is destroyed.
    QObject::connect(viewer, &FullScreenImageGallery::prepared, viewer, [&prepared] { prepared = true; });
    SceneWaits::waitUntil([&prepared] { return prepared; }, QStringLiteral("the picture"));
}

const ScreenshotRegistration scenes[] = {
    ScreenshotRegistration({ QStringLiteral("system_logs"), showDownloadedLog }),
    ScreenshotRegistration({ QStringLiteral("system_logs_narrow"), showDownloadedLog, narrowWindow(1000) }),
    ScreenshotRegistration({ QStringLiteral("system_logs_wide"), showDownloadedLog, wideWindow() }),
    ScreenshotRegistration(
        { QStringLiteral("captured_picture"), [](AppContext &context) { showPicture(context, pictureName); } }),
    ScreenshotRegistration({ QStringLiteral("captured_picture_narrow"),
        [](AppContext &context) { showPicture(context, pictureName); }, narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("captured_picture_wide"),
        [](AppContext &context) { showPicture(context, pictureName); }, wideWindow() }),
    ScreenshotRegistration({ QStringLiteral("captured_picture_missing"),
        [](AppContext &context) { showPicture(context, QStringLiteral("onboard_missing.jpg")); } }),
};

} // namespace
