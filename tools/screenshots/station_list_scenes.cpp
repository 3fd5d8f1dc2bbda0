// The scenes of the saved stations: the station list with its cards, its side menu, the workbook
// sheet of a station, the add-station dialog and the alarm watch with its outcomes.

#include "scene_waits.h"
#include "screenshot_registry.h"

#include "common/timer_intervals.h"
#include "components/navigator.h"
#include "components/popup_dialog.h"
#include "components/station_list/notification_card.h"
#include "database/multi_connection_db_manager.h"
#include "fake_logger.h"
#include "platform/memory_secret_store.h"
#include "platform/platform_services.h"
#include "platform/recording_file_opener.h"
#include "providers/app_context.h"
#include "routes/fake_status_state.h"
#include "screens/choose_function_screen.h"
#include "screens/multi_connection/multi_connection_screen.h"
#include "screens/multi_connection/notifications_screen.h"

#include <QAbstractButton>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTcpServer>

#include <SQLiteCpp/SQLiteCpp.h>

namespace {

// A logger with two active alarms, for the alarm watch.
FakeLogger &alarmedLogger()
{
    // Made on first use and shared: showStationNotAdded types in its address, and the collection
    // and alarm scenes point saved stations at it.
    static std::unique_ptr<FakeLogger> instance = [] {
        auto created = std::make_unique<FakeLogger>();
        created->start();
        // The same user name and password that savedStation stores, so a saved station pointed at
        // this logger can sign in.
        created->addUser(QStringLiteral("operator"), QStringLiteral("secret"), 2);
        created->state().area<FakeStatusState>().alarms.push_back(
            nlohmann::ordered_json::array({ 2, 2, 1709293500, 4.0 }));
        return created;
    }();
    return *instance;
}

// The address of a station that takes the connection and never answers: its check is still running
// when the picture is taken, on any network.
QString silentStation()
{
    // Static, so the server lives for the whole run and keeps one port across scenes; it listens
    // only on the first call, on a port the system picks.
    static QTcpServer silent;
    if (!silent.isListening()) {
        silent.listen(QHostAddress::LocalHost);
    }
    // If listening failed, serverPort() is 0 and the address ends in :0.
    return QStringLiteral("127.0.0.1:%1").arg(silent.serverPort());
}

// Every station gets the same credentials, address, readings and position; only the uuid, code,
// name, qduRbn, active flag and age of the last connection differ between calls.
MCStation savedStation(
    const QString &uuid, const QString &code, const QString &name, const QString &qduRbn, int isActive, int minutesAgo)
{
    MCStation station;
    station.isActive = isActive;
    station.username = QStringLiteral("operator");
    station.password = QStringLiteral("secret");
    station.ip = QStringLiteral("192.168.1.20");
    station.stationCode = code;
    station.stationName = name;
    station.qduRbn = qduRbn;
    // The last connection lies minutesAgo before now in UTC; for example, 190 gives three hours
    // and ten minutes ago.
    station.lastConnectionTime = QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo);
    station.gsmQuality = QStringLiteral("74");
    station.bataryVoltage = QStringLiteral("55");
    station.latitude = 41.0255;
    station.longitude = 34.0312;
    station.phoneNumber = QStringLiteral("+905321234567");
    station.uuid = uuid;
    return station;
}

// Three saved stations, two of them with their last values, in the scratch documents folder.
void saveStations(AppContext &context)
{
    // The secret store and file opener are replaced before the manager is made, since the manager
    // is constructed with the secret store.
    PlatformServices &platform = context.holder<PlatformServices>();
    platform.setSecretStore(std::make_unique<MemorySecretStore>());
    platform.setFileOpener(std::make_unique<RecordingFileOpener>());
    MultiConnectionDBManager manager(platform.secretStore());
    // Creates the database file's folder first; if connectDB still fails, the scene goes on with
    // no stations saved.
    QDir().mkpath(QFileInfo(MultiConnectionDBManager::dbPath()).path());
    if (!manager.connectDB()) {
        return;
    }
    const QString first = QStringLiteral("7d4f6a2b-93c1-4e8a-b5d0-1c2e3f4a5b6c");
    const QString second = QStringLiteral("2b9e4c1d-5a6f-4b7c-8d9e-0f1a2b3c4d5e");
    const QString third = QStringLiteral("9a8b7c6d-1e2f-4a3b-9c4d-5e6f7a8b9c0d");
    // finished() waits for each insert to complete, so a station's instant values are written only
    // after the station exists.
    SceneWaits::finished(manager.insertDBStations(savedStation(first, QStringLiteral("D12A031"),
                             QStringLiteral("Kızılırmak - Köprübaşı"), QStringLiteral("12-03-1201"), 1, 5)),
        QStringLiteral("the first station saved"));
    // Two values go to the first station and one to the second, each entry carrying the station's
    // uuid as the call's second argument does.
    manager.updateMCInstantValue({ { 17, 2.184, 16, QStringLiteral("Su Seviyesi"), first },
                                     { 3, 12.0, 5, QStringLiteral("Hava Sıcaklığı"), first } },
        first);
    SceneWaits::finished(manager.insertDBStations(savedStation(second, QStringLiteral("D21M004"),
                             QStringLiteral("Porsuk Barajı"), QStringLiteral("21-4-7"), 1, 190)),
        QStringLiteral("the second station saved"));
    manager.updateMCInstantValue({ { 17, 14.5, 16, QStringLiteral("Göl Seviyesi"), second } }, second);
    // Active flag 0 and 4000 minutes since the last connection, which is two days, 18 hours and 40
    // minutes.
    SceneWaits::finished(manager.insertDBStations(savedStation(third, QStringLiteral("E03K010"),
                             QStringLiteral("Sakarya - Doğançay"), QStringLiteral("Batı"), 0, 4000)),
        QStringLiteral("the third station saved"));
    // An empty list for the third station, so it is the one without last values.
    manager.updateMCInstantValue({}, third);
}

MultiConnectionScreen *showStationList(AppContext &context)
{
    // The stations are saved before the list screen exists, so its read finds them.
    saveStations(context);
    context.navigator()->replaceAll(new Choose_Function_Screen);
    auto *screen = new MultiConnectionScreen;
    context.navigator()->push(screen);
    SceneWaits::settle();
    SceneWaits::waitUntil([screen] { return !screen->isLoading(); }, QStringLiteral("the saved stations read"));
    return screen;
}

// Clicks the named button if it exists and settles either way, so the click's outcome is laid out
// before the picture.
void press(QWidget *screen, const QString &name)
{
    if (auto *button = screen->findChild<QAbstractButton *>(name)) {
        button->click();
    }
    SceneWaits::settle();
}

void showStationMenu(AppContext &context)
{
    press(showStationList(context), QStringLiteral("menuButton"));
}

void showWorkbookSheet(AppContext &context)
{
    MultiConnectionScreen *screen = showStationList(context);
    // Only a release is sent, with no press before it, at mid width 4 pixels below the card's top;
    // with no card found, the scene pictures the plain list.
    if (auto *card = screen->findChild<QWidget *>(QStringLiteral("stationCard"))) {
        const QPointF point(card->width() / 2.0, 4);
        QMouseEvent release(
            QEvent::MouseButtonRelease, point, card->mapToGlobal(point), Qt::LeftButton, Qt::NoButton, {});
        QCoreApplication::sendEvent(card, &release);
    }
    SceneWaits::settle();
}

void showAddStation(AppContext &context)
{
    press(showStationList(context), QStringLiteral("addStationButton"));
}

// A station that the saved stations database does not take: the message over "New Station", which
// keeps what was typed. The database refuses the row only while the scene adds it.
void showStationNotAdded(AppContext &context)
{
    MultiConnectionScreen *screen = showStationList(context);
    // The path is encoded for the file system and handed to SQLiteCpp, which opens a connection of
    // its own beside the manager's.
    const std::string path = QFile::encodeName(MultiConnectionDBManager::dbPath()).toStdString();
    // Each statement runs on a fresh connection; exceptions are swallowed, so a failed statement
    // lets the scene go on without it.
    const auto refuse = [&path](const char *statement) {
        try {
            SQLite::Database database(path, SQLite::OPEN_READWRITE);
            database.exec(statement);
        } catch (const std::exception &) { }
    };
    // The trigger aborts every insert into dbstations with a disk-full error, while the stations
    // saved earlier stay in place.
    refuse("CREATE TRIGGER IF NOT EXISTS scene_refusal BEFORE INSERT ON dbstations "
           "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
    press(screen, QStringLiteral("addStationButton"));
    if (PopupDialog *dialog = context.navigator()->findChild<PopupDialog *>(QStringLiteral("addStationDialog"))) {
        if (auto *address = dialog->findChild<QLineEdit *>(QStringLiteral("ipField"))) {
            // The alarmed logger's address, so the station itself answers and the refusal comes
            // only from the database.
            address->setText(alarmedLogger().address());
        }
        for (const char *name : { "usernameField", "passwordField" }) {
            if (auto *field = dialog->findChild<QLineEdit *>(QString::fromLatin1(name))) {
                // Chooses the text by the field name's first letter: usernameField gets operator
                // and passwordField gets secret.
                field->setText(QString::fromLatin1(name).startsWith(QLatin1Char('u')) ? QStringLiteral("operator")
                                                                                      : QStringLiteral("secret"));
            }
        }
        press(dialog, QStringLiteral("addButton"));
    }
    // Waits until an error popup is among the navigator's children before the trigger is dropped.
    SceneWaits::waitUntil(
        [&context] { return context.navigator()->findChild<PopupDialog *>(QStringLiteral("errorPopup")) != nullptr; },
        QStringLiteral("the refusal's message"));
    // Dropped after the message shows, so later scenes can save stations again.
    refuse("DROP TRIGGER IF EXISTS scene_refusal");
}

// After a data collection: the first station was reached and its records collected, nothing
// answers at the second one's address, and the third is passive.
void showCollectedStationList(AppContext &context)
{
    saveStations(context);
    // A second manager on the same database reads back what saveStations wrote.
    MultiConnectionDBManager manager(PlatformServices::instance().secretStore());
    if (manager.connectDB()) {
        // Each value_or unwraps one level of the result, so a failed wait and a failed read both
        // give an empty list.
        QList<MCStation> stations
            = SceneWaits::finished(manager.getDBStations(), QStringLiteral("the saved stations read"))
                  .value_or(QList<MCStation>())
                  .value_or(QList<MCStation>());
        // With fewer than two stations read, the saved addresses are left as they are.
        if (stations.size() >= 2) {
            // The first station points at the alarmed logger, which accepts the saved operator
            // login.
            stations[0].ip = alarmedLogger().address();
            // A loopback port where nothing listens refuses at once.
            stations[1].ip = QStringLiteral("127.0.0.1:9");
            // Every station is written back through insertDBStations, the third unchanged.
            for (const MCStation &station : std::as_const(stations)) {
                SceneWaits::finished(manager.insertDBStations(station), QStringLiteral("a station saved"));
            }
        }
    }
    context.navigator()->replaceAll(new Choose_Function_Screen);
    auto *screen = new MultiConnectionScreen;
    context.navigator()->push(screen);
    SceneWaits::settle();
    SceneWaits::waitUntil([screen] { return !screen->isLoading(); }, QStringLiteral("the saved stations read"));
    press(screen, QStringLiteral("collectButton"));
    // Gives the collection up to 30 seconds to end before the picture.
    SceneWaits::waitUntil(
        [screen] { return !screen->isProcessing(); }, QStringLiteral("the collection's end"), std::chrono::seconds(30));
}

// The first station answers with its alarms, the second refuses the saved password and the third
// is not checked yet.
void showAlarmWatch(AppContext &context)
{
    saveStations(context);
    MultiConnectionDBManager manager(PlatformServices::instance().secretStore());
    if (manager.connectDB()) {
        QList<MCStation> stations
            = SceneWaits::finished(manager.getDBStations(), QStringLiteral("the saved stations read"))
                  .value_or(QList<MCStation>())
                  .value_or(QList<MCStation>());
        // The first two stations point at the alarmed logger: index 0 with the right password and
        // index 1 with a wrong one, which the logger refuses.
        for (qsizetype index = 0; index < stations.size() && index < 2; ++index) {
            stations[index].ip = alarmedLogger().address();
            stations[index].password = index == 0 ? QStringLiteral("secret") : QStringLiteral("wrong");
            SceneWaits::finished(manager.insertDBStations(stations.at(index)), QStringLiteral("a station saved"));
        }
        // The last station is sent to silentStation(), whose check stays open while the scene
        // runs.
        stations.last().ip = silentStation();
        SceneWaits::finished(manager.insertDBStations(stations.last()), QStringLiteral("a station saved"));
    }
    context.navigator()->replaceAll(new Choose_Function_Screen);
    auto *list = new MultiConnectionScreen;
    context.navigator()->push(list);
    SceneWaits::settle();
    SceneWaits::waitUntil([list] { return !list->isLoading(); }, QStringLiteral("the saved stations read"));
    // The first check soon after the screen opens; the third station's outlasts the scene, so that no
    // second one starts.
    TimerIntervals::setInterval(TimerInterval::AlarmAutoCheck, std::chrono::milliseconds(50));
    // Opens the alarm watch from the list; it becomes the navigator's current screen.
    press(list, QStringLiteral("notificationsButton"));
    // A QPointer, so the wait sees null if the screen goes away; the cast also gives null when the
    // current screen is not a NotificationsScreen.
    const QPointer<NotificationsScreen> watch
        = qobject_cast<NotificationsScreen *>(context.navigator()->currentScreen());
    SceneWaits::waitUntil(
        [&watch] {
            // A card counts as checked once it exists and has left the Waiting status.
            const auto checked = [&watch](qsizetype index) {
                return watch->cards().size() > index && watch->cards().at(index)->status() != NotificationCard::Waiting;
            };
            // Only the first two cards are awaited, since the third station never answers and its
            // card stays Waiting.
            return watch && checked(0) && checked(1);
        },
        QStringLiteral("the first two stations' alarms checked"));
    // Puts every interval back, so later scenes run with the normal timers.
    TimerIntervals::resetAll();
}

// Station scenes given no size use 1280 by 800; alarm_watch_narrow is the only narrow one given a
// taller height, 1100.
const ScreenshotRegistration scenes[] = {
    ScreenshotRegistration({ QStringLiteral("station_list"), [](AppContext &context) { showStationList(context); } }),
    ScreenshotRegistration({ QStringLiteral("station_list_narrow"),
        [](AppContext &context) { showStationList(context); }, narrowWindow() }),
    ScreenshotRegistration(
        { QStringLiteral("station_list_wide"), [](AppContext &context) { showStationList(context); }, wideWindow() }),
    ScreenshotRegistration({ QStringLiteral("station_list_menu"), showStationMenu }),
    ScreenshotRegistration({ QStringLiteral("station_list_menu_narrow"), showStationMenu, narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("station_list_workbook_sheet"), showWorkbookSheet }),
    ScreenshotRegistration({ QStringLiteral("station_list_workbook_sheet_narrow"), showWorkbookSheet, narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("station_list_add_station"), showAddStation }),
    ScreenshotRegistration({ QStringLiteral("station_list_add_station_narrow"), showAddStation, narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("station_list_station_not_added"), showStationNotAdded }),
    ScreenshotRegistration(
        { QStringLiteral("station_list_station_not_added_narrow"), showStationNotAdded, narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("station_list_collected"), showCollectedStationList }),
    ScreenshotRegistration(
        { QStringLiteral("station_list_collected_narrow"), showCollectedStationList, narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("station_list_collected_wide"), showCollectedStationList, wideWindow() }),
    ScreenshotRegistration({ QStringLiteral("alarm_watch"), showAlarmWatch }),
    ScreenshotRegistration({ QStringLiteral("alarm_watch_narrow"), showAlarmWatch, narrowWindow(1100) }),
    ScreenshotRegistration({ QStringLiteral("alarm_watch_wide"), showAlarmWatch, wideWindow() }),
};

} // namespace
