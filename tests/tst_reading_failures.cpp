// Every screen that reads from the logger, against the fake logger failing that read: a reply over
// the request layer's cap, a refusal with the logger's "msg" and a dropped connection. Each screen
// tells the failure in its own words and with the failure's own text, never with an empty message,
// and a reply over the cap reads the same on every screen.

#include "support/dashboard_fixture.h"

#include "api/device_manager/camera_requests.h"
#include "api/device_manager/logger_request.h"
#include "components/navigator.h"
#include "providers/device_manager_notifier.h"
#include "providers/device_setup_notifier.h"
#include "screens/alarm_setting_screen.h"
#include "screens/automation_screen.h"
#include "screens/camera_stream_screen.h"
#include "screens/choose_function_screen.h"
#include "screens/device_info_screen.h"
#include "screens/device_users_settings_screen.h"
#include "screens/downloaded_records_screen.h"
#include "screens/edit_create_setup_screen.h"
#include "screens/full_screen_image_gallery.h"
#include "screens/image_gallery_screen.h"
#include "screens/key_value_table_screen.h"
#include "screens/profile_settings.h"
#include "screens/ravnet_settings_screen.h"
#include "screens/setup_list_screen.h"
#include "screens/system_logs_screen.h"
#include "screens/system_settings_screen.h"
#include "screens/totalizer_screen.h"

#include <QLabel>
#include <QTest>

#include <functional>

namespace {

// Shared by prepareStation's settings and the totalizer entry, so the path the fake logger fails
// is the very path TotalizerScreen is given.
const QString stationUuid = QStringLiteral("c3b1f0e2-7a44-4d0b-8e3f-5a9c6d2e7f10");

// One reading screen: how it is opened (and its read started), the path whose failure it shows,
// and where it shows it: an error dialog with its title, its message being `before` followed by the
// failure's text; or, for a screen that reads without a dialog, a label. Pictures are read under a
// cap of their own.
struct ReadingScreen
{
    // The exact request path the fault is attached to; any other request the screen makes is
    // answered normally.
    QString path;
    // Logs in and brings up the screen; for the download entries it also presses the buttons,
    // since those reads start only on a click.
    std::function<void(DashboardFixture &)> open;
    // The expected popup title; left empty for the screens that show the failure in a label.
    QString title;
    // Text the screen puts ahead of the failure's own text; with the default empty, the message
    // must be exactly the failure text.
    QString before = {};
    // When not empty, failureTold looks for a QLabel with this object name instead of the error
    // popup.
    QString label = {};
    // Sizes both the oversized reply and its expected text, so a screen with its own cap is tested
    // at that cap.
    qint64 cap = LoggerRequest::defaultMaximumBodyBytes;
};

// Empties the navigator down to a fresh Choose_Function_Screen root and pushes the screen above
// it, so every opener starts from the same stack whatever logIn left there, then settles the
// application.
void push(DashboardFixture &fixture, QWidget *screen)
{
    fixture.navigator()->replaceAll(new Choose_Function_Screen);
    fixture.navigator()->push(screen);
    AppFixture::settle();
}

// A logged-in station whose settings the dashboard has read.
void prepareStation(DashboardFixture &fixture)
{
    // The settings give the station the uuid, name and code that the download and picture screens
    // read back before they send their request.
    fixture.logIn(1);
    fixture.app().context().deviceManagerNotifier().setStationSettings(
        { QStringLiteral("KB-01"), QStringLiteral("0-0-0"), QStringLiteral("Köprübaşı"), stationUuid });
}

// Builds an opener for screens that take no arguments; userType is passed to logIn, and only the
// profile entry uses 3.
template <typename Screen> std::function<void(DashboardFixture &)> opened(int userType = 1)
{
    return [userType](DashboardFixture &fixture) {
        fixture.logIn(userType);
        push(fixture, new Screen);
    };
}

const QMap<QString, ReadingScreen> &readingScreens()
{
    // Built once and shared by the data and test functions. QMap keeps its keys sorted, so rows
    // come out in key order rather than in the order written here.
    static const QMap<QString, ReadingScreen> screens {
        { QStringLiteral("dashboard"),
            { QStringLiteral("/api/v1/instant-values"),
                [](DashboardFixture &fixture) {
                    fixture.logIn(1);
                    fixture.openDashboard(false);
                },
                QStringLiteral("Cihaz Durumu Okurken Hata") } },
        { QStringLiteral("setup list"),
            { QStringLiteral("/api/v1/setups"), opened<Setup_List_Screen>(), QStringLiteral("Error") } },
        { QStringLiteral("setup wizard"),
            { QStringLiteral("/api/v1/key-value-table-file"),
                [](DashboardFixture &fixture) {
                    fixture.logIn(1);
                    fixture.app().context().deviceSetupNotifier().setDetailAsCreateMode();
                    push(fixture, new EditCreateSetupScreen(QStringLiteral("Create New Setup Parameters")));
                },
                QStringLiteral("Error") } },
        { QStringLiteral("alarm settings"),
            { QStringLiteral("/api/v1/alarm-settings"), opened<AlarmSettingScreen>(), QStringLiteral("Error"),
                QStringLiteral("Alarm settings could not be read. Try again!\n") } },
        { QStringLiteral("device users"),
            { QStringLiteral("/api/v1/system-users"), opened<DeviceUsersSettingsScreen>(), QStringLiteral("Hata") } },
        { QStringLiteral("profile"),
            { QStringLiteral("/api/v1/system-users"), opened<ProfileSettings>(3), QStringLiteral("Hata") } },
        { QStringLiteral("gallery"),
            { QStringLiteral("/api/v1/stored-images"), opened<ImageGalleryScreen>(), QStringLiteral("Error") } },
        { QStringLiteral("system settings"),
            { QStringLiteral("/api/v1/system-settings"), opened<SystemSettingsScreen>(),
                QStringLiteral("Error reading system settings") } },
        { QStringLiteral("Ravnet settings"),
            { QStringLiteral("/api/v1/ravnet-settings"), opened<RavnetSettingsScreen>(),
                QStringLiteral("Parameters Could Not Be Read!") } },
        { QStringLiteral("gate automation"),
            { QStringLiteral("/api/v1/gate-controller-module/devices"), opened<AutomationScreen>(),
                QStringLiteral("Hata") } },
        { QStringLiteral("totalizer readings"),
            { QStringLiteral("/api/v1/setups/totalizer-endexes/") + stationUuid,
                [](DashboardFixture &fixture) {
                    fixture.logIn(1);
                    push(fixture, new TotalizerScreen(stationUuid));
                },
                QStringLiteral("Hata") } },
        { QStringLiteral("cameras"),
            { QStringLiteral("/api/v1/system-settings"), opened<CameraStreamScreen>(),
                QStringLiteral("Request failed to send") } },
        { QStringLiteral("records download"),
            { QStringLiteral("/api/v1/record-setup-informations"),
                [](DashboardFixture &fixture) {
                    prepareStation(fixture);
                    auto *screen = new DownloadedRecordsScreen;
                    push(fixture, screen);
                    // The read starts only after the download menu's all-data button is pressed,
                    // so both clicks are part of opening.
                    AppFixture::click(screen, QStringLiteral("downloadButton"));
                    AppFixture::click(fixture.app().dialog(QStringLiteral("downloadMenuDialog")),
                        QStringLiteral("downloadAllDataButton"));
                },
                QStringLiteral("Data Download Error") } },
        { QStringLiteral("system logs download"),
            { QStringLiteral("/api/v1/system-logs"),
                [](DashboardFixture &fixture) {
                    prepareStation(fixture);
                    auto *screen = new SystemLogsScreen;
                    push(fixture, screen);
                    AppFixture::click(screen, QStringLiteral("downloadLogButton"));
                },
                QStringLiteral("Data Download Error") } },
        { QStringLiteral("key/value tables"),
            { QStringLiteral("/api/v1/key-value-table-file"), opened<KeyValueTableScreen>(), QString(),
                QStringLiteral("The device's key/value files could not be read: "),
                QStringLiteral("deviceFilesHeading") } },
        { QStringLiteral("captured picture"),
            { QStringLiteral("/api/v1/system-logs/captured-image/onboard_1700000120500.jpg"),
                [](DashboardFixture &fixture) {
                    prepareStation(fixture);
                    // The file name given to the gallery is the last part of the faulted path; the
                    // two must match for the fault to hit.
                    push(fixture, new FullScreenImageGallery(QStringLiteral("onboard_1700000120500.jpg")));
                },
                QString(), QStringLiteral("The picture cannot be shown.\n"), QStringLiteral("imageFailure"),
                maximumImageBytes } },
    };
    return screens;
}

// A document over the cap by one byte: the logger's own kind of reply, only too long.
FakeFault oversizedReply(qint64 cap)
{
    // Caches one document per cap, so each distinct cap builds its large byte array once across
    // all rows.
    static QMap<qint64, QByteArray> documents;
    if (!documents.contains(cap)) {
        // The body is `["`, then cap−3 'x' bytes, then `"]`: 2 + (cap−3) + 2 = cap+1 bytes. For
        // example, a cap of 10 gives 7 x's and an 11-byte body, so the reply is valid JSON and
        // only its length is wrong.
        documents.insert(cap, "[\"" + QByteArray(cap - 3, 'x') + "\"]");
    }
    // A 200 status and a JSON content type leave the size as the only thing wrong with the reply.
    return FakeFault::reply(FakeResponse::raw(200, "application/json; charset=utf-8", documents.value(cap)));
}

} // namespace

// FakeFault has to be a registered metatype before QTest::addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(FakeFault)

class TestReadingFailures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Adds three rows per screen, named "<screen>, <case>"; the oversized row's expected text
    // comes from replyTooLargeText at that screen's cap.
    void failureTold_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<FakeFault>("fault");
        QTest::addColumn<QString>("failure");

        for (auto screen = readingScreens().cbegin(); screen != readingScreens().cend(); ++screen) {
            // The UTF-8 bytes are held in a local so that the pointer passed to addRow's %s stays
            // valid during the call.
            const QByteArray key = screen.key().toUtf8();
            const char *name = key.constData();
            QTest::addRow("%s, reply over the cap", name)
                << screen.key() << oversizedReply(screen->cap) << replyTooLargeText(screen->cap);
            // The refusal carries "Yetki yok" as its message, and that same text is expected on
            // screen, which shows whether the screen passes on the logger's own message.
            QTest::addRow("%s, refused with a message", name)
                << screen.key() << FakeFault::reply(FakeResponse::message(403, QStringLiteral("Yetki yok")))
                << QStringLiteral("Yetki yok");
            QTest::addRow("%s, connection dropped", name)
                << screen.key() << FakeFault::reset() << QStringLiteral("Bağlantı hatası!");
        }
    }

    void failureTold()
    {
        QFETCH(QString, screen);
        QFETCH(FakeFault, fault);
        QFETCH(QString, failure);
        // The key always comes from readingScreens, so value() finds the entry.
        const ReadingScreen &reading = readingScreens().value(screen);

        DashboardFixture fixture;
        // The fault must be in place before open, because opening is what sends the read.
        fixture.logger().setFault(reading.path, fault);
        reading.open(fixture);
        // A failed check inside the opener only returns from the lambda, so the failure is caught
        // here before the checks that follow.
        if (QTest::currentTestFailed()) {
            return;
        }
        if (!reading.label.isEmpty()) {
            // Returns an empty string until the label exists, so the polling compare keeps
            // retrying rather than dereferencing null.
            const auto shown = [&fixture, &reading] {
                const auto *label = fixture.navigator()->findChild<QLabel *>(reading.label);
                return label ? label->text() : QString();
            };
            // QTRY_COMPARE retries until the reply has arrived and the label holds `before` plus
            // the failure text, or until it times out.
            QTRY_COMPARE(shown(), reading.before + failure);
            return;
        }
        // Waits for the popup to appear; after that, the title and message are compared once each.
        QTRY_VERIFY(fixture.app().dialog(QStringLiteral("errorPopup")));
        QCOMPARE(fixture.app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), reading.title);
        QCOMPARE(fixture.app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")),
            reading.before + failure);
    }
};

QTEST_MAIN(TestReadingFailures)
#include "tst_reading_failures.moc"
