// The camera screen against the fake logger: powering the cameras with or without a countdown,
// the keep-alive and its end with the screen, the camera list, snapshots and the MJPEG tab against
// a digest-protected fake camera, and the RTSP player against a real RTSP server on 127.0.0.1 and
// against cameras that fail (nothing listening, garbage, silence, a refused login, a stall).

#include "support/checked_child.h"
#include "support/dashboard_fixture.h"
#include "support/rtsp_test_server.h"

#include "common/timer_intervals.h"
#include "components/cameras/camera_snapshot.h"
#include "components/cameras/media_player.h"
#include "components/cameras/mjpeg.h"
#include "components/cameras/video_player.h"
#include "components/navigator.h"
#include "platform/counting_display_sleep_inhibitor.h"
#include "platform/platform_services.h"
#include "platform/recording_file_opener.h"
#include "providers/device_manager_notifier.h"
#include "routes/fake_camera_state.h"
#include "routes/fake_images.h"
#include "routes/fake_ip_camera_state.h"
#include "routes/fake_settings_state.h"
#include "screens/camera_stream_screen.h"
#include "screens/device_info_screen.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <mpv/client.h>

Q_DECLARE_METATYPE(FakeFault)
Q_DECLARE_METATYPE(std::chrono::milliseconds)

using namespace std::chrono_literals;

namespace {

const QString turnOnPath = QStringLiteral("/api/v1/turn-on-ip-camera");
const QString systemSettingsPath = QStringLiteral("/api/v1/system-settings");
const QString snapshotPath = QStringLiteral("/cgi-bin/snapshot.cgi");
const QString streamPath = QStringLiteral("/cgi-bin/mjpg/video.cgi");

// A JPEG picture of some tens of kilobytes, as a camera sends.
QByteArray largePicture()
{
    QImage image(480, 360, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgb((x * 7 + y * 13) % 256, (x * y) % 256, (x ^ y) % 256));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    return bytes;
}

// What the player shows as the media's name.
QString mediaTitle(MediaPlayer *player)
{
    char *title = mpv_get_property_string(player->handle(), "media-title");
    const QString text = QString::fromUtf8(title);
    mpv_free(title);
    return text;
}

// A camera port that takes the connection and then answers the player's first request with
// bytes that are no RTSP, or never answers it.
class BrokenRtspCamera : public QTcpServer
{
public:
    explicit BrokenRtspCamera(bool answersGarbage)
    {
        connect(this, &QTcpServer::newConnection, this, [this, answersGarbage] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [socket, answersGarbage] {
                    socket->readAll();
                    if (answersGarbage) {
                        socket->write(QByteArray("\x16\x03\x01 no camera here\r\n\xFF\xFE\r\n\r\n", 26));
                    }
                });
            }
        });
        listen(QHostAddress::LocalHost);
    }
};

// A camera's picture whose bytes come one at a time.
FakeResponse trickledPicture()
{
    const QByteArray picture = FakeImages::photo(1);
    QList<QByteArray> bytes;
    for (const char byte : picture) {
        bytes.append(QByteArray(1, byte));
    }
    return FakeResponse::stream(200, "image/jpeg", bytes, std::chrono::milliseconds(20));
}

// A port on which nothing listens.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

} // namespace

class TestCameraStreamScreen : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DashboardFixture> m_fixture;
    CountingDisplaySleepInhibitor *m_inhibitor = nullptr;
    // The station's IP camera, reached on a port of its own.
    std::unique_ptr<FakeLogger> m_camera;

    FakeIpCameraState &ipCamera() { return m_camera->state().area<FakeIpCameraState>(); }

    // One camera entry whose snapshots and MJPEG stream are the fake camera's.
    void useFakeCamera(const QString &password = QStringLiteral("camera-secret"))
    {
        m_camera = std::make_unique<FakeLogger>();
        QVERIFY(m_camera->start());
        ipCamera().frameInterval = 20ms;
        const QString port = QString::number(m_camera->port());
        setCameraList(QStringLiteral("Giriş Kapısı,10.0.0.5,") + port + QStringLiteral(",5541,") + streamPath
            + QStringLiteral(",/r,admin,") + password + QLatin1Char(',') + snapshotPath);
    }

    QString imagesFolder() { return QDir(app().environment().documentsPath()).filePath(QStringLiteral("stelvane/Image")); }

    QStringList snapshotFiles() { return QDir(imagesFolder()).entryList(QDir::Files, QDir::Name); }

    int cameraRequests(const QString &path)
    {
        int count = 0;
        for (const FakeRequest &request : m_camera->requests()) {
            count += request.rawPath == path.toUtf8() ? 1 : 0;
        }
        return count;
    }

    static QString labelOf(QWidget *screen, const char *name)
    {
        auto *label = screen->findChild<QLabel *>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<none>");
    }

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
        // The request's arrival is not its answer's: a busy machine may still be reading the list.
        if (!QTest::qWaitFor([screen] { return screen->hasAskedForCameras(); }, 10'000)) {
            qWarning("the screen did not read its camera list");
        }
        AppFixture::settle();
        return screen;
    }

    static void showTab(CameraStreamScreen *screen, CameraStreamScreen::Tab tab)
    {
        CHECKED_CHILD(screen, QTabBar, "cameraTabs")->setCurrentIndex(tab);
        AppFixture::settle();
    }

    // The objectName of the page the stack of that name shows; a missing stack fails the test.
    static QString pageShown(CameraStreamScreen *screen, const char *stack)
    {
        const auto *pages = CheckedChild::find<QStackedWidget>(screen, stack);
        const QWidget *page = pages ? pages->currentWidget() : nullptr;
        return page ? page->objectName() : QStringLiteral("<no page>");
    }

    static QString rtspBodyShown(CameraStreamScreen *screen) { return pageShown(screen, "rtspBody"); }
    static QString mjpegBodyShown(CameraStreamScreen *screen) { return pageShown(screen, "mjpegBody"); }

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
        m_camera.reset();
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
        auto *dropdown = CHECKED_CHILD(screen, QComboBox, "cameraDropdown");
        QCOMPARE(dropdown->count(), 2);
        QCOMPARE(dropdown->itemText(0), QStringLiteral("Giriş Kapısı"));
        QCOMPARE(dropdown->itemText(1), QStringLiteral("Savak"));
        QCOMPARE(dropdown->currentIndex(), 0);
        QCOMPARE(screen->cameras().at(1).rtspPort, QStringLiteral("5542"));

        // The screen opens on the snapshot tab; the player is made only for the RTSP tab.
        QCOMPARE(CHECKED_CHILD(screen, QTabBar, "cameraTabs")->currentIndex(), 0);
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
        QCOMPARE(CHECKED_CHILD(screen, QComboBox, "cameraDropdown")->count(), 0);
        showTab(screen, CameraStreamScreen::MjpegTab);
        QCOMPARE(mjpegBodyShown(screen), QStringLiteral("mjpegStoppedCard"));
        showTab(screen, CameraStreamScreen::RtspTab);
        QVERIFY(screen->player());
        QVERIFY(!screen->player()->hasMedia());
        QCOMPARE(m_inhibitor->liveHolds(), 0);
    }

    // A snapshot shows its progress, is written as it came, shown, and offered to be opened.
    void snapshotTaken_data()
    {
        QTest::addColumn<bool>("announced");
        QTest::addColumn<bool>("opened");
        QTest::newRow("announced length, opened") << true << true;
        QTest::newRow("no length, declined") << false << false;
    }

    void snapshotTaken()
    {
        QFETCH(bool, announced);
        QFETCH(bool, opened);

        useFakeCamera();
        const QByteArray picture = largePicture();
        QVERIFY(picture.size() > 20 * 1024);
        // The picture in slow pieces, so the progress can be seen.
        QList<QByteArray> pieces;
        for (qsizetype start = 0; start < picture.size(); start += 4096) {
            pieces.append(picture.mid(start, 4096));
        }
        m_camera->router().add(
            "GET", QStringLiteral("/slow-snapshot"),
            [this, pieces, announced, picture](FakeContext &context) {
                if (std::optional<FakeResponse> refusal = ipCamera().refusal(context.request)) {
                    return *refusal;
                }
                FakeResponse response = FakeResponse::stream(200, "image/jpeg", pieces, 60ms, false);
                if (announced) {
                    response.headers.append({ QByteArrayLiteral("Content-Length"), QByteArray::number(picture.size()) });
                }
                return response;
            },
            FakeAccess::Open);
        setCameraList(QStringLiteral("Giriş Kapısı,10.0.0.5,") + QString::number(m_camera->port())
            + QStringLiteral(",5541,/m,/r,admin,camera-secret,/slow-snapshot"));
        auto *opener = new RecordingFileOpener;
        PlatformServices::instance().setFileOpener(std::unique_ptr<FileOpener>(opener));

        CameraStreamScreen *screen = open();
        QCOMPARE(labelOf(screen, "snapshotTitle"), QStringLiteral("Take a Snapshot"));
        QCOMPARE(labelOf(screen, "snapshotProgress"), QStringLiteral("0/0 KB"));
        AppFixture::click(screen, QStringLiteral("takeSnapshotButton"));
        QCOMPARE(app().dialogText(QStringLiteral("loadingDialog"), QStringLiteral("loadingText")),
            QStringLiteral("Taking a Photo.."));
        QVERIFY(screen->isTakingSnapshot());
        QVERIFY(!CHECKED_CHILD(screen, QAbstractButton, "takeSnapshotButton")->isEnabled());
        // The body has started: the loading dialog is gone and the button counts the kilobytes.
        QTRY_VERIFY(labelOf(screen, "snapshotProgress") != QStringLiteral("0/0 KB"));
        QCOMPARE(app().dialog(QStringLiteral("loadingDialog")), nullptr);
        QCOMPARE(labelOf(screen, "snapshotTitle"), QStringLiteral("Taking a Photo.."));
        const QString total = QString::number(announced ? picture.size() / 1024 : 0);
        QVERIFY2(labelOf(screen, "snapshotProgress").endsWith(QLatin1Char('/') + total + QStringLiteral(" KB")),
            qPrintable(labelOf(screen, "snapshotProgress")));

        QTRY_VERIFY_WITH_TIMEOUT(app().dialog(QStringLiteral("questionPopup")), 10000);
        QCOMPARE(app().dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupTitle")), QStringLiteral("Record"));
        QCOMPARE(labelOf(screen, "snapshotProgress"),
            QString::number(picture.size() / 1024) + QLatin1Char('/') + total + QStringLiteral(" KB"));
        QVERIFY(!screen->isTakingSnapshot());
        const QStringList files = snapshotFiles();
        QCOMPARE(files.size(), 1);
        QVERIFY2(files.constFirst().startsWith(QStringLiteral("Giriş_Kapısı_image_")), qPrintable(files.constFirst()));
        QVERIFY(files.constFirst().endsWith(QStringLiteral(".png")));
        QFile written(QDir(imagesFolder()).filePath(files.constFirst()));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), picture);
        QCOMPARE(screen->lastSnapshotFile(), written.fileName());

        app().pressDialogButton(QStringLiteral("questionPopup"), opened ? QStringLiteral("confirmButton") : QStringLiteral("cancelButton"));
        QCOMPARE(opener->openedPaths(), opened ? QStringList { written.fileName() } : QStringList());
        QCOMPARE(labelOf(screen, "snapshotProgress"), QStringLiteral("0/") + total + QStringLiteral(" KB"));
        QVERIFY(CHECKED_CHILD(screen, QAbstractButton, "takeSnapshotButton")->isEnabled());
        QVERIFY(QFileInfo::exists(written.fileName()));
        QCOMPARE(screen->lastSnapshotFile(), written.fileName());
    }

    // Nothing is written from a failed or refused snapshot; the error says why.
    void snapshotRefused_data()
    {
        QTest::addColumn<std::optional<FakeFault>>("fault");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");

        QTest::newRow("error page") << std::optional(FakeFault::reply(FakeResponse::raw(404, "text/html", "<h1>Not Found</h1>")))
                                    << QStringLiteral("camera-secret") << QStringLiteral("The camera answered with status 404");
        QTest::newRow("not a picture") << std::optional(FakeFault::reply(FakeResponse::raw(200, "image/jpeg", "no picture here")))
                                       << QStringLiteral("camera-secret") << QStringLiteral("The camera's answer is not a picture");
        QTest::newRow("wrong password") << std::optional<FakeFault>() << QStringLiteral("wrong")
                                        << QStringLiteral("The camera answered with status 401");
        QTest::newRow("no answer") << std::optional(FakeFault::noAnswer()) << QStringLiteral("camera-secret")
                                   << QStringLiteral("Timeout\nCamera may not be connected!");
        // No pause in it is long, but the whole body takes far longer than it may.
        QTest::newRow("a picture a byte at a time")
            << std::optional(FakeFault::reply(trickledPicture())) << QStringLiteral("camera-secret")
            << QStringLiteral("The camera did not send the picture in time");
        // The cause comes after the usual text.
        FakeResponse coded = FakeResponse::raw(200, "image/jpeg", "not read");
        coded.headers.append({ QByteArray("Content-Encoding"), QByteArray("br") });
        QTest::newRow("a picture in a coding not read here")
            << std::optional(FakeFault::reply(coded)) << QStringLiteral("camera-secret")
            << QStringLiteral(
                   "Bağlantı hatası! The device sent its reply in a coding this application does not read (br).");

        // A head or framing that never ends is refused at its bound as it arrives, long before the
        // wait for the head runs out, and the camera is not read further.
        const QString headTooLarge = QStringLiteral("The device's reply header is too large (over 64 KB)");
        const std::tuple<const char *, FakeResponse, QString> endless[] = {
            { "endless header lines", FakeResponse::endlessHeaderLines(200), headTooLarge },
            { "endless chunk-size line", FakeResponse::endlessChunkSizeLine(200),
                QStringLiteral("A chunk-size line in the device's reply is too long (over 8 KB)") },
            { "endless status line", FakeResponse::endlessStatusLine(200), headTooLarge },
        };
        for (auto [name, response, text] : endless) {
            response.sentChunkBytes = std::make_shared<std::atomic<qint64>>(0);
            QTest::newRow(name) << std::optional(FakeFault::reply(response)) << QStringLiteral("camera-secret")
                                << text;
        }
    }

    void snapshotRefused()
    {
        QFETCH(std::optional<FakeFault>, fault);
        QFETCH(QString, password);
        QFETCH(QString, message);

        TimerIntervals::setInterval(TimerInterval::SnapshotReplyHead, 300ms);
        TimerIntervals::setInterval(TimerInterval::SnapshotBody, 600ms);
        useFakeCamera(password);
        if (fault) {
            m_camera->setFault(snapshotPath, *fault);
        }
        CameraStreamScreen *screen = open();
        AppFixture::click(screen, QStringLiteral("takeSnapshotButton"));
        QTRY_VERIFY(app().dialog(QStringLiteral("errorPopup")));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")),
            QStringLiteral("Unable to take a photo"));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")), message);
        QCOMPARE(app().dialog(QStringLiteral("loadingDialog")), nullptr);
        QVERIFY(!screen->isTakingSnapshot());
        QVERIFY(CHECKED_CHILD(screen, QAbstractButton, "takeSnapshotButton")->isEnabled());
        QVERIFY(snapshotFiles().isEmpty());
        if (fault && fault->response.sentChunkBytes) {
            // What the camera could send before the connection was dropped: the bound and the
            // buffers on the way.
            QTest::qWait(100);
            const qint64 sent = fault->response.sentChunkBytes->load();
            QVERIFY2(sent < 8 * 1024 * 1024, qPrintable(QStringLiteral("%1 bytes sent").arg(sent)));
            QTest::qWait(100);
            QCOMPARE(fault->response.sentChunkBytes->load(), sent);
        }
    }

    void snapshotEndsWithItsScreen_data()
    {
        QTest::addColumn<FakeFault>("fault");
        QTest::newRow("waiting for the head") << FakeFault::noAnswer();
        QTest::newRow("while the body trickles") << FakeFault::reply(trickledPicture());
    }

    // Closing the screen ends its snapshot at once, whatever its own limits, and tells nothing.
    void snapshotEndsWithItsScreen()
    {
        QFETCH(FakeFault, fault);
        useFakeCamera();
        m_camera->setFault(snapshotPath, fault);
        CameraStreamScreen *screen = open();
        AppFixture::click(screen, QStringLiteral("takeSnapshotButton"));
        QTRY_COMPARE(m_camera->requests().size(), 1);
        QCOMPARE(m_camera->openConnections(), 1);
        QVERIFY(app().navigator()->pop());
        AppFixture::settle();
        QTRY_COMPARE(m_camera->openConnections(), 0);
        QCOMPARE(app().dialog(QStringLiteral("errorPopup")), nullptr);
        QVERIFY(snapshotFiles().isEmpty());
    }

    void snapshotWithoutCamera()
    {
        setCameraList(QString());
        CameraStreamScreen *screen = open();
        AppFixture::click(screen, QStringLiteral("takeSnapshotButton"));
        QVERIFY(app().dialog(QStringLiteral("errorPopup")));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")),
            QStringLiteral("Unable to take a photo"));
        QVERIFY(!screen->isTakingSnapshot());
    }

    // A second snapshot in the same second never replaces the first.
    void snapshotNamesNeverRepeat()
    {
        QTemporaryDir folder;
        const QDateTime time(QDate(2024, 3, 5), QTime(14, 7, 9));
        const QString first = CameraSnapshot::newFileName(folder.path(), QStringLiteral("Gate"), time);
        QCOMPARE(first, QStringLiteral("Gate_image_2024_03_05_14_07_09.png"));
        QFile(QDir(folder.path()).filePath(first)).open(QIODevice::WriteOnly);
        QCOMPARE(CameraSnapshot::newFileName(folder.path(), QStringLiteral("Gate"), time),
            QStringLiteral("Gate_image_2024_03_05_14_07_09_2.png"));
        QCOMPARE(CameraSnapshot::newFileName(folder.path(), QStringLiteral("../x"), time),
            QStringLiteral(".._x_image_2024_03_05_14_07_09.png"));
    }

    // The MJPEG tab streams the selected camera; pausing ends the connection and playing again
    // opens a new one.
    void mjpegPauseAndReconnect()
    {
        useFakeCamera();
        CameraStreamScreen *screen = open();
        QCOMPARE(screen->mjpegView(), nullptr);
        showTab(screen, CameraStreamScreen::MjpegTab);
        QVERIFY(screen->mjpegView());
        QTRY_VERIFY(screen->mjpegView()->shownFrames() >= 2);
        QCOMPARE(m_camera->openConnections(), 1);
        // The pictures fill a box as wide as the tab and 9/16 of that high, whatever their own size.
        const Mjpeg *view = screen->mjpegView();
        QTRY_COMPARE(view->height(), view->width() * 9 / 16);

        AppFixture::click(screen, QStringLiteral("mjpegPauseButton"));
        QCOMPARE(screen->mjpegView(), nullptr);
        QCOMPARE(mjpegBodyShown(screen), QStringLiteral("mjpegStoppedCard"));
        QTRY_COMPARE(m_camera->openConnections(), 0);
        const int requests = cameraRequests(streamPath);

        AppFixture::click(screen, QStringLiteral("mjpegPauseButton"));
        QVERIFY(screen->mjpegView());
        QTRY_VERIFY(screen->mjpegView()->shownFrames() >= 1);
        QVERIFY(cameraRequests(streamPath) > requests);

        // Leaving the tab ends the stream too.
        showTab(screen, CameraStreamScreen::ScreenShotTab);
        QCOMPARE(screen->mjpegView(), nullptr);
        QTRY_COMPARE(m_camera->openConnections(), 0);
    }

    // Leaving the screen ends the MJPEG stream without opening another connection to the camera; a
    // screen pushed over it connects once more for the one picture a covered view keeps.
    void leavingEndsTheMjpegStream_data()
    {
        QTest::addColumn<bool>("leaving");
        QTest::newRow("screen left") << true;
        QTest::newRow("screen covered") << false;
    }

    void leavingEndsTheMjpegStream()
    {
        QFETCH(bool, leaving);
        useFakeCamera();
        CameraStreamScreen *screen = open();
        showTab(screen, CameraStreamScreen::MjpegTab);
        QTRY_VERIFY(screen->mjpegView()->shownFrames() >= 1);
        const int connections = m_camera->acceptedConnections();

        if (leaving) {
            QVERIFY(app().navigator()->pop());
        } else {
            app().navigator()->push(new QWidget);
        }
        AppFixture::settle();
        QTRY_COMPARE(m_camera->openConnections(), 0);
        QTest::qWait(300);
        QCOMPARE(m_camera->acceptedConnections() > connections, !leaving);
    }

    void mjpegError()
    {
        useFakeCamera(QStringLiteral("wrong"));
        CameraStreamScreen *screen = open();
        showTab(screen, CameraStreamScreen::MjpegTab);
        QTRY_COMPARE(screen->mjpegView()->errorText(), QStringLiteral("Stream returned 401 status"));
        QCOMPARE(labelOf(screen, "mjpegErrorText"), QStringLiteral("Error Occurred\nTry to restart"));
        QVERIFY(CHECKED_CHILD(screen, QLabel, "mjpegErrorText")->isVisible());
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
        auto *dropdown = CHECKED_CHILD(screen, QComboBox, "cameraDropdown");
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

    void rtspFailureTold_data()
    {
        QTest::addColumn<QString>("camera");
        QTest::addColumn<std::chrono::milliseconds>("pictureWait");

        QTest::newRow("nothing listens") << QStringLiteral("refused") << std::chrono::milliseconds(2s);
        QTest::newRow("garbage for an answer") << QStringLiteral("garbage") << std::chrono::milliseconds(2s);
        QTest::newRow("no answer") << QStringLiteral("silent") << std::chrono::milliseconds(2s);
        QTest::newRow("login refused") << QStringLiteral("wrong password") << std::chrono::milliseconds(2s);
        // Time enough for the first picture, which the player buffers a few seconds for.
        QTest::newRow("stall in the middle of the stream") << QStringLiteral("stall") << std::chrono::milliseconds(8s);
    }

    // A camera that fails or sends nothing more shows the error card in place of the player, as
    // the MJPEG tab does; the tab shown again tries the camera anew.
    void rtspFailureTold()
    {
        QFETCH(QString, camera);
        QFETCH(std::chrono::milliseconds, pictureWait);
        TimerIntervals::setInterval(TimerInterval::StreamPictureWait, pictureWait);

        RtspTestServer server;
        std::unique_ptr<BrokenRtspCamera> broken;
        quint16 port = 0;
        QString password = QStringLiteral("kamera-123");
        if (camera == QStringLiteral("wrong password") || camera == QStringLiteral("stall")) {
            const QString failure = server.start({ { QStringLiteral("/cam/first"), QSize(320, 240), 60 } },
                QStringLiteral("admin"), QStringLiteral("kamera-123"));
            if (server.isMissingTools()) {
                QSKIP(qPrintable(failure));
            }
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            port = server.port();
            password = camera == QStringLiteral("stall") ? password : QStringLiteral("wrong");
        } else if (camera == QStringLiteral("refused")) {
            port = closedPort();
        } else {
            broken = std::make_unique<BrokenRtspCamera>(camera == QStringLiteral("garbage"));
            port = broken->serverPort();
        }
        setCameraList(QStringLiteral("Giriş Kapısı,10.0.0.5,8081,") + QString::number(port)
            + QStringLiteral(",/m,/cam/first,admin,") + password + QStringLiteral(",/s"));

        CameraStreamScreen *screen = open();
        showTab(screen, CameraStreamScreen::RtspTab);
        MediaPlayer *player = screen->player();
        QCOMPARE(rtspBodyShown(screen), QStringLiteral("videoPlayer"));
        if (camera == QStringLiteral("stall")) {
            // Pictures that keep coming are no failure, however long the stream plays.
            QTRY_COMPARE_WITH_TIMEOUT(player->videoSize(), QSize(320, 240), 20000);
            QTest::qWait(int(pictureWait.count()) + 500);
            QCOMPARE(rtspBodyShown(screen), QStringLiteral("videoPlayer"));
            server.setStalled(true);
        }

        QTRY_COMPARE_WITH_TIMEOUT(rtspBodyShown(screen), QStringLiteral("rtspErrorCard"), 20000);
        QCOMPARE(labelOf(screen, "rtspErrorText"), QStringLiteral("Error Occurred\nTry to restart"));
        QVERIFY(CHECKED_CHILD(screen, QLabel, "rtspErrorText")->isVisible());
        QVERIFY(!player->hasMedia());
        QTRY_COMPARE(m_inhibitor->liveHolds(), 0);

        showTab(screen, CameraStreamScreen::MjpegTab);
        QSignalSpy playing(player, &MediaPlayer::playingChanged);
        showTab(screen, CameraStreamScreen::RtspTab);
        QVERIFY(playing.contains(QVariantList { true }));
    }

    // A stream that fails at once puts the error card in the player's place before the player has
    // fitted the room the page shows: the card is still no taller than that room, and the page
    // does not scroll. The tab's own layout between the stack and the page is the one that keeps
    // the height it had for the player before the fitting.
    void errorCardFitsTheRoomOfAPlayerNotFittedYet()
    {
        QScrollArea page;
        page.setWidgetResizable(true);
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        auto *tab = new QWidget;
        auto *tabColumn = new QVBoxLayout(tab);
        tabColumn->setContentsMargins(0, 0, 0, 0);
        auto *stack = new QStackedWidget;
        // As tall as its text wraps, as the card's is.
        auto *card = new QLabel(QStringLiteral("Error Occurred\nTry to restart"));
        card->setWordWrap(true);
        stack->addWidget(card);
        tabColumn->addWidget(stack);
        tabColumn->addStretch();
        column->addWidget(tab);
        page.setWidget(content);
        // Less room than 9/16 of the width.
        page.resize(1280, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        MediaPlayer media;
        auto *player = new VideoPlayer(&media);
        stack->addWidget(player);
        stack->setCurrentWidget(player);
        // Laid out while the player is shown and has not fitted yet: 9/16 of its width high.
        for (int turn = 0; turn < 5; ++turn) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        }
        QCOMPARE(stack->height(), player->width() * 9 / 16);
        stack->setCurrentWidget(card);

        const int room
            = page.viewport()->height() - stack->mapTo(content, QPoint(0, 0)).y() - column->contentsMargins().bottom();
        QTRY_COMPARE(stack->height(), room);
        QCOMPARE(page.verticalScrollBar()->maximum(), 0);
    }
};

QTEST_MAIN(TestCameraStreamScreen)
#include "tst_camera_stream_screen.moc"
