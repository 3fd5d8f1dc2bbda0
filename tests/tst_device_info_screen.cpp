/*
 * Drives the device info dashboard end to end against a fake logger through DashboardFixture,
 * which is rebuilt for every test. A test logs in with a user type, may change the logger's state
 * through fakeStatus() or set faults on a path, and then opens the dashboard. It then checks the
 * requests sent, what the app's DeviceManagerNotifier holds, the cards, the open dialogs, the
 * layout at given window sizes and the station row written to a per-station SQLite database. The
 * dashboard reads instant values, station settings and device status in that order; a failure
 * stops the reads after it and opens an error dialog. Other tests cover the Refresh and Exit
 * buttons, loading state, list bounds and a logger that refuses a standard user's writes.
 */
#include "support/checked_child.h"
#include "support/checked_value.h"
#include "support/dashboard_fixture.h"
#include "support/task_wait.h"

#include "api/device_manager/logger_request.h"
#include "api/device_manager/status_requests.h"
#include "components/dashboard/alarm_situations.h"
#include "components/dashboard/batary_situation.h"
#include "components/dashboard/device_read_value.h"
#include "components/dashboard/is_panel_door_open.h"
#include "components/dashboard/solar_panel_situation.h"
#include "components/dashboard/station_info.h"
#include "components/dialogs.h"
#include "components/popup_dialog.h"
#include "components/screen_title.h"
#include "helpers/tools.h"
#include "providers/device_manager_notifier.h"
#include "routes/fake_status_state.h"
#include "screens/choose_function_screen.h"
#include "screens/device_info_screen.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <SQLiteCpp/SQLiteCpp.h>

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

// Paths compared against the fixture's request log and used to set faults; the order of the three
// is the order of the reads.
const QString instantValuesPath = QStringLiteral("/api/v1/instant-values");
const QString stationSettingsPath = QStringLiteral("/api/v1/station-settings");
const QString deviceStatusPath = QStringLiteral("/api/v1/device-status");
// Title expected on the error dialog when a read fails; the station row failure uses a different
// title.
const QString readErrorTitle = QStringLiteral("Cihaz Durumu Okurken Hata");

// How many of the cards stand on each line, top to bottom.
QList<int> cardsPerLine(QWidget *screen, const QStringList &cardNames)
{
    // Cards are grouped by their top y in screen coordinates; QMap keeps keys ascending, so values
    // run top to bottom. For example, tops at 0, 0, 300 and 300 give {2, 2}.
    QMap<int, int> lines;
    for (const QString &name : cardNames) {
        QWidget *card = screen->findChild<QWidget *>(name);
        // An empty result for a missing or hidden card can never equal the expected list, so the
        // comparison fails.
        if (!card || !card->isVisible()) {
            return {};
        }
        ++lines[card->mapTo(screen, QPoint()).y()];
    }
    return lines.values();
}

// What the holder had from an earlier session, so the test can tell old from new.
struct EarlierData
{
    // One instant value (id 99) and a gsmNumber of "earlier" mark the old data, so a test can see
    // which parts a partial load replaced.
    EarlierData()
    {
        InstantValue value;
        value.id = 99;
        value.name = QStringLiteral("earlier");
        instantValues.append(value);
        deviceStatus.gsmNumber = QStringLiteral("earlier");
    }

    QList<InstantValue> instantValues;
    QList<ActiveAlarms> activeAlarms;
    StationSettings stationSettings { QStringLiteral("OLD"), QStringLiteral("0-0-0"), QStringLiteral("Earlier"),
        QStringLiteral("earlier-uuid") };
    DeviceStatus deviceStatus;

    // Stores all four parts so each can be compared separately after a load that stops part way.
    void storeIn(DeviceManagerNotifier &holder) const
    {
        holder.setInstantValues(instantValues);
        holder.setActiveAlarms(activeAlarms);
        holder.setStationSettings(stationSettings);
        holder.setDeviceStatus(deviceStatus);
    }
};

} // namespace

class TestDeviceInfoScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<DashboardFixture> m_fixture;

    // The notifier shared through the app context, the same one the dashboard fills.
    DeviceManagerNotifier &holder() { return m_fixture->app().context().deviceManagerNotifier(); }
    // The logger's status state; changing it before openDashboard changes what the reads return.
    FakeStatusState &fakeStatus() { return m_fixture->logger().state().area<FakeStatusState>(); }

    // Record database of a station, one file per uuid under the documents folder.
    QString stationDatabase(const QString &uuid) const
    {
        return QDir(m_fixture->app().environment().documentsPath())
            .filePath(QStringLiteral("stelvane/databases/%1.db").arg(uuid));
    }

private Q_SLOTS:
    // A new fixture per test and reset in cleanup, so logger state, faults and requests do not
    // carry over.
    void init() { m_fixture = std::make_unique<DashboardFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void loadReadsInOrderAndStoresEverything()
    {
        m_fixture->logIn(1);
        const QString token = *holder().token();
        Device_Info_Screen *dashboard = m_fixture->openDashboard();
        QVERIFY(dashboard);

        // Exactly three reads in this order, with nothing else requested.
        QCOMPARE(m_fixture->requestPaths(), (QStringList { instantValuesPath, stationSettingsPath, deviceStatusPath }));
        for (const FakeRequest &request : m_fixture->logger().requests()) {
            QCOMPARE(request.method, QByteArray("GET"));
            // The header carries the token bytes as held by the holder.
            QCOMPARE(request.header("Authorization"), token.toUtf8());
        }
        QVERIFY(!holder().instantValues().isEmpty());
        // The first read also fills the active alarms; the logger's default state holds one alarm.
        QCOMPARE(holder().activeAlarms().size(), 1);
        QCOMPARE(holder().stationSettings()->uuid, QStringLiteral("7d4f6a2b-93c1-4e8a-b5d0-1c2e3f4a5b6c"));
        QVERIFY(holder().deviceStatus().has_value());
        QCOMPARE(holder().deviceStatus()->gsmNumber, QStringLiteral("+905321234567"));

        // No dialog is left open, so the loading dialog was closed after a successful load.
        QVERIFY(m_fixture->navigator()->openDialogs().isEmpty());
        QVERIFY(!dashboard->isLoading());
        QVERIFY(CHECKED_CHILD(dashboard, QToolButton, "refreshButton")->isEnabled());
        QCOMPARE(CHECKED_CHILD(dashboard, QToolButton, "refreshButton")->text(), QStringLiteral("Refresh"));
        // With user type 1 the title is the fixture's user name "system"; titleIsTheUserName
        // covers other logins.
        QCOMPARE(CHECKED_CHILD(dashboard, ScreenTitle)->fullText(), QStringLiteral("system"));

        // The cards show what was read, each battery by its own rule.
        const auto *station = CHECKED_CHILD(dashboard, StationInfo, "stationInfoCard");
        QCOMPARE((QStringList { station->code(), station->qduRbn(), station->name(), station->uuid() }),
            (QStringList { QStringLiteral("D12A031"), QStringLiteral("12-03-1201"),
                QStringLiteral("Kızılırmak - Köprübaşı"), holder().stationSettings()->uuid }));
        QCOMPARE(CHECKED_CHILD(dashboard, DeviceReadValue, "gsmCard")->value(), 74.0);
        const auto *internal = CHECKED_CHILD(dashboard, BatarySituation, "internalBatteryCard");
        const auto *external = CHECKED_CHILD(dashboard, BatarySituation, "externalBatteryCard");
        QCOMPARE(internal->voltage(), 12.7);
        // At 12.7 V the internal battery shows 100, while the external rule below would give (12.7
        // - 10.5) * 100 / 2.87, about 76.7.
        QCOMPARE(internal->percent(), 100.0);
        QCOMPARE(external->voltage(), 12.1);
        // Linear between 10.5 and 13.37 V: 12.1 gives 1.6 * 100 / 2.87, about 55.75.
        QCOMPARE(*external->percent(), (12.1 - 10.5) * 100 / (13.37 - 10.5));
        const auto *solar = CHECKED_CHILD(dashboard, SolarPanelSituation, "solarPanelCard");
        QCOMPARE(solar->isConnected(), true);
        QCOMPARE(solar->voltage(), 18.4);
        const auto *door = CHECKED_CHILD(dashboard, IsPanelDoorOpen, "panelDoorCard");
        QCOMPARE(door->isOpen(), false);
        QCOMPARE(door->lastOpening(), holder().deviceStatus()->lastDoorOpening);

        // The station's identity is written into its own record database, one row. The load does not
        // wait for it: written beside its last request, it may end after it.
        const QString path = stationDatabase(holder().stationSettings()->uuid);
        // Reads every row's four columns; until the file and table exist the query throws, which
        // yields an empty list, so QTRY_COMPARE keeps polling. A single written row gives exactly
        // four values.
        const auto storedStation = [&path]() -> QStringList {
            try {
                SQLite::Database database(path.toStdString());
                SQLite::Statement query(database, "SELECT uuid, name, code, qdu_rbn FROM station");
                QStringList values;
                while (query.executeStep()) {
                    for (int column = 0; column < 4; ++column) {
                        values.append(QString::fromStdString(query.getColumn(column).getString()));
                    }
                }
                return values;
            } catch (const SQLite::Exception &) {
                return {};
            }
        };
        QTRY_COMPARE(storedStation(),
            (QStringList { holder().stationSettings()->uuid, QStringLiteral("Kızılırmak - Köprübaşı"),
                QStringLiteral("D12A031"), QStringLiteral("12-03-1201") }));
    }

    void titleIsTheUserName_data()
    {
        // An empty optional logs no one in; the title then shows "Empty".
        QTest::addColumn<std::optional<int>>("userType");
        QTest::addColumn<QString>("title");
        QTest::newRow("logged in") << std::optional<int>(2) << QStringLiteral("admin");
        QTest::newRow("no login") << std::optional<int>() << QStringLiteral("Empty");
    }

    void titleIsTheUserName()
    {
        QFETCH(std::optional<int>, userType);
        QFETCH(QString, title);
        m_fixture->logIn(userType);
        Device_Info_Screen *dashboard = m_fixture->openDashboard();
        QVERIFY(dashboard);
        QCOMPARE(CHECKED_CHILD(dashboard, ScreenTitle)->fullText(), title);
    }

    void readFailureStopsAndKeepsWhatWasRead_data()
    {
        QTest::addColumn<QString>("failingPath");
        QTest::addColumn<FakeFault>("fault");
        QTest::addColumn<QString>("message");
        // How many of the three reads were sent (the failing one included).
        QTest::addColumn<int>("sent");

        QTest::newRow("instant values refused")
            << instantValuesPath << FakeFault::status(500, { { "msg", "Sensör okunamadı" } })
            << QStringLiteral("Sensör okunamadı") << 1;
        QTest::newRow("instant values never answered")
            << instantValuesPath << FakeFault::noAnswer() << connectionErrorText() << 1;
        QTest::newRow("station settings refused")
            << stationSettingsPath << FakeFault::status(401, { { "msg", "Oturum süresi doldu" } })
            << QStringLiteral("Oturum süresi doldu") << 2;
        // The reply lacks qduRbn; this decode failure shows the general connection error text, not
        // a decoder message.
        QTest::newRow("station settings missing a key")
            << stationSettingsPath << FakeFault::status(200, { { "code", "X" }, { "name", "Y" }, { "uuid", "Z" } })
            << connectionErrorText() << 2;
        QTest::newRow("device status not JSON")
            << deviceStatusPath << FakeFault::reply(FakeResponse::raw(200, "text/html", "<html>ok</html>"))
            << connectionErrorText() << 3;
        // A reply that arrives whole but cannot be decoded shows the decoding failure.
        DeviceStatusResponse mistyped;
        // Eleven items in place of a device status; items 9 and 10 are the lists the fake uses for
        // interfaces and storages.
        mistyped.status = Json::array(
            { "yes", false, 0, true, 1.0, 12.0, 12.0, 50, Json::array({ 1.0, 2.0 }), Json::array(), Json::array() });
        // The expected message is taken from getStatus itself, so the row follows whatever the
        // decoder reports.
        const QString mistypedFailure = CHECKED_ERROR(mistyped.getStatus());
        QTest::newRow("device status item of the wrong type")
            << deviceStatusPath << FakeFault::status(200, mistyped.toJson()) << mistypedFailure << 3;
    }

    void readFailureStopsAndKeepsWhatWasRead()
    {
        QFETCH(QString, failingPath);
        QFETCH(FakeFault, fault);
        QFETCH(QString, message);
        QFETCH(int, sent);
        m_fixture->logIn(1);
        const EarlierData earlier;
        // Earlier data is stored before the failing load so that untouched parts can be told from
        // newly read ones.
        earlier.storeIn(holder());
        m_fixture->logger().setFault(failingPath, fault);

        Device_Info_Screen *dashboard = m_fixture->openDashboard();
        QVERIFY(dashboard);

        // The reads after the failing one are not sent.
        const QStringList order { instantValuesPath, stationSettingsPath, deviceStatusPath };
        QCOMPARE(m_fixture->requestPaths(), order.mid(0, sent));
        // What was read before the failure is stored, the rest keeps its earlier value.
        QCOMPARE(holder().instantValues() == earlier.instantValues, sent == 1);
        // EarlierData has no alarms, so one alarm appears only when the first read succeeded.
        QCOMPARE(holder().activeAlarms().size(), sent == 1 ? 0 : 1);
        // Station settings stay as before when the failure came at the first or second read.
        QCOMPARE(*holder().stationSettings() == earlier.stationSettings, sent <= 2);
        // Device status is read last, so in every row it keeps its earlier value.
        QCOMPARE(*holder().deviceStatus(), earlier.deviceStatus);

        // Only the error dialog is left: the loading dialog was closed first.
        const QList<PopupDialog *> dialogs = m_fixture->navigator()->openDialogs();
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs.first()->objectName(), QStringLiteral("errorPopup"));
        QCOMPARE(
            m_fixture->app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), readErrorTitle);
        QCOMPARE(m_fixture->app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")), message);
        QVERIFY(!dashboard->isLoading());
        QVERIFY(CHECKED_CHILD(dashboard, QToolButton, "refreshButton")->isEnabled());
        QVERIFY(CHECKED_CHILD(dashboard, QToolButton, "exitButton")->isEnabled());

        // A later Refresh reads everything again.
        dialogs.first()->closeDialog();
        m_fixture->logger().clearFaults();
        m_fixture->logger().clearRequests();
        QTest::mouseClick(CHECKED_CHILD(dashboard, QToolButton, "refreshButton"), Qt::LeftButton);
        QVERIFY(m_fixture->waitForLoad());
        QCOMPARE(m_fixture->requestPaths(), order);
        QCOMPARE(holder().deviceStatus()->gsmNumber, QStringLiteral("+905321234567"));
    }

    void unreachableLoggerLeavesTheCardsWithoutData()
    {
        m_fixture->logIn(1);
        // With the logger stopped no read is answered, so the first read fails with the connection
        // error.
        m_fixture->logger().stop();
        Device_Info_Screen *dashboard = m_fixture->openDashboard();
        QVERIFY(dashboard);

        PopupDialog *error = m_fixture->app().dialog(QStringLiteral("errorPopup"));
        QVERIFY(error);
        QCOMPARE(
            m_fixture->app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), readErrorTitle);
        QCOMPARE(m_fixture->app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")),
            connectionErrorText());
        QVERIFY(!m_fixture->app().dialog(QStringLiteral("loadingDialog")));

        const auto *station = CHECKED_CHILD(dashboard, StationInfo, "stationInfoCard");
        const QString notAvailable = QStringLiteral("N/A");
        // Each station field falls back to "N/A"; the other cards hold no values at all.
        QCOMPARE((QStringList { station->code(), station->qduRbn(), station->name(), station->uuid() }),
            QStringList(4, notAvailable));
        QVERIFY(!CHECKED_CHILD(dashboard, DeviceReadValue, "gsmCard")->value());
        QVERIFY(!CHECKED_CHILD(dashboard, BatarySituation, "internalBatteryCard")->voltage());
        QVERIFY(!CHECKED_CHILD(dashboard, BatarySituation, "externalBatteryCard")->percent());
        QVERIFY(!CHECKED_CHILD(dashboard, SolarPanelSituation, "solarPanelCard")->isConnected());
        QVERIFY(!CHECKED_CHILD(dashboard, IsPanelDoorOpen, "panelDoorCard")->lastOpening());
    }

    void stationRowFailureReportsAndLoadingEnds_data()
    {
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<bool>("blockFolder");
        // A uuid that would reach outside the databases folder is refused as a file name.
        QTest::newRow("uuid with a path") << QStringLiteral("../outside") << false;
        // The folder cannot be made because a plain file is put where it would be.
        QTest::newRow("databases folder cannot be made") << QStringLiteral("7d4f6a2b") << true;
    }

    void stationRowFailureReportsAndLoadingEnds()
    {
        QFETCH(QString, uuid);
        QFETCH(bool, blockFolder);
        const QDir documents(m_fixture->app().environment().documentsPath());
        if (blockFolder) {
            // Creates the parent and then an ordinary file at the databases folder's path, so the
            // database directory cannot be created there.
            QVERIFY(documents.mkpath(QStringLiteral("stelvane")));
            QFile blocker(documents.filePath(QStringLiteral("stelvane/databases")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        // Set before logging in and opening the dashboard so the station settings read returns
        // this uuid.
        fakeStatus().stationSettings["uuid"] = uuid.toStdString();
        m_fixture->logIn(1);
        Device_Info_Screen *dashboard = m_fixture->openDashboard();
        QVERIFY(dashboard);

        // The reading went on to its end.
        QCOMPARE(m_fixture->requestPaths().size(), 3);
        // The uuid is stored even though no record database could be made for it.
        QCOMPARE(holder().stationSettings()->uuid, uuid);
        QVERIFY(holder().deviceStatus().has_value());
        QVERIFY(!dashboard->isLoading());
        // Its own error dialog stays; the loading dialog does not.
        const QList<PopupDialog *> dialogs = m_fixture->navigator()->openDialogs();
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs.first()->objectName(), QStringLiteral("errorPopup"));
        QCOMPARE(m_fixture->app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")),
            QStringLiteral("Güncelleme Hatası"));
        QVERIFY(!m_fixture->app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")).isEmpty());
        // The ".." in the uuid did not lead to a database file one folder up.
        QVERIFY(!QFile::exists(documents.filePath(QStringLiteral("stelvane/outside.db"))));
    }

    void cardLayoutFollowsTheWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        // Cards per line for each group of four cards, top to bottom; line3 is the same for the
        // solar panel and door cards.
        QTest::addColumn<QList<int>>("quarterLines");
        QTest::addColumn<QList<int>>("line3");
        // 575 is the last width with one card a line, 576 the first with two, and 768 the first
        // with four side by side.
        QTest::newRow("575: one card a line") << 575 << QList<int> { 1, 1, 1, 1 } << QList<int> { 1, 1 };
        QTest::newRow("576: two cards a line") << 576 << QList<int> { 2, 2 } << QList<int> { 1, 1 };
        QTest::newRow("767: two cards a line") << 767 << QList<int> { 2, 2 } << QList<int> { 1, 1 };
        QTest::newRow("768: side by side") << 768 << QList<int> { 4 } << QList<int> { 2 };
        QTest::newRow("1280: side by side") << 1280 << QList<int> { 4 } << QList<int> { 2 };
    }

    void cardLayoutFollowsTheWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(QList<int>, quarterLines);
        QFETCH(QList<int>, line3);
        m_fixture->logIn(1);
        Device_Info_Screen *dashboard = m_fixture->openDashboard();
        QVERIFY(dashboard);
        m_fixture->navigator()->resize(width, 900);
        // Lets the resize and relayout run before any positions are read.
        AppFixture::settle();

        const QList<QStringList> quarterCards {
            { QStringLiteral("networkInterfacesCard"), QStringLiteral("stationInfoCard"),
                QStringLiteral("coordinateCard"), QStringLiteral("alarmsCard") },
            { QStringLiteral("storageCard"), QStringLiteral("gsmCard"), QStringLiteral("internalBatteryCard"),
                QStringLiteral("externalBatteryCard") },
        };
        for (const QStringList &cards : quarterCards) {
            QCOMPARE(cardsPerLine(dashboard, cards), quarterLines);
            if (width < 576) {
                // One card a line, with a 10-high gap line between them.
                for (qsizetype index = 1; index < cards.size(); ++index) {
                    const QWidget *above = CHECKED_CHILD(dashboard, QWidget, cards.at(index - 1));
                    const QWidget *below = CHECKED_CHILD(dashboard, QWidget, cards.at(index));
                    // Distance from the bottom of the card above to the top of the card below.
                    QCOMPARE(
                        below->mapTo(dashboard, QPoint()).y() - above->mapTo(dashboard, QPoint(0, above->height())).y(),
                        10);
                }
            }
        }
        QCOMPARE(cardsPerLine(dashboard, { QStringLiteral("solarPanelCard"), QStringLiteral("panelDoorCard") }), line3);
    }

    // A station name of 40,009 characters without a space, held by the logger: at every width the
    // station card and the instant values table stay within the window, the name cut with an ellipsis
    // at the card's edge and still reachable whole, as it was shown before: read by assistive
    // technology as its first 500 characters, and copied by the card's button in full.
    void longStationNameStaysInTheWindow_data()
    {
        QTest::addColumn<int>("width");
        for (const int width : { 360, 575, 700, 768, 1000, 1280, 1920 }) {
            QTest::addRow("%d px", width) << width;
        }
    }

    void longStationNameStaysInTheWindow()
    {
        QFETCH(int, width);
        QString name = QStringLiteral("Kızılırmak");
        // Repeats a fixed word until the name reaches 40,009 characters, then truncates it to that
        // exact length.
        while (name.size() < 40'009) {
            name += QStringLiteral("Baraj");
        }
        name.truncate(40'009);
        fakeStatus().stationSettings["name"] = name.toStdString();
        m_fixture->logIn(1);
        Device_Info_Screen *dashboard = m_fixture->openDashboard();
        QVERIFY(dashboard);
        QWidget *window = m_fixture->navigator();
        window->resize(width, 900);
        AppFixture::settle();

        // Lists every visible widget of the station card and the instant values table, the parts
        // included, whose right edge passes the window's width, naming each for the failure
        // message.
        const auto pastTheEdge = [window, dashboard] {
            QStringList past;
            for (const QString &partName :
                { QStringLiteral("stationInfoCard"), QStringLiteral("instantValuesTable") }) {
                // A part that is not found is skipped here; the name checks below still need the
                // station card.
                auto *part = CheckedChild::find<QWidget>(dashboard, partName);
                if (!part) {
                    continue;
                }
                QList<QWidget *> widgets = part->findChildren<QWidget *>();
                widgets.prepend(part);
                for (const QWidget *widget : std::as_const(widgets)) {
                    const int right = widget->mapTo(window, QPoint(widget->width(), 0)).x();
                    if (widget->isVisible() && right > window->width()) {
                        past.append(QStringLiteral("%1 of %2 to %3")
                                        .arg(widget->objectName().isEmpty()
                                                ? QString::fromLatin1(widget->metaObject()->className())
                                                : widget->objectName(),
                                            partName)
                                        .arg(right));
                    }
                }
            }
            return past;
        };
        // Retried for up to five seconds while layout settles, and the message names the widgets
        // that are still too wide.
        QTRY_VERIFY2_WITH_TIMEOUT(pastTheEdge().isEmpty(), qPrintable(pastTheEdge().join(QStringLiteral(", "))), 5000);
        // The window was not widened to fit the name.
        QCOMPARE(window->width(), width);

        auto *shown = CHECKED_CHILD(dashboard, QLabel, "nameText");
        // Tools::shortened gives the text read by assistive technology; the label must show less
        // than that and end with an ellipsis.
        const QString readable = Tools::shortened(name);
        QVERIFY2(
            shown->text().size() < readable.size() && shown->text().endsWith(QChar(0x2026)), qPrintable(shown->text()));
        // The shown text without its ellipsis is a prefix of the full name.
        QVERIFY(name.startsWith(shown->text().chopped(1)));
        QAccessibleInterface *read = QAccessible::queryAccessibleInterface(shown);
        QVERIFY(read);
        QCOMPARE(read->text(QAccessible::Name), readable);
        QApplication::clipboard()->clear();
        QTest::mouseClick(
            CHECKED_CHILD(CHECKED_CHILD(dashboard, QWidget, "stationInfoCard"), QToolButton, "copyButton"),
            Qt::LeftButton);
        // The copy button puts the whole name on the clipboard, not the cut one.
        QVERIFY(QApplication::clipboard()->text().contains(name));
    }

    void bodyScrollsThroughItsContentOnly_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("wide") << QSize(1280, 800);
        QTest::newRow("wide and short") << QSize(1280, 400);
        QTest::newRow("two cards a line") << QSize(700, 900);
        QTest::newRow("narrow") << QSize(420, 800);
    }

    void bodyScrollsThroughItsContentOnly()
    {
        QFETCH(QSize, window);
        m_fixture->logIn(1);
        Device_Info_Screen *dashboard = m_fixture->openDashboard();
        QVERIFY(dashboard);
        m_fixture->navigator()->resize(window);
        AppFixture::settle();
        // The scrolled body is as tall as its cards need at this width, or fills the view: never
        // taller, which would scroll through empty space.
        const auto *scroll = CHECKED_CHILD(dashboard, QScrollArea, "deviceInfoScroll");
        const QWidget *body = scroll->widget();
        // Body height is the larger of the viewport height and the height its cards need at this
        // width: cards needing 1200 in a 400 viewport give 1200, and cards needing 600 in an 800
        // viewport give 800.
        QTRY_COMPARE(body->height(), qMax(scroll->viewport()->height(), body->heightForWidth(body->width())));
    }

    // A logger's lists beyond what a dashboard can show (a device status of 52 KB with 2,000
    // interfaces) are shown up to their bound, with a note of how long they are; a later refresh
    // with the usual short lists shows them whole again.
    void longListsAreShownUpToTheirBound_data()
    {
        QTest::addColumn<QString>("card");
        // The objectName of one entry of the card's list.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("shown");

        const QString interfaces = QStringLiteral("networkInterfacesCard");
        const QString storages = QStringLiteral("storageCard");
        const QString alarms = QStringLiteral("alarmsCard");
        const QString interface = QStringLiteral("interfaceName");
        const QString storage = QStringLiteral("storageName");
        const QString alarm = QStringLiteral("alarmRow");
        // Bounds taken from the code under test, so these rows follow them if they change.
        const int entries = DashboardCard::maximumListEntries;
        const int alarmRows = AlarmSituations::maximumAlarmRows;
        QTest::newRow("interfaces at the bound") << interfaces << interface << entries << entries;
        QTest::newRow("interfaces one over") << interfaces << interface << entries + 1 << entries;
        // Far past the bound; only the bound is shown, with a note giving the full length.
        QTest::newRow("2,000 interfaces") << interfaces << interface << 2000 << entries;
        QTest::newRow("2,000 storages") << storages << storage << 2000 << entries;
        QTest::newRow("alarms at the bound") << alarms << alarm << alarmRows << alarmRows;
        QTest::newRow("2,000 alarms") << alarms << alarm << 2000 << alarmRows;
    }

    void longListsAreShownUpToTheirBound()
    {
        QFETCH(QString, card);
        QFETCH(QString, entry);
        QFETCH(int, length);
        QFETCH(int, shown);
        // A default state, kept to restore the usual short lists before the refresh.
        const FakeStatusState usual;
        Json &status = fakeStatus().deviceStatus;
        // In the fake's device status, item 9 holds the interfaces and item 10 the storages;
        // alarms are a separate list.
        Json &list = card == QStringLiteral("networkInterfacesCard") ? status[9]
            : card == QStringLiteral("storageCard")                  ? status[10]
                                                                     : fakeStatus().alarms;
        // Taken before the list is replaced so the refresh can be checked against the usual
        // length.
        const qsizetype usualLength = qsizetype(list.size());
        list = Json::array();
        for (int index = 0; index < length; ++index) {
            const std::string number = std::to_string(index);
            if (card == QStringLiteral("networkInterfacesCard")) {
                list.push_back(Json::array({ "tun" + number, "10.8.0." + number }));
            } else if (card == QStringLiteral("storageCard")) {
                list.push_back(Json::array({ "disk" + number, 8000, 2000 }));
            } else {
                // Each alarm gets a different time, one second after the last.
                list.push_back(Json::array({ 1, 1, 1709293500 + index, 3.42 }));
            }
        }
        // -1, and the test has failed, when the card is missing.
        const auto entriesShown = [&]() -> qsizetype {
            const QWidget *shownCard = CheckedChild::find<QWidget>(m_fixture->dashboard(), card);
            return shownCard ? shownCard->findChildren<QWidget *>(entry).size() : -1;
        };
        const auto notes = [&] {
            QStringList texts;
            const QWidget *shownCard = CheckedChild::find<QWidget>(m_fixture->dashboard(), card);
            if (!shownCard) {
                return texts;
            }
            for (const QLabel *note : shownCard->findChildren<QLabel *>(QStringLiteral("listLimitNote"))) {
                texts.append(note->text());
            }
            return texts;
        };

        m_fixture->logIn(1);
        QVERIFY(m_fixture->openDashboard());
        QCOMPARE(entriesShown(), shown);
        // A note appears only when entries are cut: for example, bound plus one gives "Only the
        // first <bound> of <bound+1> entries are shown."
        QCOMPARE(notes(),
            length > shown
                ? QStringList { QStringLiteral("Only the first %1 of %2 entries are shown.").arg(shown).arg(length) }
                : QStringList());

        // Restores the usual replies, so the refresh must drop the cut list and its note.
        fakeStatus() = usual;
        QTest::mouseClick(CHECKED_CHILD(m_fixture->dashboard(), QToolButton, "refreshButton"), Qt::LeftButton);
        QVERIFY(m_fixture->waitForLoad());
        QCOMPARE(entriesShown(), usualLength);
        QCOMPARE(notes(), QStringList());
    }

    void refreshIsDisabledWhileLoading()
    {
        m_fixture->logIn(1);
        // Delays only the last read, leaving the dashboard in its loading state long enough to
        // inspect.
        m_fixture->logger().setFault(deviceStatusPath, FakeFault::delayed(300ms));
        // Opened without waiting for the load to finish, as isLoading confirms.
        Device_Info_Screen *dashboard = m_fixture->openDashboard(false);
        AppFixture::settle();
        QVERIFY(dashboard->isLoading());
        QToolButton *refresh = CHECKED_CHILD(dashboard, QToolButton, "refreshButton");
        QToolButton *exit = CHECKED_CHILD(dashboard, QToolButton, "exitButton");
        QVERIFY(!refresh->isEnabled());
        QVERIFY(!exit->isEnabled());
        // While loading, Refresh and Exit are disabled and Refresh shows the loading text.
        QCOMPARE(refresh->text(), QStringLiteral("Loading.."));
        QVERIFY(m_fixture->app().dialog(QStringLiteral("loadingDialog")));
        QVERIFY(m_fixture->waitForLoad());
        QVERIFY(!m_fixture->app().dialog(QStringLiteral("loadingDialog")));

        // Two quick presses start one reading.
        m_fixture->logger().clearRequests();
        QTest::mouseClick(refresh, Qt::LeftButton);
        QTest::mouseClick(refresh, Qt::LeftButton);
        QVERIFY(m_fixture->waitForLoad());
        // Three requests, not six: the second press landed on a disabled button.
        QCOMPARE(m_fixture->requestPaths(), (QStringList { instantValuesPath, stationSettingsPath, deviceStatusPath }));
    }

    void exitForgetsTheLoggerAndGoesBack()
    {
        m_fixture->logIn(1);
        Device_Info_Screen *dashboard = m_fixture->openDashboard();
        QVERIFY(dashboard);
        QTest::mouseClick(CHECKED_CHILD(dashboard, QToolButton, "exitButton"), Qt::LeftButton);
        AppFixture::settle();

        // Exit returns to the function choice screen and clears the login, station data and all
        // lists from the holder.
        QVERIFY(qobject_cast<Choose_Function_Screen *>(m_fixture->navigator()->currentScreen()));
        QVERIFY(!m_fixture->dashboard());
        QVERIFY(!holder().token());
        QVERIFY(!holder().userType());
        QVERIFY(!holder().username());
        QVERIFY(!holder().ip());
        QVERIFY(!holder().stationSettings());
        QVERIFY(!holder().deviceStatus());
        QVERIFY(holder().instantValues().isEmpty());
        QVERIFY(holder().activeAlarms().isEmpty());
    }

    void dashboardClosedWhileReadingStoresNothingMore()
    {
        m_fixture->logIn(1);
        // The first read is held for 200 ms, so the screen can be replaced while it is pending.
        m_fixture->logger().setFault(instantValuesPath, FakeFault::delayed(200ms));
        QVERIFY(m_fixture->openDashboard(false));
        AppFixture::settle();
        m_fixture->navigator()->replaceAll(new Choose_Function_Screen);
        AppFixture::settle();
        QVERIFY(!m_fixture->dashboard());
        // Waits well past the delay, so a late reply would have arrived by now.
        QTest::qWait(400);
        QVERIFY(holder().instantValues().isEmpty());
        // Only the first read was sent, and nothing from it was stored or reported in a dialog.
        QCOMPARE(m_fixture->requestPaths(), QStringList { instantValuesPath });
        QVERIFY(m_fixture->navigator()->openDialogs().isEmpty());
    }

    void standardUserReadsButTheLoggerRefusesItsWrites()
    {
        // User type 3 can still run the full load without an error dialog.
        m_fixture->logIn(3);
        QVERIFY(m_fixture->openDashboard());
        QCOMPARE(m_fixture->requestPaths().size(), 3);
        QVERIFY(m_fixture->navigator()->openDialogs().isEmpty());

        // The menu hides what a standard user may not use; the logger refuses it all the same.
        const StationSettings changed { QStringLiteral("C"), QStringLiteral("1-1-1"), QStringLiteral("N"),
            QStringLiteral("U") };
        // Sent directly, not through the menu, to check that the logger itself refuses the change.
        const Result<bool> refused
            = WAIT_FOR_TASK(fetchEditStationSettings(m_fixture->logger().baseUrl(), *holder().token(), changed));
        QVERIFY(!refused);
        QCOMPARE(refused.error(), QStringLiteral("Bu işlem için yetkiniz yok"));
        QCOMPARE(m_fixture->logger().lastRequest().method, QByteArray("PUT"));
        // The refused PUT left the station code at the fake's default.
        QCOMPARE(fakeStatus().stationSettings["code"].get<std::string>(), std::string("D12A031"));

        // A new login as type 2 gives a token the logger accepts for the same change.
        m_fixture->logIn(2);
        const Result<bool> accepted
            = WAIT_FOR_TASK(fetchEditStationSettings(m_fixture->logger().baseUrl(), *holder().token(), changed));
        QVERIFY(CHECKED_VALUE(accepted));
        QCOMPARE(fakeStatus().stationSettings["code"].get<std::string>(), std::string("C"));
    }
};

// Generates main for this test class; the moc include builds the Q_OBJECT code for this .cpp file.
QTEST_MAIN(TestDeviceInfoScreen)
#include "tst_device_info_screen.moc"
