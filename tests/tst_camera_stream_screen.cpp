// The camera screen against the fake logger: powering the cameras with or without a countdown,
// the keep-alive and its end with the screen, the camera list, the MJPEG tab's pause, and the RTSP
// player against a real RTSP server on 127.0.0.1.

#include "support/dashboard_fixture.h"
#include "support/rtsp_test_server.h"

#include "common/timer_intervals.h"
#include "components/cameras/media_player.h"
#include "components/navigator.h"
#include "platform/counting_display_sleep_inhibitor.h"
#include "platform/platform_services.h"
#include "providers/device_manager_notifier.h"
#include "routes/fake_camera_state.h"
#include "routes/fake_settings_state.h"
#include "screens/camera_stream_screen.h"
#include "screens/device_info_screen.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

#include <mpv/client.h>

Q_DECLARE_METATYPE(FakeFault)

using namespace std::chrono_literals;

namespace {

const QString turnOnPath = QStringLiteral("/api/v1/turn-on-ip-camera");
const QString systemSettingsPath = QStringLiteral("/api/v1/system-settings");

// What the player shows as the media's name.
QString mediaTitle(MediaPlayer *player)
{
    char *title = mpv_get_property_string(player->handle(), "media-title");
    const QString text = QString::fromUtf8(title);
    mpv_free(title);
    return text;
}

} // namespace

class TestCameraStreamScreen : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DashboardFixture> m_fixture;
    CountingDisplaySleepInhibitor *m_inhibitor = nullptr;

    FakeLogger &logger() { return m_fixture->logger(); }
    AppFixture &app() { return m_fixture->app(); }
    int powerRequests() { return logger().state().area<FakeCameraState>().ipCameraPowerRequests; }

    void setInterfaces(const std::optional<QStringList> &names)
    {
        if (!names) {
            app().context().deviceManagerNotifier().setDeviceStatus(std::nullopt);
            return;
        }
        DeviceStatus status;
        for (const QString &name : *names) {
            status.networkInterfaces.append({ name, QStringLiteral("10.0.0.2") });
        }
        app().context().deviceManagerNotifier().setDeviceStatus(status);
    }

    void setCameraList(const QString &value)
    {
        nlohmann::ordered_json &settings = logger().state().area<FakeSettingsState>().systemSettings["settings"];
        for (nlohmann::ordered_json &pair : settings) {
            if (pair[0] == "2IP_CAMERA_LIST") {
                pair[1] = value.toStdString();
            }
        }
    }

    // Opens the screen for a logger with a wired network, so no countdown comes between.
    CameraStreamScreen *open(bool wired = true)
    {
        m_fixture->logIn(1);
        setInterfaces(wired ? std::optional<QStringList>(QStringList { QStringLiteral("eth0") }) : std::nullopt);
        auto *screen = app().openScreen(new CameraStreamScreen);
        app().waitForLoadingDialogs();
        if (!QTest::qWaitFor([this] { return logger().requests().size() >= 2; }, 5000)) {
            qWarning("the screen's first requests did not arrive");
        }
        AppFixture::settle();
        return screen;
    }

    static void showTab(CameraStreamScreen *screen, CameraStreamScreen::Tab tab)
    {
        screen->findChild<QTabBar *>(QStringLiteral("cameraTabs"))->setCurrentIndex(tab);
        AppFixture::settle();
    }

    static QString mjpegBodyShown(CameraStreamScreen *screen)
    {
        return screen->findChild<QStackedWidget *>(QStringLiteral("mjpegBody"))->currentWidget()->objectName();
    }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<DashboardFixture>();
        m_inhibitor = dynamic_cast<CountingDisplaySleepInhibitor *>(
            &PlatformServices::instance().displaySleepInhibitor());
        QVERIFY(m_inhibitor);
    }

    void cleanup()
    {
        m_fixture.reset();
        TimerIntervals::resetAll();
    }

    // A logger with a wired network keeps its cameras on from the start; one without waits a
    // minute's countdown first. Either way the keep-alive repeats the request at its interval and
    // stops with the screen.
    void turnOnThenKeepAlive_data()
    {
        QTest::addColumn<std::optional<QStringList>>("interfaces");
        QTest::addColumn<bool>("countdown");

        QTest::newRow("wired") << std::optional<QStringList>(QStringList { QStringLiteral("wlan0"), QStringLiteral("eth0") })
                               << false;
        QTest::newRow("wireless only") << std::optional<QStringList>(QStringList { QStringLiteral("wlan0") }) << true;
        QTest::newRow("another wired name") << std::optional<QStringList>(QStringList { QStringLiteral("eth1") }) << true;
        QTest::newRow("no status read") << std::optional<QStringList>() << true;
    }

    void turnOnThenKeepAlive()
    {
        QFETCH(std::optional<QStringList>, interfaces);
        QFETCH(bool, countdown);

        TimerIntervals::setInterval(TimerInterval::CountdownTick, 1ms);
        TimerIntervals::setInterval(TimerInterval::CameraKeepAlive, 300ms);
        m_fixture->logIn(1);
        setInterfaces(interfaces);
        QPointer<CameraStreamScreen> screen = app().openScreen(new CameraStreamScreen);
        QCOMPARE(app().dialogText(QStringLiteral("loadingDialog"), QStringLiteral("loadingText")),
            QStringLiteral("Sending request to open camera.."));
        app().waitForLoadingDialogs();
        QCOMPARE(powerRequests(), 1);
        if (countdown) {
            QTRY_VERIFY(app().dialog(QStringLiteral("infoPopup")));
            QCOMPARE(app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupTitle")),
                QStringLiteral("Successful"));
            QCOMPARE(app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupMessage")),
                QStringLiteral("The camera is turned on and you can continue."));
            QCOMPARE(app().dialog(QStringLiteral("timerPopup")), nullptr);
        } else {
            QCOMPARE(app().dialog(QStringLiteral("timerPopup")), nullptr);
        }
        QVERIFY(screen->isKeepAliveRunning());
        // The first keep-alive goes one interval after the start, not at once.
        QCOMPARE(powerRequests(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(powerRequests() >= 3, 5000);

        QVERIFY(app().navigator()->pop());
        AppFixture::settle();
        QVERIFY(!screen);
        const int afterClose = powerRequests();
        QTest::qWait(700);
        QCOMPARE(powerRequests(), afterClose);
    }

    void countdownCancelledKeepsNothingAlive()
    {
        TimerIntervals::setInterval(TimerInterval::CameraKeepAlive, 20ms);
        CameraStreamScreen *screen = open(false);
        QVERIFY(app().dialog(QStringLiteral("timerPopup")));
        QCOMPARE(app().dialogText(QStringLiteral("timerPopup"), QStringLiteral("popupTitle")),
            QStringLiteral("Camera Status"));
        app().pressDialogButton(QStringLiteral("timerPopup"), QStringLiteral("cancelButton"));
        QCOMPARE(app().dialog(QStringLiteral("timerPopup")), nullptr);
        QTest::qWait(200);
        QVERIFY(!screen->isKeepAliveRunning());
        QCOMPARE(powerRequests(), 1);
        QCOMPARE(app().dialog(QStringLiteral("infoPopup")), nullptr);
    }

    void turnOnFails_data()
    {
        QTest::addColumn<FakeFault>("fault");
        QTest::addColumn<QString>("message");

        QTest::newRow("refused with a message")
            << FakeFault::reply(FakeResponse::message(500, QStringLiteral("Kamera kartı yanıt vermiyor")))
            << QStringLiteral("Kamera kartı yanıt vermiyor");
        QTest::newRow("connection dropped") << FakeFault::reset() << QStringLiteral("Bağlantı hatası!");
    }

    void turnOnFails()
    {
        QFETCH(FakeFault, fault);
        QFETCH(QString, message);

        TimerIntervals::setInterval(TimerInterval::CameraKeepAlive, 20ms);
        logger().setFault(turnOnPath, fault);
        CameraStreamScreen *screen = open();
        QTRY_VERIFY(app().dialog(QStringLiteral("errorPopup")));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")),
            QStringLiteral("Request failed to send"));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")), message);
        QVERIFY(!screen->isKeepAliveRunning());
        // The screen stays usable: the cameras were read.
        QCOMPARE(screen->cameras().size(), 2);
    }

    void cameraList()
    {
        CameraStreamScreen *screen = open();
        QCOMPARE(app().dialog(QStringLiteral("errorPopup")), nullptr);
        auto *dropdown = screen->findChild<QComboBox *>(QStringLiteral("cameraDropdown"));
        QCOMPARE(dropdown->count(), 2);
        QCOMPARE(dropdown->itemText(0), QStringLiteral("Giriş Kapısı"));
        QCOMPARE(dropdown->itemText(1), QStringLiteral("Savak"));
        QCOMPARE(dropdown->currentIndex(), 0);
        QCOMPARE(screen->cameras().at(1).rtspPort, QStringLiteral("5542"));

        // The screen opens on the snapshot tab; the player is made only for the RTSP tab.
        QCOMPARE(screen->findChild<QTabBar *>(QStringLiteral("cameraTabs"))->currentIndex(), 0);
        QCOMPARE(screen->player(), nullptr);

        showTab(screen, CameraStreamScreen::MjpegTab);
        QCOMPARE(mjpegBodyShown(screen), QStringLiteral("mjpegStreamBox"));
        AppFixture::click(screen, QStringLiteral("mjpegPauseButton"));
        QCOMPARE(mjpegBodyShown(screen), QStringLiteral("mjpegStoppedCard"));
        AppFixture::click(screen, QStringLiteral("mjpegPauseButton"));
        QCOMPARE(mjpegBodyShown(screen), QStringLiteral("mjpegStreamBox"));
    }

    void cameraListEmptyOrUnreadable_data()
    {
        QTest::addColumn<std::optional<FakeFault>>("fault");
        QTest::addColumn<QString>("error");

        QTest::newRow("empty list") << std::optional<FakeFault>() << QString();
        QTest::newRow("settings refused")
            << std::optional(FakeFault::reply(FakeResponse::message(403, QStringLiteral("Yetkisiz"))))
            << QStringLiteral("Yetkisiz");
        QTest::newRow("settings not a document")
            << std::optional(FakeFault::reply(FakeResponse::raw(200, "application/json", "[1")))
            << QStringLiteral("Bağlantı hatası!");
    }

    void cameraListEmptyOrUnreadable()
    {
        QFETCH(std::optional<FakeFault>, fault);
        QFETCH(QString, error);

        setCameraList(QString());
        if (fault) {
            logger().setFault(systemSettingsPath, *fault);
        }
        CameraStreamScreen *screen = open();
        if (error.isEmpty()) {
            QCOMPARE(app().dialog(QStringLiteral("errorPopup")), nullptr);
        } else {
            QTRY_VERIFY(app().dialog(QStringLiteral("errorPopup")));
            QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")),
                QStringLiteral("Request failed to send"));
            QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")), error);
        }
        QCOMPARE(screen->findChild<QComboBox *>(QStringLiteral("cameraDropdown"))->count(), 0);
        showTab(screen, CameraStreamScreen::MjpegTab);
        QCOMPARE(mjpegBodyShown(screen), QStringLiteral("mjpegStoppedCard"));
        showTab(screen, CameraStreamScreen::RtspTab);
        QVERIFY(screen->player());
        QVERIFY(!screen->player()->hasMedia());
        QCOMPARE(m_inhibitor->liveHolds(), 0);
    }

    // The player against a real RTSP server: it reports each camera's video size, plays only while
    // its tab is current, follows the camera choice and keeps the display awake while it plays.
    void rtspStreamFollowsTabAndCamera()
    {
        RtspTestServer server;
        const QString failure = server.start({ { QStringLiteral("/cam/first"), QSize(320, 240) },
                                                 { QStringLiteral("/cam/second"), QSize(176, 144) } },
            QStringLiteral("admin"), QStringLiteral("kamera-123"));
        if (server.isMissingTools()) {
            QSKIP(qPrintable(failure));
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const QString port = QString::number(server.port());
        setCameraList(QStringLiteral("Giriş Kapısı,10.0.0.5,8081,") + port
            + QStringLiteral(",/m,/cam/first,admin,kamera-123,/s||Savak,10.0.0.6,8082,") + port
            + QStringLiteral(",/m,/cam/second,admin,kamera-123,/s"));

        CameraStreamScreen *screen = open();
        showTab(screen, CameraStreamScreen::RtspTab);
        MediaPlayer *player = screen->player();
        QVERIFY(player);
        QTRY_COMPARE_WITH_TIMEOUT(player->videoSize(), QSize(320, 240), 20000);
        QCOMPARE(mediaTitle(player), QStringLiteral("Giriş Kapısı"));
        QTRY_COMPARE(m_inhibitor->liveHolds(), 1);

        // The camera choice switches the stream that plays.
        auto *dropdown = screen->findChild<QComboBox *>(QStringLiteral("cameraDropdown"));
        dropdown->setFocus();
        QTest::keyClick(dropdown, Qt::Key_Down);
        QCOMPARE(screen->selectedCameraIndex(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(player->videoSize(), QSize(176, 144), 20000);
        QCOMPARE(mediaTitle(player), QStringLiteral("Savak"));

        // Leaving the tab stops the player and lets the display sleep.
        showTab(screen, CameraStreamScreen::MjpegTab);
        QVERIFY(!player->hasMedia());
        QTRY_COMPARE(m_inhibitor->liveHolds(), 0);
        QTRY_COMPARE(player->videoSize(), QSize(0, 0));

        // A camera chosen on another tab starts nothing; back on the tab its stream plays.
        QTest::keyClick(dropdown, Qt::Key_Up);
        QCOMPARE(screen->selectedCameraIndex(), 0);
        QTest::qWait(300);
        QVERIFY(!player->hasMedia());
        showTab(screen, CameraStreamScreen::RtspTab);
        QTRY_COMPARE_WITH_TIMEOUT(player->videoSize(), QSize(320, 240), 20000);

        // Closing the screen releases the player.
        QPointer<MediaPlayer> released(player);
        QVERIFY(app().navigator()->pop());
        AppFixture::settle();
        QVERIFY(!released);
        QCOMPARE(m_inhibitor->liveHolds(), 0);
    }
};

QTEST_MAIN(TestCameraStreamScreen)
#include "tst_camera_stream_screen.moc"
