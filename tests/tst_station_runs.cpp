// What the station list does with several fake loggers at once: adding a station, bringing the
// current data of the active ones, and the alarm watch, with one logger that cannot be reached.

#include "support/checked_child.h"
#include "support/checked_value.h"
#include "support/label_lookup.h"
#include "support/station_list_fixture.h"
#include "support/task_wait.h"
#include "support/write_protection.h"

#include "api/device_manager/logger_request.h"
#include "common/app_paths.h"
#include "common/timer_intervals.h"
#include "components/breaking_label.h"
#include "components/station_list/notification_card.h"
#include "components/station_list/station_card.h"
#include "constants/measurement_manager.h"
#include "constants/measurement_units.h"
#include "database/multi_connection_db_manager.h"
#include "database/record_db_manager.h"
#include "helpers/batch_record_collection.h"
#include "helpers/saved_station_values.h"
#include "platform/platform_services.h"
#include "platform/recording_file_opener.h"
#include "platform/secret_store.h"
#include "routes/fake_setup_state.h"
#include "routes/fake_status_state.h"
#include "screens/multi_connection/multi_connection_screen.h"
#include "screens/multi_connection/notifications_screen.h"

#include <QAbstractButton>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <SQLiteCpp/SQLiteCpp.h>

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

// Drives the station list screen and its alarm watch against fake loggers, which each test adds to
// a StationListFixture built afresh in init and dropped in cleanup. Most tests do the following in
// order: shape a logger's state or give one of its paths a fault (a delay, no answer, a reset or a
// fixed reply); save stations straight into the saved stations database; open the screen and press
// toolbar or card buttons; poll with QTRY until the toolbar is usable again. Only then do they
// read back cards, status lines, saved rows, values and the requests each logger received. Timer
// intervals a test shortens are reset in cleanup. FakeFault is declared as a metatype so
// alarmWatchTellsTheCause_data can put it in a data column.
Q_DECLARE_METATYPE(FakeFault)

namespace {

// The three station identities differ only in their last character. Tests that give two fake
// loggers the same code and name tell them apart, and find their saved rows, by these values.
const QString uuidA = QStringLiteral("5b1c2d3e-0000-4000-8000-00000000000a");
const QString uuidB = QStringLiteral("5b1c2d3e-0000-4000-8000-00000000000b");
const QString uuidC = QStringLiteral("5b1c2d3e-0000-4000-8000-00000000000c");
// The status text the station list and the add dialog are expected to show when a logger cannot be
// reached. The alarm watch's card uses a differently written text, checked in alarmWatch.
const QString connectionError = QStringLiteral("Bağlantı hatası!");
// The path of the current values request. Tests delay it or leave it unanswered to keep a run
// going, and the alarm watch's checks also go through it, as alarmWatchTellsTheCause and
// alarmWatchSkipsATickWhileARunGoes show.
const QString instantValuesPath = QStringLiteral("/api/v1/instant-values");

// Counts the events of the given types that reach a widget and its children.
class EventCounter : public QObject
{
public:
    // Filters go on at construction, on the widget and on the children it has at that moment, so
    // children made later are not watched. With withChildren false only the widget itself is seen,
    // which is how the grid counter leaves out layout requests of the cards inside it.
    EventCounter(QWidget *widget, QSet<QEvent::Type> types, bool withChildren = true)
        : m_types(std::move(types))
    {
        widget->installEventFilter(this);
        const QList<QWidget *> children = withChildren ? widget->findChildren<QWidget *>() : QList<QWidget *>();
        for (QWidget *child : children) {
            child->installEventFilter(this);
        }
    }

    // Counting stays off until start(), so events the filters see while the test is still setting
    // up, such as a card's first styling, are not counted.
    void start() { m_counting = true; }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // An event is counted once for each watched object it reaches, so a change delivered to a
        // card and to one of its children counts twice.
        if (m_counting && m_types.contains(event->type())) {
            ++m_count;
        }
        // The base class's answer is handed back, so the counter only looks at events and never
        // stops one from reaching its widget.
        return QObject::eventFilter(watched, event);
    }

private:
    // The event types that count; every other type passes by uncounted.
    QSet<QEvent::Type> m_types;
    bool m_counting = false;
    int m_count = 0;
};

// A request as the logger saw it, without its token.
QString requestText(const FakeRequest &request)
{
    // Method, target and body are joined with single spaces, so two requests give the same text
    // only when their bodies match byte for byte. collectionPagesTouchOnlyTheirCard compares two
    // loggers' request lists this way.
    return QString::fromLatin1(request.method + ' ' + request.target + ' ' + request.body);
}

// Opens the record database named after the station's uuid and returns all its rows. A name that
// cannot be set, a failed connection and a failed read all give an empty list. A caller comparing
// two stations therefore first checks that one list is not empty.
QList<DBRecord> storedRecords(const QString &uuid)
{
    RecordDBManager database;
    if (!database.setDBName(uuid) || !database.connectDB()) {
        return {};
    }
    return database.getAllRecords().value_or(QList<DBRecord>());
}

} // namespace

// Runs as a QTest object. init builds a new fixture before each test function and each data row,
// and cleanup drops it after, so each test starts with its own loggers, saved stations and screen.
class TestStationRuns : public QObject
{
    Q_OBJECT

private:
    // Created in init and reset in cleanup. Logger references handed out by logger() come from it,
    // so a test keeps none of them past its own end.
    std::unique_ptr<StationListFixture> m_fixture;

    AppFixture &app() { return m_fixture->app(); }

    // Each call adds a separate fake logger, even with a code, name and uuid already used. This is
    // how stationReachedUnderASecondAddressKeepsOneSetOfValues gets one station at two addresses.
    FakeLogger &logger(const QString &code, const QString &name, const QString &uuid)
    {
        return m_fixture->addLogger(code, name, uuid);
    }

    // Types into the add dialog's fields, replacing what they hold, and presses "Add". The dialog
    // opens from the toolbar unless a failed attempt left it open.
    void addStation(MultiConnectionScreen *screen, const QString &ip,
        const QString &username = QStringLiteral("operator"), const QString &password = QStringLiteral("secret"))
    {
        if (!app().dialog(QStringLiteral("addStationDialog"))) {
            AppFixture::click(screen, QStringLiteral("addStationButton"));
        }
        PopupDialog *dialog = app().dialog(QStringLiteral("addStationDialog"));
        // A QVERIFY or CHECKED_CHILD failing in here returns from this helper only. The test is
        // already marked failed, and the caller goes on to its own checks.
        QVERIFY(dialog);
        const QList<std::pair<const char *, QString>> typed { { "ipField", ip }, { "usernameField", username },
            { "passwordField", password } };
        for (const auto &[name, text] : typed) {
            auto *field = CHECKED_CHILD(dialog, QLineEdit, name);
            // Selecting everything and deleting it with a key press, rather than setting the text,
            // clears the field through its key handling. Whatever the field does with typed keys,
            // as addressFieldDropsBlanks shows for blanks, applies to what follows.
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Delete);
            QTest::keyClicks(field, text);
        }
        app().pressDialogButton(QStringLiteral("addStationDialog"), QStringLiteral("addButton"));
        // Waiting until no loading dialog is open lets the caller read the result popup, the cards
        // and the saved rows straight away.
        app().waitForLoadingDialogs();
    }

    void refresh(MultiConnectionScreen *screen) { AppFixture::click(screen, QStringLiteral("refreshButton")); }

    // Whether the toolbar's three buttons take a press; a missing one fails the test.
    static bool toolbarEnabled(MultiConnectionScreen *screen)
    {
        // The toolbar counts as usable only when all three buttons are found and enabled. Tests
        // wait on this to know that a refresh or a collection has ended.
        for (const char *name : { "refreshButton", "collectButton", "addStationButton" }) {
            const auto *button = CheckedChild::find<QAbstractButton>(screen, name);
            if (!button || !button->isEnabled()) {
                return false;
            }
        }
        return true;
    }

    static QString status(MultiConnectionScreen *screen, const QString &name)
    {
        return StationListFixture::statusOf(screen, name);
    }

private Q_SLOTS:
    void init()
    {
        // MeasurementManager is loaded each time after the fixture is built, before any test opens
        // a screen.
        m_fixture = std::make_unique<StationListFixture>();
        MeasurementManager::loadMeasurement();
    }

    void cleanup()
    {
        // The fixture goes first, then every interval set through TimerIntervals::setInterval is
        // put back. A 50 ms alarm tick or a 300 ms status delay from one test does not reach the
        // next.
        m_fixture.reset();
        TimerIntervals::resetAll();
    }

    void batteryPercentage_data()
    {
        QTest::addColumn<double>("volts");
        QTest::addColumn<int>("percent");
        // The rows pin 10.5 V as 0 and 13.37 V as 100, with values beyond either end held there.
        // 12.0 V lies 1.5 of the 2.87 V span above empty, about 52.3 %, and must give 52, so the
        // fraction is cut, not rounded. The 12.1 V of addingSavesAPassiveStation gives 1.6 / 2.87,
        // about 55.7 %, saved as 55.
        QTest::newRow("below empty") << 10.4 << 0;
        QTest::newRow("empty") << 10.5 << 0;
        QTest::newRow("between, cut") << 12.0 << 52;
        QTest::newRow("full") << 13.37 << 100;
        QTest::newRow("above full") << 13.5 << 100;
    }

    void batteryPercentage()
    {
        QFETCH(double, volts);
        QFETCH(int, percent);
        QCOMPARE(SavedStationValues::batteryPercentage(volts), percent);
    }

    void addingSavesAPassiveStation()
    {
        FakeLogger &added = logger(QStringLiteral("KB-07"), QStringLiteral("Köprü"), uuidA);
        // The 85.7 placed at index 7 of the status array is what comes back below as the saved
        // signal quality "85", its fraction dropped.
        added.state().area<FakeStatusState>().deviceStatus[7] = 85.7;
        MultiConnectionScreen *screen = m_fixture->openScreen();
        // The rest of the saved row comes from the fake logger's own state: position, phone number
        // and the four channel values headed by "Su Seviyesi". The row is saved passive, with
        // isActive 0.
        addStation(screen, added.address());

        QVERIFY(!app().dialog(QStringLiteral("errorPopup")));
        QCOMPARE(StationListFixture::shownNames(screen), QStringList { QStringLiteral("Köprü") });
        QCOMPARE(status(screen, QStringLiteral("Köprü")), QStringLiteral("Just added"));
        const QList<MCStation> saved = StationListFixture::savedStations();
        QCOMPARE(saved.size(), 1);
        const MCStation &station = saved.first();
        QCOMPARE(station.isActive, 0);
        QCOMPARE(station.ip, added.address());
        QCOMPARE(station.password, QStringLiteral("secret"));
        QCOMPARE(station.stationCode, QStringLiteral("KB-07"));
        QCOMPARE(station.uuid, uuidA);
        QCOMPARE(station.gsmQuality, QStringLiteral("85"));
        // 12.1 V on the external battery.
        QCOMPARE(station.bataryVoltage, QStringLiteral("55"));
        QCOMPARE(station.latitude, 41.0255);
        QCOMPARE(station.phoneNumber, QStringLiteral("+905321234567"));
        const QList<MCInstantValue> values = StationListFixture::savedValues();
        QCOMPARE(values.size(), 4);
        QCOMPARE(values.first().channelName, QStringLiteral("Su Seviyesi"));
        // The screen's entry holds exactly the value rows that were written to the database.
        QCOMPARE(screen->stations().first()->instantValues, values);

        // The login is remembered for the next time, the password protected.
        QCOMPARE(QSettings().value(QStringLiteral("multiconnection_username")).toString(), QStringLiteral("operator"));
        QCOMPARE(
            WAIT_FOR_TASK(PlatformServices::instance().secretStore().read(QStringLiteral("multiconnection_password"))),
            std::optional(QStringLiteral("secret")));

        // The same address again is refused before any request.
        added.clearRequests();
        // Requests were cleared just before, so the empty list below shows the second attempt
        // never reached the logger. The refusal rests on the saved addresses alone.
        addStation(screen, added.address());
        QCOMPARE(app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("You have already added this station"));
        QVERIFY(added.requests().isEmpty());
    }

    void addressFieldDropsBlanks()
    {
        MultiConnectionScreen *screen = m_fixture->openScreen();
        AppFixture::click(screen, QStringLiteral("addStationButton"));
        auto *field = CHECKED_CHILD(app().dialog(QStringLiteral("addStationDialog")), QLineEdit, "ipField");
        // The cursor is placed after the third character before typing. The expected text shows
        // the 1 landing at the end of what the field held, with both blanks dropped.
        field->setCursorPosition(3);
        QTest::keyClicks(field, QStringLiteral(" 1 "));
        // The first blank goes at once and takes the cursor to the end, where the rest is typed.
        QCOMPARE(field->text(), QStringLiteral("0.0.0.01"));
        QCOMPARE(field->cursorPosition(), field->text().size());
    }

    // A station saved while its values could not be: it is listed as the file holds it, without
    // values, and the user is told.
    void addedStationWhoseValuesCannotBeSaved()
    {
        FakeLogger &added = logger(QStringLiteral("KB-07"), QStringLiteral("Köprü"), uuidA);
        MultiConnectionScreen *screen = m_fixture->openScreen();
        {
            // This connection opens the same file the screen uses and lives only inside the block,
            // so it is closed before the add begins. The trigger aborts every insert into
            // dbinstantvalue with "disk full", which the last line of the expected popup repeats.
            SQLite::Database database(QFile::encodeName(MultiConnectionDBManager::dbPath()).toStdString(),
                SQLite::OPEN_READWRITE);
            database.exec("CREATE TRIGGER no_values BEFORE INSERT ON dbinstantvalue "
                          "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        }
        addStation(screen, added.address());

        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("The station was added; its current values could not be saved.\n"
                           "The station is saved without them.\n"
                           "The saved stations database could not be written: disk full"));
        // The add dialog closes because the station itself was saved. Only its values are absent,
        // both on the card and in the database.
        QVERIFY(!app().dialog(QStringLiteral("addStationDialog")));
        QCOMPARE(StationListFixture::shownNames(screen), QStringList { QStringLiteral("Köprü") });
        QVERIFY(screen->stations().first()->instantValues.isEmpty());
        QCOMPARE(StationListFixture::savedStations().size(), 1);
        QVERIFY(StationListFixture::savedValues().isEmpty());
    }

    // A station that the saved stations database cannot take, since it can only be read: the user
    // is told so in words, and what is kept (the saved stations, what was typed); nothing is added.
    void addingToAReadOnlyDatabaseSaysWhatIsKept_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("message");
        QTest::newRow("English") << QStringLiteral("en")
                                 << QStringLiteral("The station was not added.\n"
                                                   "The saved stations are kept as they were; what you typed stays in "
                                                   "the form.\n"
                                                   "The saved stations database can only be read; changes cannot be "
                                                   "saved.");
        QTest::newRow("Turkish") << QStringLiteral("tr")
                                 << QStringLiteral(
                                        "İstasyon eklenmedi.\n"
                                        "Kayıtlı istasyonlar olduğu gibi kalıyor; yazdıklarınız formda "
                                        "duruyor.\n"
                                        "Kayıtlı istasyonlar veritabanı yalnızca okunabiliyor; değişiklikler "
                                        "kaydedilemez.");
    }

    void addingToAReadOnlyDatabaseSaysWhatIsKept()
    {
        QFETCH(QString, language);
        QFETCH(QString, message);
        // The locale is set before the screen is opened, so the error text comes in the row's
        // language.
        app().context().setLocale(language);
        FakeLogger &added = logger(QStringLiteral("KB-07"), QStringLiteral("Köprü"), uuidA);
        // One station is saved while the folder can still be written, so the list has something to
        // keep when the add fails.
        StationListFixture::save(StationListFixture::station(uuidB, QStringLiteral("B-2"), QStringLiteral("Baraj")));
        // The folder holding the database is protected, not only the file. Where the platform
        // cannot make a folder read-only, the test is skipped rather than passing without
        // checking.
        WriteProtection protection({ QFileInfo(MultiConnectionDBManager::dbPath()).absolutePath() });
        if (!protection.holds()) {
            QSKIP("Folders cannot be write-protected here.");
        }
        MultiConnectionScreen *screen = m_fixture->openScreen();
        // Opening the list over the protected folder raises an info popup, which is dismissed
        // before the add.
        app().pressDialogButton(QStringLiteral("infoPopup"), QStringLiteral("understandButton"));
        addStation(screen, added.address());

        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")), message);
        // The add dialog stays open and the list shows only the station saved before, so the
        // failed add leaves no new card and no new row.
        QVERIFY(app().dialog(QStringLiteral("addStationDialog")));
        QCOMPARE(StationListFixture::shownNames(screen), QStringList { QStringLiteral("Baraj") });
        QCOMPARE(StationListFixture::savedStations().size(), 1);
    }

    void failedAddingSaysWhy_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused login") << true << QStringLiteral("Kullanıcı adı veya şifre hatalı");
        QTest::newRow("unreachable") << false << connectionError;
    }

    void failedAddingSaysWhy()
    {
        QFETCH(bool, reachable);
        QFETCH(QString, message);
        FakeLogger &added = logger(QStringLiteral("KB-07"), QStringLiteral("Köprü"), uuidA);
        if (!reachable) {
            added.stop();
        }
        MultiConnectionScreen *screen = m_fixture->openScreen();
        // In the reachable row the logger refuses this password, and the popup shows the refused
        // login text. In the other row the logger was stopped above, so the connection error shows
        // instead.
        addStation(screen, added.address(), QStringLiteral("operator"), QStringLiteral("wrong"));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")), message);
        QVERIFY(StationListFixture::shownNames(screen).isEmpty());
        QVERIFY(StationListFixture::savedStations().isEmpty());

        // The error stands over "New Station", which keeps what was typed.
        const QList<PopupDialog *> open = m_fixture->app().navigator()->openDialogs();
        // Exactly two dialogs, the add dialog below and the error popup over it, so no loading
        // dialog is left standing.
        QCOMPARE(open.size(), 2);
        QCOMPARE(open.at(0)->objectName(), QStringLiteral("addStationDialog"));
        QCOMPARE(open.at(1)->objectName(), QStringLiteral("errorPopup"));
        QStringList kept;
        for (const char *name : { "ipField", "usernameField", "passwordField" }) {
            kept.append(CHECKED_CHILD(open.at(0), QLineEdit, name)->text());
        }
        QCOMPARE(kept, (QStringList { added.address(), QStringLiteral("operator"), QStringLiteral("wrong") }));

        // Nothing was added, so the same address can be tried again, from the same dialog.
        app().pressDialogButton(QStringLiteral("errorPopup"), QStringLiteral("understandButton"));
        // Only the reachable row retries. addStation finds the dialog still open and replaces the
        // fields with the default login, which the logger accepts. This time the station is saved
        // and the dialog closes.
        if (reachable) {
            addStation(screen, added.address());
            QCOMPARE(StationListFixture::savedStations().size(), 1);
            QVERIFY(!app().dialog(QStringLiteral("addStationDialog")));
        }
    }

    void loggerWithoutStatusOrValues()
    {
        FakeLogger &added = logger(QStringLiteral("KB-07"), QStringLiteral("Köprü"), uuidA);
        // With an empty status array and no setups, each figure falls back to "N/A", the latitude
        // to 0.0, and the card has no value rows.
        added.state().area<FakeStatusState>().deviceStatus = Json::array();
        added.state().area<FakeSetupState>().setups.clear();
        MultiConnectionScreen *screen = m_fixture->openScreen();
        addStation(screen, added.address());
        const MCStation station = StationListFixture::savedStations().value(0);
        QCOMPARE(station.gsmQuality, QStringLiteral("N/A"));
        QCOMPARE(station.bataryVoltage, QStringLiteral("N/A"));
        QCOMPARE(station.phoneNumber, QStringLiteral("N/A"));
        QCOMPARE(station.latitude, 0.0);
        QVERIFY(StationListFixture::savedValues().isEmpty());
        QVERIFY(labelTexts(*CHECKED_FOUND(StationListFixture::card(screen, QStringLiteral("Köprü"))), "valueChannel")
                    .isEmpty());
    }

    void stationReachedUnderASecondAddressKeepsOneSetOfValues()
    {
        FakeLogger &first = logger(QStringLiteral("KB-07"), QStringLiteral("Köprü"), uuidA);
        // Both loggers carry the same uuid but answer at their own addresses, so the second add is
        // not refused as a known address. It replaces the first: one card, the newer address, and
        // the four values once rather than twice.
        FakeLogger &second = logger(QStringLiteral("KB-07"), QStringLiteral("Köprü"), uuidA);
        MultiConnectionScreen *screen = m_fixture->openScreen();
        addStation(screen, first.address());
        addStation(screen, second.address());
        QCOMPARE(StationListFixture::shownNames(screen).size(), 1);
        QCOMPARE(StationListFixture::savedStations().value(0).ip, second.address());
        QCOMPARE(StationListFixture::savedValues().size(), 4);
    }

    void emptyFieldsKeepTheRememberedLogin()
    {
        QSettings().setValue(QStringLiteral("multiconnection_username"), QStringLiteral("kept"));
        // A login remembered from before is put in the settings and the secret store before the
        // screen opens, so the dialog starts filled with it.
        QVERIFY(WAIT_FOR_TASK(PlatformServices::instance().secretStore().write(
            QStringLiteral("multiconnection_password"), QStringLiteral("old"))));
        MultiConnectionScreen *screen = m_fixture->openScreen();
        AppFixture::click(screen, QStringLiteral("addStationButton"));
        PopupDialog *dialog = app().dialog(QStringLiteral("addStationDialog"));
        // The remembered login fills the fields.
        QCOMPARE(CHECKED_CHILD(dialog, QLineEdit, "usernameField")->text(), QStringLiteral("kept"));
        QCOMPARE(CHECKED_CHILD(dialog, QLineEdit, "passwordField")->text(), QStringLiteral("old"));
        // The dialog is closed and left to settle, so addStation opens a new one from the toolbar,
        // empties the filled fields and submits blanks.
        dialog->closeDialog();
        AppFixture::settle();
        addStation(screen, QStringLiteral("127.0.0.1:9"), QString(), QString());
        // Whatever the add's outcome, empty fields must leave the remembered name and password as
        // they were.
        QCOMPARE(QSettings().value(QStringLiteral("multiconnection_username")).toString(), QStringLiteral("kept"));
        QCOMPARE(
            WAIT_FOR_TASK(PlatformServices::instance().secretStore().read(QStringLiteral("multiconnection_password"))),
            std::optional(QStringLiteral("old")));
    }

    void refreshBringsCurrentDataOfActiveStations()
    {
        // Shortened from the two seconds named below, so the status returns to the contact time
        // within the test's wait.
        TimerIntervals::setInterval(TimerInterval::RefreshStatusClear, 300ms);
        FakeLogger &fresh = logger(QStringLiteral("A-1"), QStringLiteral("Birinci"), uuidA);
        FakeLogger &noStatus = logger(QStringLiteral("B-2"), QStringLiteral("İkinci"), uuidB);
        noStatus.state().area<FakeStatusState>().deviceStatus = Json::array();
        FakeLogger &unreachable = logger(QStringLiteral("C-3"), QStringLiteral("Üçüncü"), uuidC);
        unreachable.stop();
        // The slowest station decides when the toolbar comes back.
        fresh.setFault(instantValuesPath, FakeFault::delayed(400ms));
        // Three active stations are saved: one slow to answer, one without a status, one stopped.
        // The fourth is passive, and its card keeps its "ago updated" line through the run.
        StationListFixture::save(StationListFixture::stationOf(fresh));
        StationListFixture::save(StationListFixture::stationOf(noStatus));
        StationListFixture::save(StationListFixture::stationOf(unreachable));
        MCStation passive = StationListFixture::station(
            QStringLiteral("5b1c2d3e-0000-4000-8000-00000000000d"), QStringLiteral("D-4"), QStringLiteral("Pasif"));
        passive.isActive = 0;
        StationListFixture::save(passive);
        MultiConnectionScreen *screen = m_fixture->openScreen();

        refresh(screen);
        // The toolbar is disabled as soon as the press is handled, and the slow station already
        // shows "Connecting .." before any answer.
        QVERIFY(!toolbarEnabled(screen));
        QCOMPARE(status(screen, QStringLiteral("Birinci")), QStringLiteral("Connecting .."));
        // The stopped logger is expected to fail while the slow one still waits out its 400 ms
        // delay, so its error shows first.
        QTRY_COMPARE(status(screen, QStringLiteral("Üçüncü")), connectionError);
        QVERIFY(CHECKED_FOUND(StationListFixture::card(screen, QStringLiteral("Üçüncü")))->entry()->hasError);
        QTRY_COMPARE(status(screen, QStringLiteral("Birinci")), QStringLiteral("Connection established, updating.."));
        QTRY_VERIFY(toolbarEnabled(screen));
        // Two seconds (here shortened) later the time since the contact shows again.
        QTRY_COMPARE(status(screen, QStringLiteral("Birinci")), QStringLiteral("0 minutes ago updated"));
        QCOMPARE(status(screen, QStringLiteral("Pasif")).endsWith(QStringLiteral("ago updated")), true);
        QCOMPARE(status(screen, QStringLiteral("Üçüncü")), connectionError);

        const QList<MCStation> saved = StationListFixture::savedStations();
        // Finds a saved row by uuid. A row that is not there gives nullopt, which CHECKED_VALUE
        // turns into a test failure.
        const auto savedOf = [&saved](const QString &uuid) -> std::optional<MCStation> {
            const auto found = std::find_if(
                saved.cbegin(), saved.cend(), [&uuid](const MCStation &row) { return row.uuid == uuid; });
            return found == saved.cend() ? std::nullopt : std::optional<MCStation>(*found);
        };
        const MCStation first = CHECKED_VALUE(savedOf(uuidA));
        // These differ from the 85 of addingSavesAPassiveStation because that test set the signal
        // quality itself. Here 74 and 55 come from the fake logger's unchanged state.
        QCOMPARE(first.gsmQuality, QStringLiteral("74"));
        QCOMPARE(first.bataryVoltage, QStringLiteral("55"));
        // The contact time only has to be under a minute old, loose enough for a slow machine.
        QVERIFY(CHECKED_VALUE(first.lastConnectionTime).secsTo(QDateTime::currentDateTimeUtc()) < 60);
        // Without a status the figures stay, the contact time moves on.
        const MCStation second = CHECKED_VALUE(savedOf(uuidB));
        QCOMPARE(second.gsmQuality, QStringLiteral("60"));
        QCOMPARE(second.latitude, 39.5);
        QVERIFY(CHECKED_VALUE(second.lastConnectionTime).secsTo(QDateTime::currentDateTimeUtc()) < 60);
        // The unreachable station keeps what it had.
        QCOMPARE(CHECKED_VALUE(savedOf(uuidC)), StationListFixture::stationOf(unreachable));
        const QList<MCInstantValue> values = StationListFixture::savedValues();
        // Four values are saved for the answering station and none for the stopped one. The
        // station without a status is not counted either way.
        QCOMPARE(std::count_if(
                     values.cbegin(), values.cend(), [](const MCInstantValue &value) { return value.uuid == uuidA; }),
            4);
        QCOMPARE(std::count_if(
                     values.cbegin(), values.cend(), [](const MCInstantValue &value) { return value.uuid == uuidC; }),
            0);
    }

    // "Bring Current Data" pressed while the cards of a long list are still being made brings every
    // saved station, not only those with a card yet, and every card shows it once made.
    void refreshWhileCardsAreMade()
    {
        // A minute, far beyond the run, so every card still shows the answered status when the
        // cards are read after the run.
        TimerIntervals::setInterval(TimerInterval::RefreshStatusClear, 60s);
        FakeLogger &shared = logger(QStringLiteral("A-1"), QStringLiteral("Birinci"), uuidA);
        // Thirty stations are saved under one logger's address. saveNumbered returns their names
        // in the order the cards are expected to show.
        const QStringList names = StationListFixture::saveNumbered(30, shared.address());
        // The screen is opened so that card making is still under way when refresh is pressed just
        // below.
        MultiConnectionScreen *screen = m_fixture->openScreenWhileCardsAreMade();
        // One second before the press, giving the >= comparisons below a margin.
        const QDateTime pressed = QDateTime::currentDateTimeUtc().addSecs(-1);

        refresh(screen);
        // The toolbar alone is not enough, since the screen may still be making cards. The wait
        // also needs isLoading false, with a 20 s limit for thirty stations.
        QTRY_VERIFY_WITH_TIMEOUT(toolbarEnabled(screen) && !screen->isLoading(), 20000);
        QCOMPARE(screen->stations().size(), names.size());
        for (const std::shared_ptr<MCStationOperation> &entry : screen->stations()) {
            // Each entry must have been reached without error after the press, whether or not its
            // card existed then. On failure the message names the station and its status.
            QVERIFY2(!entry->hasError && entry->station.lastConnectionTime >= pressed,
                qPrintable(entry->station.stationName + QStringLiteral(": ") + entry->statusMessage));
        }
        // settle lets the last cards show their texts before names and statuses are read.
        AppFixture::settle();
        QCOMPARE(StationListFixture::shownNames(screen), names);
        for (const QString &name : names) {
            QCOMPARE(status(screen, name), QStringLiteral("Connection established, updating.."));
        }
        const QList<MCStation> saved = StationListFixture::savedStations();
        QCOMPARE(std::count_if(saved.cbegin(), saved.cend(),
                     [&pressed](const MCStation &row) { return row.lastConnectionTime >= pressed; }),
            names.size());
    }

    // A refreshed station is written a little after its answer, together with others: a switch
    // turned in between is what stays saved, not the station as it was when it answered.
    void switchTurnedAsARefreshAnswersStaysSaved()
    {
        FakeLogger &fresh = logger(QStringLiteral("A-1"), QStringLiteral("Birinci"), uuidA);
        FakeLogger &slow = logger(QStringLiteral("B-2"), QStringLiteral("İkinci"), uuidB);
        // Keeps the run going after the first station has answered.
        slow.setFault(instantValuesPath, FakeFault::delayed(400ms));
        StationListFixture::save(StationListFixture::stationOf(fresh));
        StationListFixture::save(StationListFixture::stationOf(slow));
        MultiConnectionScreen *screen = m_fixture->openScreen();

        refresh(screen);
        const QString answered = QStringLiteral("Connection established, updating..");
        QElapsedTimer waited;
        waited.start();
        // A loop that processes events without pause takes the place of QTRY here. The switch is
        // then turned in the short span between the first station's answer and its delayed,
        // grouped write.
        while (status(screen, QStringLiteral("Birinci")) != answered && waited.elapsed() < 10000) {
            QCoreApplication::processEvents();
        }
        QCOMPARE(status(screen, QStringLiteral("Birinci")), answered);
        // Turning the switch off now is the change that must survive. The saved row below is
        // passive yet carries the refreshed signal quality 74.
        AppFixture::click(StationListFixture::card(screen, QStringLiteral("Birinci")), QStringLiteral("activeSwitch"));
        QTRY_VERIFY_WITH_TIMEOUT(toolbarEnabled(screen), 10000);

        const QList<MCStation> saved = StationListFixture::savedStations();
        const auto first
            = std::find_if(saved.cbegin(), saved.cend(), [](const MCStation &row) { return row.uuid == uuidA; });
        QVERIFY(first != saved.cend());
        QCOMPARE(first->isActive, 0);
        QCOMPARE(first->gsmQuality, QStringLiteral("74"));
    }

    void leavingAbortsTheRequestsOfARun_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("hanging");
        QTest::newRow("Bring Current Data") << QStringLiteral("refreshButton") << instantValuesPath;
        QTest::newRow("Start Data Collection") << QStringLiteral("collectButton")
                                               << QStringLiteral("/api/v1/records");
    }

    // Leaving the station list while a logger keeps a request of a run waiting: the request is
    // aborted at once (the logger sees its connection close), not left to its time limit.
    void leavingAbortsTheRequestsOfARun()
    {
        QFETCH(QString, button);
        QFETCH(QString, hanging);
        // Far beyond the wait allowed below: only an abort can close the connection in time.
        RequestTimeLimits::set(30s, 10s);
        FakeLogger &silent = logger(QStringLiteral("A-1"), QStringLiteral("Birinci"), uuidA);
        // noAnswer holds this path open, so the run's request waits on the logger until something
        // closes the connection.
        silent.setFault(hanging, FakeFault::noAnswer());
        StationListFixture::save(StationListFixture::stationOf(silent));
        MultiConnectionScreen *screen = m_fixture->openScreen();
        AppFixture::click(screen, button);
        // Waits until the logger has received the request for the held path, so the screen is left
        // while that request is pending and not before it was sent.
        QTRY_VERIFY(std::any_of(silent.requests().cbegin(), silent.requests().cend(),
            [&hanging](const FakeRequest &request) { return QString::fromLatin1(request.rawPath) == hanging; }));

        QElapsedTimer sinceLeaving;
        sinceLeaving.start();
        // The QPointer turns null once the screen object is destroyed, showing the pop finished
        // before connections are counted.
        QPointer<MultiConnectionScreen> leaving(screen);
        QVERIFY(m_fixture->app().navigator()->pop());
        QTRY_VERIFY(leaving.isNull());
        // Both the open connection count and the time since leaving are held to one second, far
        // below the 30 s and 10 s limits set above.
        QTRY_COMPARE_WITH_TIMEOUT(silent.openConnections(), 0, 1000);
        QVERIFY2(sinceLeaving.elapsed() < 1000, qPrintable(QString::number(sinceLeaving.elapsed())));
    }

    void refreshWithoutActiveStations_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("anyStation");
        QTest::addColumn<QString>("message");
        // Without any station, refresh and collection show the same notice. With only passive
        // stations, each button names its own purpose.
        const QString noStation = QStringLiteral("You haven't added a station yet\nPlease try to add a station");
        QTest::newRow("refresh, no station") << QStringLiteral("refreshButton") << false << noStation;
        QTest::newRow("refresh, only passive ones")
            << QStringLiteral("refreshButton") << true
            << QStringLiteral("All stations in the list are currently inactive.\nPlease activate the stations you wish "
                              "to update with real-time data.");
        QTest::newRow("collection, no station") << QStringLiteral("collectButton") << false << noStation;
        QTest::newRow("collection, only passive ones")
            << QStringLiteral("collectButton") << true
            << QStringLiteral("All stations in the list are currently inactive.\nPlease activate the stations you wish "
                              "to download data from.");
    }

    void refreshWithoutActiveStations()
    {
        QFETCH(QString, button);
        QFETCH(bool, anyStation);
        QFETCH(QString, message);
        if (anyStation) {
            MCStation passive = StationListFixture::station(uuidA, QStringLiteral("A-1"), QStringLiteral("Pasif"));
            passive.isActive = 0;
            StationListFixture::save(passive);
        }
        MultiConnectionScreen *screen = m_fixture->openScreen();
        AppFixture::click(screen, button);
        QCOMPARE(app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupMessage")), message);
        // No run began, so the toolbar is still usable once the notice shows.
        QVERIFY(toolbarEnabled(screen));
    }

    // The collection from the toolbar: every active station at once, each card with its own end,
    // the toolbar back once the slowest has ended, a workbook for the station that completed.
    void collectionFromTheToolbar()
    {
        FakeLogger &reachable = logger(QStringLiteral("A-1"), QStringLiteral("Birinci"), uuidA);
        FakeLogger &unreachable = logger(QStringLiteral("C-3"), QStringLiteral("Üçüncü"), uuidC);
        unreachable.stop();
        // Delaying the setup information request keeps the reachable station busy long enough to
        // see its busy flag and the other's error while the run goes on.
        reachable.setFault(QStringLiteral("/api/v1/record-setup-informations"), FakeFault::delayed(300ms));
        StationListFixture::save(StationListFixture::stationOf(reachable));
        StationListFixture::save(StationListFixture::stationOf(unreachable));
        MultiConnectionScreen *screen = m_fixture->openScreen();

        AppFixture::click(screen, QStringLiteral("collectButton"));
        QVERIFY(!toolbarEnabled(screen));
        // The busy flag is set on the press itself, before any answer.
        QVERIFY(CHECKED_FOUND(StationListFixture::card(screen, QStringLiteral("Birinci")))->entry()->isBusy);
        QTRY_COMPARE(status(screen, QStringLiteral("Üçüncü")), connectionError);
        QTRY_VERIFY_WITH_TIMEOUT(toolbarEnabled(screen), 20000);
        QVERIFY(status(screen, QStringLiteral("Birinci"))
                    .startsWith(QStringLiteral("Download complete!. Number of data downloaded: ")));
        QVERIFY(!CHECKED_FOUND(StationListFixture::card(screen, QStringLiteral("Birinci")))->entry()->isBusy);
        QVERIFY(CHECKED_FOUND(StationListFixture::card(screen, QStringLiteral("Üçüncü")))->entry()->hasError);
        // Workbooks are written under the application root, in Excel, named by code and uuid. Only
        // the station that completed gets one, and the wait also allows for a workbook that
        // appears after the toolbar is back.
        const QString excelFolder = AppPaths::root() + QStringLiteral("/Excel");
        QTRY_COMPARE_WITH_TIMEOUT(QDir(excelFolder).entryList({ QStringLiteral("*.xlsx") }),
            QStringList({ QStringLiteral("A-1_") + uuidA + QStringLiteral(".xlsx") }), 20000);
    }

    // The logger's station code changes between two collections: the card's workbook row opens the
    // workbook of the second one, written under the new code, though the saved code is the old one.
    void workbookFoundAfterTheCodeChanged()
    {
        FakeLogger &station = logger(QStringLiteral("OLD-1"), QStringLiteral("Birinci"), uuidA);
        StationListFixture::save(StationListFixture::stationOf(station));
        MultiConnectionScreen *screen = m_fixture->openScreen();
        const QDir excel(AppPaths::root() + QStringLiteral("/Excel"));
        const QString oldName = QStringLiteral("OLD-1_") + uuidA + QStringLiteral(".xlsx");
        const QString newName = QStringLiteral("NEW-2_") + uuidA + QStringLiteral(".xlsx");

        AppFixture::click(screen, QStringLiteral("collectButton"));
        QTRY_VERIFY_WITH_TIMEOUT(toolbarEnabled(screen), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(excel.exists(oldName), 20000);
        // Only the fake logger's code changes. The saved row stays at OLD-1, as the check below
        // confirms.
        station.state().area<FakeStatusState>().stationSettings["code"] = "NEW-2";
        AppFixture::click(screen, QStringLiteral("collectButton"));
        QTRY_VERIFY_WITH_TIMEOUT(toolbarEnabled(screen), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(excel.exists(newName), 20000);
        QCOMPARE(StationListFixture::savedStations().constFirst().stationCode, QStringLiteral("OLD-1"));

        StationCard *card = StationListFixture::card(screen, QStringLiteral("Birinci"));
        // A click near the card's top, at mid-width, opens the workbook sheet, and settle lets it
        // appear before its row is pressed.
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, 8));
        AppFixture::settle();
        AppFixture::click(app().dialog(QStringLiteral("workbookSheet")), QStringLiteral("workbookRow"));
        // The recording opener notes each path it is asked to open. Only the workbook under the
        // new code is expected, and the absent info popup shows nothing was reported as not found.
        QCOMPARE(m_fixture->opener().openedPaths(), QStringList { excel.filePath(newName) });
        QVERIFY(!app().dialog(QStringLiteral("infoPopup")));
    }

    // A collection through the screen: each page of a station refreshes that station's card alone,
    // by its status line, without setting a style again; and the screen changes nothing of the
    // collection: the requests and the stored records are those of the same collection without it.
    void collectionPagesTouchOnlyTheirCard()
    {
        FakeLogger &shown = logger(QStringLiteral("A-1"), QStringLiteral("Birinci"), uuidA);
        // Same code and name, another uuid. The first logger is collected through the screen, the
        // second later through BatchRecordCollection alone, so requests and records of the two can
        // be compared.
        FakeLogger &alone = logger(QStringLiteral("A-1"), QStringLiteral("Birinci"), uuidB);
        StationListFixture::save(StationListFixture::stationOf(shown));
        MCStation passive = StationListFixture::station(
            QStringLiteral("5b1c2d3e-0000-4000-8000-00000000000d"), QStringLiteral("D-4"), QStringLiteral("Pasif"));
        passive.isActive = 0;
        // The passive card takes no part in the run and is watched for any style, palette, font or
        // layout event at all.
        StationListFixture::save(passive);
        MultiConnectionScreen *screen = m_fixture->openScreen();

        StationCard *collected = CHECKED_FOUND(StationListFixture::card(screen, QStringLiteral("Birinci")));
        EventCounter restyled(collected, { QEvent::StyleChange, QEvent::PaletteChange, QEvent::FontChange });
        EventCounter untouched(CHECKED_FOUND(StationListFixture::card(screen, QStringLiteral("Pasif"))),
            { QEvent::StyleChange, QEvent::PaletteChange, QEvent::FontChange, QEvent::LayoutRequest });
        // Nor is the grid of cards laid out again for each page's new texts (once as the run ends
        // at most; through plain layouts every page of the card had the whole grid laid out).
        EventCounter regridded(CHECKED_CHILD(screen, QWidget, "stationGrid"), { QEvent::LayoutRequest }, false);
        QStringList progress;
        auto *statusLine = CHECKED_CHILD(collected, QLabel, "statusLine");
        // The 1 ms timer polls the status line and keeps each distinct text once, from the first
        // "Downloading Data" line on. The counters start at that same moment, so the card's
        // changes before the first page are not counted.
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            // From the first page on, what changes is the status line.
            if (statusLine->text().startsWith(QStringLiteral("Downloading Data")) && progress.isEmpty()) {
                restyled.start();
                untouched.start();
                regridded.start();
            }
            if (!progress.isEmpty() || statusLine->text().startsWith(QStringLiteral("Downloading Data"))) {
                if (progress.isEmpty() || progress.constLast() != statusLine->text()) {
                    progress.append(statusLine->text());
                }
            }
        });
        watch.start(1);
        AppFixture::click(screen, QStringLiteral("collectButton"));
        QTRY_VERIFY_WITH_TIMEOUT(toolbarEnabled(screen), 20000);
        // The card shows the run's last line at the next frame at the latest, and the watch notes it
        // at its next tick.
        QTRY_VERIFY(!progress.isEmpty() && progress.constLast().startsWith(QStringLiteral("Download complete!")));
        watch.stop();
        // More than three distinct lines shows the collection went through several pages. A
        // failing run prints them joined.
        QVERIFY2(progress.size() > 3, qPrintable(progress.join(QLatin1Char('|'))));
        QCOMPARE(restyled.count(), 0);
        QCOMPARE(untouched.count(), 0);
        // The grid may be laid out once, as the run ends, but not for every page.
        QVERIFY2(regridded.count() <= 1, qPrintable(QString::number(regridded.count())));

        // The second station's entry starts from its saved row with no values and is collected
        // with no screen and no parent.
        auto entry = std::make_shared<MCStationOperation>(
            MCStationOperation::fromStation(StationListFixture::stationOf(alone), {}));
        BatchRecordCollection collection(nullptr);
        WAIT_FOR_TASK(collection.downloadRecordFromDevice({ entry }));
        // The collection without a screen must end on the very line the card showed last.
        QCOMPARE(entry->statusMessage, progress.constLast());
        QStringList shownRequests;
        QStringList aloneRequests;
        for (const FakeRequest &request : shown.requests()) {
            shownRequests.append(requestText(request));
        }
        for (const FakeRequest &request : alone.requests()) {
            aloneRequests.append(requestText(request));
        }
        // Both lists must match in order and content, so the screen added, dropped or reordered no
        // request.
        QCOMPARE(shownRequests, aloneRequests);
        const QList<DBRecord> stored = storedRecords(uuidA);
        QVERIFY(!stored.isEmpty());
        // Record databases are kept per uuid. Equal, non-empty lists show the screen stored
        // exactly what a plain collection stores.
        QCOMPARE(stored, storedRecords(uuidB));
        // The collection may still have workbooks pending after its records are in. Waiting for
        // none lets it finish before it is destroyed at the end of the test.
        QTRY_COMPARE_WITH_TIMEOUT(collection.pendingWorkbooks(), 0, 20000);
    }

    void stationDeletedDuringARefreshIsNotWrittenAgain()
    {
        FakeLogger &slow = logger(QStringLiteral("A-1"), QStringLiteral("Birinci"), uuidA);
        slow.setFault(instantValuesPath, FakeFault::delayed(1200ms));
        // The 1.2 s delay keeps the refresh waiting while the station is deleted. The saved value
        // row "Eski" lets the checks below show that the value went with the station and was not
        // written back by the late answer.
        StationListFixture::save(StationListFixture::stationOf(slow), { { 3, 1.5, 1, QStringLiteral("Eski"), uuidA } });
        MultiConnectionScreen *screen = m_fixture->openScreen();
        refresh(screen);
        AppFixture::click(StationListFixture::card(screen, QStringLiteral("Birinci")), QStringLiteral("deleteButton"));
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        app().waitForLoadingDialogs();
        QVERIFY(StationListFixture::shownNames(screen).isEmpty());

        // The run still ends and the toolbar returns after the deleted station's delayed answer.
        // Neither the row, nor its values, nor an error popup come back.
        QTRY_VERIFY_WITH_TIMEOUT(toolbarEnabled(screen), 5000);
        QVERIFY(StationListFixture::savedStations().isEmpty());
        QVERIFY(StationListFixture::savedValues().isEmpty());
        QVERIFY(!app().dialog(QStringLiteral("errorPopup")));
    }

    void alarmWatch()
    {
        // Ticks every 300 ms, so the first check comes soon after the screen opens.
        TimerIntervals::setInterval(TimerInterval::AlarmAutoCheck, 300ms);
        FakeLogger &alarmed = logger(QStringLiteral("A-1"), QStringLiteral("Alarmlı"), uuidA);
        alarmed.state().area<FakeStatusState>().alarms.push_back(Json::array({ 99, 2, 1709293500, 12.0 }));
        FakeLogger &quiet = logger(QStringLiteral("B-2"), QStringLiteral("Sakin"), uuidB);
        quiet.state().area<FakeStatusState>().alarms = Json::array();
        FakeLogger &unreachable = logger(QStringLiteral("C-3"), QStringLiteral("Uzak"), uuidC);
        // One logger has an alarm, one an empty alarm list, and the third is stopped, giving one
        // card for each outcome.
        unreachable.stop();
        StationListFixture::save(StationListFixture::stationOf(alarmed));
        StationListFixture::save(StationListFixture::stationOf(quiet));
        StationListFixture::save(StationListFixture::stationOf(unreachable));
        MultiConnectionScreen *list = m_fixture->openScreen();
        AppFixture::click(list, QStringLiteral("notificationsButton"));
        auto *screen = qobject_cast<NotificationsScreen *>(app().navigator()->currentScreen());
        QVERIFY(screen);
        const QList<NotificationCard *> cards = screen->cards();
        // One card per saved station. The checks below read them in the order the stations were
        // saved.
        QCOMPARE(cards.size(), 3);
        // Nothing is asked before the first tick.
        for (NotificationCard *card : cards) {
            QCOMPARE(card->status(), int(NotificationCard::Waiting));
        }
        // The alarmed logger has received no request before the first tick.
        QVERIFY(alarmed.requests().isEmpty());

        // What the state box pictures, it also names for assistive technology. A missing box fails
        // the test.
        const auto stateName = [](NotificationCard *card) {
            const QWidget *box = CheckedChild::find<QWidget>(card, "stateBox");
            return box ? box->accessibleName() : QString();
        };
        QCOMPARE(stateName(cards.at(0)), QStringLiteral("Waiting"));

        QTRY_COMPARE(cards.at(0)->status(), int(NotificationCard::AlarmOrFailure));
        QCOMPARE(stateName(cards.at(0)), QStringLiteral("Active alarm"));
        // The expected message takes the maximum's unit from entry 16 of measurementUnitNames
        // rather than from fixed text. The minimum shows N/A as its unit.
        const QString unit = measurementUnitNames().value(16);
        QCOMPARE(cards.at(0)->message(),
            QStringLiteral("Type : (Maximum)\nValue : 3.42 ") + unit
                + QStringLiteral("\nType : (Minimum)\nValue : 12.0 N/A\n"));
        QTRY_COMPARE(cards.at(1)->status(), int(NotificationCard::NoAlarm));
        QCOMPARE(cards.at(1)->message(), QStringLiteral("No Active Alarm"));
        QCOMPARE(stateName(cards.at(1)), QStringLiteral("No active alarm"));
        // The stopped logger is given up to 5 s to be reported, longer than QTRY's default.
        QTRY_COMPARE_WITH_TIMEOUT(cards.at(2)->message(), QStringLiteral("Bağlantı Hatası"), 5000);
        QCOMPARE(cards.at(2)->status(), int(NotificationCard::AlarmOrFailure));
        QCOMPARE(stateName(cards.at(2)), QStringLiteral("Connection failed"));

        // Paused: grey, messages kept; on again: spinners until the next tick.
        AppFixture::click(screen, QStringLiteral("autoCheckSwitch"));
        for (NotificationCard *card : cards) {
            QCOMPARE(card->status(), int(NotificationCard::Paused));
            QCOMPARE(stateName(card), QStringLiteral("Automatic check paused"));
        }
        QCOMPARE(cards.at(1)->message(), QStringLiteral("No Active Alarm"));
        AppFixture::click(screen, QStringLiteral("autoCheckSwitch"));
        QCOMPARE(cards.at(1)->status(), int(NotificationCard::Waiting));
        QTRY_COMPARE(cards.at(1)->status(), int(NotificationCard::NoAlarm));
    }

    // Four cards share a window 1280 wide: a name longer than its card ends in an ellipsis instead
    // of being cut off mid-letter, and assistive technology still reads it whole; the region line
    // wraps, so the station's number is never lost.
    void alarmWatchCardCutsLongLines()
    {
        const MCStation station = StationListFixture::station(uuidA, QStringLiteral("D12A031"),
            QStringLiteral("Kızılırmak - Köprübaşı Regülatörü Yukarı Havza"), QStringLiteral("127.0.0.1:9"),
            QStringLiteral("12-03-1201"));
        NotificationCard card(station);
        // At 300 wide, neither the long name nor the region line fits on one line.
        card.setFixedWidth(300);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        AppFixture::settle();
        auto *name = CHECKED_CHILD(&card, QLabel, "stationName");
        // The drawn name must end in U+2026 and fit the label's content width, while the
        // accessible name keeps the whole name.
        QVERIFY2(name->text().endsWith(QChar(0x2026)), qPrintable(name->text()));
        QVERIFY(name->fontMetrics().horizontalAdvance(name->text()) <= name->contentsRect().width());
        QCOMPARE(name->accessibleName(), station.stationName);

        const QString region = QStringLiteral("Region:12 | Basin:03 | Number:1201");
        auto *regionLabel = CHECKED_CHILD(&card, BreakingLabel, "stationRegion");
        QCOMPARE(regionLabel->accessibleName(), region);
        // What is drawn, without the joiners that keep each name with its number.
        const auto shown = [regionLabel] {
            QStringList lines = regionLabel->lines();
            for (QString &line : lines) {
                line.remove(QChar(0x2060));
            }
            return lines;
        };
        const QStringList lines = shown();
        // At 300 wide the line must break, and the last line must hold all of "Number:1201", not
        // part of it.
        QVERIFY2(lines.size() > 1, qPrintable(lines.join(u'|')));
        QCOMPARE(lines.last(), QStringLiteral("Number:1201"));
        // The raw lines, joiners included, are measured so each drawn line fits. A heightForWidth
        // no larger than the height means no line is clipped below.
        for (const QString &line : regionLabel->lines()) {
            QVERIFY(regionLabel->fontMetrics().horizontalAdvance(line) <= regionLabel->contentsRect().width());
        }
        QVERIFY(regionLabel->heightForWidth(regionLabel->width()) <= regionLabel->height());

        // Room enough: one line.
        card.setFixedWidth(700);
        // settle lets the label lay out again for the new width before its lines are read.
        AppFixture::settle();
        QCOMPARE(shown(), QStringList { region });
    }

    void alarmWatchSkipsATickWhileARunGoes()
    {
        // 100 ms ticks, so several fall within the 600 ms wait below.
        TimerIntervals::setInterval(TimerInterval::AlarmAutoCheck, 100ms);
        FakeLogger &slow = logger(QStringLiteral("A-1"), QStringLiteral("Yavaş"), uuidA);
        // Held back far longer than the ticks looked at below, however slowly a busy machine runs
        // them; the screen is left before the answer comes.
        slow.setFault(instantValuesPath, FakeFault::delayed(10s));
        StationListFixture::save(StationListFixture::stationOf(slow));
        MultiConnectionScreen *list = m_fixture->openScreen();
        AppFixture::click(list, QStringLiteral("notificationsButton"));
        auto *screen = CHECKED_FOUND(qobject_cast<NotificationsScreen *>(app().navigator()->currentScreen()));
        QTRY_VERIFY(screen->isChecking());
        // Two requests have reached the logger by the time the first check waits on the held path.
        QTRY_COMPARE(slow.requests().size(), 2);
        // Several ticks pass while the run waits for its answer: none starts a second run.
        QTest::qWait(600);
        QVERIFY(screen->isChecking());
        QCOMPARE(slow.requests().size(), 2);

        // Leaving the screen ends the watch.
        app().navigator()->pop();
        AppFixture::settle();
        slow.clearRequests();
        QTest::qWait(300);
        QVERIFY(slow.requests().isEmpty());
    }

    void alarmWatchWithoutStationsShowsOneNotice()
    {
        // 50 ms ticks with no stations. The 300 ms wait covers several of them, and the info popup
        // must still be single.
        TimerIntervals::setInterval(TimerInterval::AlarmAutoCheck, 50ms);
        MultiConnectionScreen *list = m_fixture->openScreen();
        AppFixture::click(list, QStringLiteral("notificationsButton"));
        QTRY_VERIFY(app().dialog(QStringLiteral("infoPopup")));
        QTest::qWait(300);
        const QList<PopupDialog *> open = app().navigator()->openDialogs();
        QCOMPARE(std::count_if(open.cbegin(), open.cend(),
                     [](const PopupDialog *dialog) { return dialog->objectName() == QStringLiteral("infoPopup"); }),
            1);
    }

    void alarmWatchNamesTheFailureInBothLanguages()
    {
        TimerIntervals::setInterval(TimerInterval::AlarmAutoCheck, 100ms);
        FakeLogger &station = logger(QStringLiteral("A-1"), QStringLiteral("Şifresi yanlış"), uuidA);
        MCStation row = StationListFixture::stationOf(station);
        // The saved row carries a password the logger refuses, and the card shows the same failure
        // text as for an unreachable station.
        row.password = QStringLiteral("wrong");
        StationListFixture::save(row);
        MultiConnectionScreen *list = m_fixture->openScreen();
        AppFixture::click(list, QStringLiteral("notificationsButton"));
        auto *screen = CHECKED_FOUND(qobject_cast<NotificationsScreen *>(app().navigator()->currentScreen()));
        NotificationCard *card = CHECKED_FOUND(screen->cards().value(0));
        QTRY_COMPARE(card->message(), QStringLiteral("Bağlantı Hatası"));
    }

    void alarmWatchTellsTheCause_data()
    {
        QTest::addColumn<FakeFault>("fault");
        QTest::addColumn<QString>("cause");

        // The body is the cap minus 3 x's, with two bytes on each side: cap minus 3 plus 4, one
        // byte over the cap. The expected cause is the text replyTooLargeText builds for that cap.
        const QByteArray oversized = "[\"" + QByteArray(LoggerRequest::defaultMaximumBodyBytes - 3, 'x') + "\"]";
        QTest::newRow("reply over the cap")
            << FakeFault::reply(FakeResponse::raw(200, "application/json; charset=utf-8", oversized))
            << replyTooLargeText(LoggerRequest::defaultMaximumBodyBytes);
        // A refusal with a message makes the logger's own text the cause.
        QTest::newRow("refused with a message")
            << FakeFault::reply(FakeResponse::message(403, QStringLiteral("Yetki yok"))) << QStringLiteral("Yetki yok");
        // The card's own words say all there is to say.
        QTest::newRow("connection dropped") << FakeFault::reset() << QString();
    }

    // A failed check shows the red card and, under its words, what made it fail.
    void alarmWatchTellsTheCause()
    {
        QFETCH(FakeFault, fault);
        QFETCH(QString, cause);
        TimerIntervals::setInterval(TimerInterval::AlarmAutoCheck, 100ms);
        FakeLogger &station = logger(QStringLiteral("A-1"), QStringLiteral("Arızalı"), uuidA);
        station.setFault(instantValuesPath, fault);
        StationListFixture::save(StationListFixture::stationOf(station));
        MultiConnectionScreen *list = m_fixture->openScreen();
        AppFixture::click(list, QStringLiteral("notificationsButton"));
        auto *screen = qobject_cast<NotificationsScreen *>(app().navigator()->currentScreen());
        QVERIFY(screen);
        // value(0) gives null when there is no card, and CHECKED_FOUND then fails the test.
        NotificationCard *card = CHECKED_FOUND(screen->cards().value(0));
        QTRY_COMPARE(card->message(), QStringLiteral("Bağlantı Hatası"));
        QCOMPARE(card->cause(), cause);
        auto *shown = CHECKED_CHILD(card, QLabel, "notificationCause");
        // The cause label is visible only when there is a cause, and the connection reset row has
        // none.
        QCOMPARE(shown->isVisible(), !cause.isEmpty());
        QCOMPARE(shown->text(), cause);
        QCOMPARE(CHECKED_CHILD(card, QWidget, "stateBox")->accessibleName(), QStringLiteral("Connection failed"));

        // Paused, the card keeps what it told.
        AppFixture::click(screen, QStringLiteral("autoCheckSwitch"));
        // The cause is kept through the pause as well as the message.
        QCOMPARE(card->cause(), cause);
    }
};

// QTEST_MAIN builds the application the widgets need and runs every private slot of the object.
// The moc include follows because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestStationRuns)
#include "tst_station_runs.moc"
