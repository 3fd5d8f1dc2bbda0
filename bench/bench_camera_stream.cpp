// Leaving the camera screen while its RTSP camera has stalled in the middle of its stream: the
// interface thread's longest stand-still from the press of "back" until the screen and its player
// are gone, as the user waits for the window. The camera is GStreamer's RTSP server on 127.0.0.1,
// frozen in place (its connections open) a few seconds into the stream; the logger serves from a
// thread of its own. Offscreen the player has no video output to release, so the figure is the
// player's own ending.
//
// trickledSnapshot: a snapshot whose camera sends its 3 KB picture a byte a second, with the
// application's own limits. The figure is when it ends with its message ("ended_s"; goal: within
// its time limit, 60 s for the body once the head has come).

#include "bench_logger.h"
#include "common/app_paths.h"
#include "event_wait.h"
#include "components/cameras/camera_snapshot.h"
#include "components/cameras/media_player.h"
#include "components/navigator.h"
#include "offscreen_benchmark_main.h"
#include "providers/app_context.h"
#include "providers/device_manager_notifier.h"
#include "routes/fake_ip_camera_state.h"
#include "routes/fake_settings_state.h"
#include "screens/camera_stream_screen.h"
#include "support/rtsp_test_server.h"
#include "threaded_fake_logger.h"
#include "tick_watch.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QTabBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace std::chrono_literals;

void leaveStalledRtsp(benchmark::State &state)
{
    MediaPlayer::setOutputs(QStringLiteral("null"), QStringLiteral("null"));
    RtspTestServer camera;
    const QString failure = camera.start({ { QStringLiteral("/cam/first"), QSize(640, 360), 120 } },
        QStringLiteral("admin"), QStringLiteral("kamera-123"));
    if (!failure.isEmpty()) {
        state.SkipWithError(failure.toStdString().c_str());
        return;
    }
    BenchLogger logger;
    const std::string cameras = "Giriş Kapısı,10.0.0.5,8081," + std::to_string(camera.port())
        + ",/m,/cam/first,admin,kamera-123,/s";
    logger.setPreparation([cameras](FakeLogger &fake) {
        for (nlohmann::ordered_json &pair : fake.state().area<FakeSettingsState>().systemSettings["settings"]) {
            if (pair[0] == "2IP_CAMERA_LIST") {
                pair[1] = cameras;
            }
        }
    });
    logger.startAndWait();

    QTemporaryDir folder;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.filePath(QStringLiteral("settings")));
    AppPaths::setDocumentsRoot(folder.filePath(QStringLiteral("Documents")));
    AppContext context(QStringList { QStringLiteral("en") });
    context.deviceManagerNotifier().makeAuthentication(logger.address(), logger.token(), QStringLiteral("admin"), 1);
    // A wired logger: no power-up countdown.
    DeviceStatus status;
    status.networkInterfaces = { { QStringLiteral("eth0"), QStringLiteral("10.0.0.2") } };
    context.deviceManagerNotifier().setDeviceStatus(status);
    context.navigator()->resize(1280, 800);
    context.navigator()->show();
    context.navigator()->replaceAll(new QWidget);

    std::vector<double> longest;
    for (auto _ : state) {
        auto *screen = new CameraStreamScreen;
        context.navigator()->push(screen);
        if (!runEventsUntil([screen] { return !screen->cameras().isEmpty(); }, 10s)) {
            state.SkipWithError("the camera list was not read");
            break;
        }
        screen->findChild<QTabBar *>(QStringLiteral("cameraTabs"))->setCurrentIndex(CameraStreamScreen::RtspTab);
        if (!runEventsUntil([screen] { return screen->player() && screen->player()->position() > 1.0; }, 30s)) {
            state.SkipWithError("the stream did not play");
            break;
        }
        // Past the pictures the player had buffered: it now waits on the stalled connection.
        camera.setStalled(true);
        runEventsFor(6s);

        TickWatch watch;
        watch.start();
        context.navigator()->pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        runEventsFor(500ms);
        watch.stop();
        longest.push_back(watch.longest());
        camera.setStalled(false);
        state.SetIterationTime(watch.longest() / 1000);
    }
    if (!longest.empty()) {
        std::sort(longest.begin(), longest.end());
        state.counters["longest_stall_ms_min"] = longest.front();
        state.counters["longest_stall_ms_max"] = longest.back();
    }
    AppPaths::setDocumentsRoot(QString());
}
BENCHMARK(leaveStalledRtsp)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void trickledSnapshot(benchmark::State &state)
{
    QList<QByteArray> bytes;
    for (int index = 0; index < 3 * 1024; ++index) {
        bytes.append(QByteArray(1, char(index)));
    }
    QString username;
    QString password;
    ThreadedFakeLogger camera([&](FakeLogger &fake) {
        FakeIpCameraState &cameraState = fake.state().area<FakeIpCameraState>();
        cameraState.authorizedAnswer = FakeResponse::stream(200, "image/jpeg", bytes, 1s);
        username = cameraState.username;
        password = cameraState.password;
    });
    if (!camera.startAndWait()) {
        state.SkipWithError("the fake camera did not start");
        return;
    }
    QTemporaryDir folder;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const CameraSnapshot::Outcome outcome
            = QCoro::waitFor(CameraSnapshot::take(QUrl(camera.baseUrl() + QStringLiteral("/cgi-bin/snapshot.cgi")),
                username, password, folder.path(), QStringLiteral("Gate"), { [](qint64) {}, [](qint64) {} }));
        state.counters["ended_s"] = double(clock.elapsed()) / 1000.0;
        state.SetLabel(outcome.error.toStdString());
    }
}
BENCHMARK(trickledSnapshot)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("STELVANE_SOURCE_DIR")) {
        qputenv("STELVANE_SOURCE_DIR", STELVANE_CHECKOUT);
    }
    return runOffscreenBenchmarks(argc, argv);
}
