// The scenes of the camera screen (its three tabs, with the fake logger's two cameras, and the
// RTSP tab after its camera failed), the stored images gallery and the player page of a downloaded
// photo. Offscreen there is no OpenGL: the player draws with the media library's software renderer.

#include "scene_waits.h"
#include "screenshot_registry.h"

#include "components/cameras/media_player.h"
#include "components/navigator.h"
#include "fake_logger.h"
#include "providers/app_context.h"
#include "providers/device_manager_notifier.h"
#include "routes/fake_images.h"
#include "routes/fake_settings_state.h"
#include "screens/camera_stream_screen.h"
#include "screens/image_gallery_screen.h"
#include "screens/show_video_widget.h"

#include <QFile>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTcpServer>
#include <QTemporaryDir>

#include <memory>

namespace {

FakeLogger &logger()
{
    static std::unique_ptr<FakeLogger> instance = [] {
        auto created = std::make_unique<FakeLogger>();
        created->addUser(QStringLiteral("admin"), QStringLiteral("admin"), 1);
        created->start();
        return created;
    }();
    return *instance;
}

// Points both cameras' RTSP streams at a port of 127.0.0.1: one that takes the connection and
// never answers keeps the player waiting for its first picture, a closed one fails it at once.
void setRtspPort(bool answering)
{
    static QTcpServer silentCamera;
    if (!silentCamera.isListening()) {
        silentCamera.listen(QHostAddress::LocalHost);
    }
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const QString port = QString::number(answering ? silentCamera.serverPort() : closed.serverPort());
    for (nlohmann::ordered_json &pair : logger().state().area<FakeSettingsState>().systemSettings["settings"]) {
        if (pair[0] == "2IP_CAMERA_LIST") {
            QString cameras = QString::fromStdString(pair[1].get<std::string>());
            // The fourth field of each camera is its RTSP port.
            static const QRegularExpression rtspPort(QStringLiteral("(^|\\|\\|)([^,]*,[^,]*,[^,]*,)[0-9]+,"));
            cameras.replace(rtspPort, QStringLiteral("\\1\\2") + port + QLatin1Char(','));
            pair[1] = cameras.toStdString();
        }
    }
}

CameraStreamScreen *showCameras(AppContext &context, CameraStreamScreen::Tab tab)
{
    context.deviceManagerNotifier().makeAuthentication(
        logger().address(), logger().tokenFor(QStringLiteral("admin")), QStringLiteral("admin"), 1);
    // A wired logger: no power-up countdown over the screen.
    DeviceStatus status;
    status.networkInterfaces = { { QStringLiteral("eth0"), QStringLiteral("192.168.1.10") } };
    context.deviceManagerNotifier().setDeviceStatus(status);
    context.navigator()->replaceAll(new QWidget);
    auto *screen = new CameraStreamScreen;
    context.navigator()->push(screen);
    SceneWaits::settle();
    SceneWaits::waitUntil([&context] { return context.navigator()->openDialogs().isEmpty(); },
        QStringLiteral("the camera screen's reads"));
    SceneWaits::waitUntil([screen] { return !screen->cameras().isEmpty(); }, QStringLiteral("the cameras read"));
    if (auto *tabs = SceneWaits::child<QTabBar>(*screen, QStringLiteral("cameraTabs"))) {
        tabs->setCurrentIndex(tab);
    }
    SceneWaits::settle();
    return screen;
}

void showRtsp(AppContext &context)
{
    setRtspPort(true);
    showCameras(context, CameraStreamScreen::RtspTab);
}

void showRtspError(AppContext &context)
{
    setRtspPort(false);
    CameraStreamScreen *screen = showCameras(context, CameraStreamScreen::RtspTab);
    SceneWaits::waitUntil(
        [screen] {
            const auto *body = screen->findChild<QStackedWidget *>(QStringLiteral("rtspBody"));
            return body && body->currentWidget()->objectName() == QStringLiteral("rtspErrorCard");
        },
        QStringLiteral("the stream's error"));
}

void showMjpeg(AppContext &context)
{
    showCameras(context, CameraStreamScreen::MjpegTab);
}

void showSnapshotTab(AppContext &context)
{
    showCameras(context, CameraStreamScreen::ScreenShotTab);
}

void showGallery(AppContext &context)
{
    context.deviceManagerNotifier().makeAuthentication(
        logger().address(), logger().tokenFor(QStringLiteral("admin")), QStringLiteral("admin"), 1);
    context.navigator()->replaceAll(new QWidget);
    auto *screen = new ImageGalleryScreen;
    context.navigator()->push(screen);
    SceneWaits::settle();
    SceneWaits::waitUntil(
        [&context, screen] { return !screen->isLoading() && context.navigator()->openDialogs().isEmpty(); },
        QStringLiteral("the gallery's image list read"));
}

void showPhoto(AppContext &context)
{
    // Written whole and closed before the player reads it.
    static const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("photo_1.jpg"));
    if (QFile file(path); file.open(QIODevice::WriteOnly)) {
        file.write(FakeImages::photo(1));
    }
    context.navigator()->replaceAll(new QWidget);
    auto *page = new ShowVideoWidget(path, QStringLiteral("photo_1.jpg"));
    context.navigator()->push(page);
    // Until the player has decoded the photo; its picture is ready for the view once the player's
    // events that follow it have come.
    MediaPlayer *player = page->player();
    SceneWaits::waitUntil([player] { return !player->videoSize().isEmpty(); }, QStringLiteral("the photo decoded"));
}

const ScreenshotRegistration scenes[] = {
    ScreenshotRegistration({ QStringLiteral("cameras_snapshot"), showSnapshotTab }),
    ScreenshotRegistration({ QStringLiteral("cameras_snapshot_narrow"), showSnapshotTab, narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("cameras_rtsp"), showRtsp }),
    ScreenshotRegistration({ QStringLiteral("cameras_rtsp_narrow"), showRtsp, narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("cameras_rtsp_wide"), showRtsp, wideWindow() }),
    ScreenshotRegistration({ QStringLiteral("cameras_rtsp_error"), showRtspError }),
    ScreenshotRegistration({ QStringLiteral("cameras_mjpeg"), showMjpeg }),
    ScreenshotRegistration({ QStringLiteral("cameras_mjpeg_narrow"), showMjpeg, narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("gallery"), showGallery }),
    ScreenshotRegistration({ QStringLiteral("gallery_narrow"), showGallery, narrowWindow(1100) }),
    ScreenshotRegistration({ QStringLiteral("gallery_wide"), showGallery, wideWindow() }),
    ScreenshotRegistration({ QStringLiteral("player_page_photo"), showPhoto }),
    ScreenshotRegistration({ QStringLiteral("player_page_photo_narrow"), showPhoto, narrowWindow() }),
};

} // namespace
