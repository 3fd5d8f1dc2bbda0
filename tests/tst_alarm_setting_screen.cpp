// The alarm settings screen and its edit form against the fake logger: reading, the table, adding,
// removing and editing on the screen, the SMS numbers, and sending everything in one request.

#include "support/checked_child.h"
#include "support/dashboard_fixture.h"
#include "support/label_lookup.h"
#include "support/table_parts.h"

#include "apimodels/json_variant.h"
#include "components/alarm_settings/alarm_edit_from.h"
#include "components/korvalis_resposive_table.h"
#include "components/message_bar.h"
#include "components/navigator.h"
#include "components/popup_dialog.h"
#include "providers/device_manager_notifier.h"
#include "routes/fake_settings_state.h"
#include "routes/fake_setup_state.h"
#include "screens/alarm_setting_screen.h"
#include "screens/device_info_screen.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

const QString alarmsPath = QStringLiteral("/api/v1/alarm-settings");
const QString setupId = QStringLiteral("c3b1f0e2-7a44-4d0b-8e3f-5a9c6d2e7f10");
// The detail read is the second request a screen sends on opening, and the setup_id in every PUT
// body must equal setupId, so the fake's active setup is expected to carry this id.
const QString detailPath = QStringLiteral("/api/v1/setups/details/") + setupId;

Json alarm(const char *name, int type, int channel, int id, int level, double reset, const char *numbers, int interval,
    double trigger)
{
    // Keys go in the same order the screen writes them, because nlohmann::ordered_json keeps
    // insertion order and the tests compare dumped JSON byte for byte.
    return { { "alarm_name", name }, { "alarm_type", type }, { "channel_id", channel }, { "id", id },
        { "level", level }, { "reset_value", reset }, { "sms_numbers", numbers }, { "sms_resend_interval", interval },
        { "trigger_value", trigger } };
}

void click(QWidget *widget)
{
    // child() hands back nullptr when a lookup fails, so the widget is checked here before the
    // click dereferences it.
    CHECKED_FOUND(widget);
    // settle() runs after the click so that queued slots, dialogs and layout changes are in place
    // before the caller asserts on them.
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    AppFixture::settle();
}

// Types each character as a key press carrying it, as a keyboard with that letter would.
void typeText(QWidget *field, const QString &text)
{
    for (const QChar character : text) {
        // Sending the text with Key_unknown lets characters with no Qt key code, such as 'Ş' or
        // 'ı', reach the field's input filter exactly as given.
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(character), Qt::NoModifier);
    }
}

// The root's child of that name; a missing one (or root) fails the test and gives nullptr.
template <typename T = QAbstractButton> T *child(QWidget *root, const QString &name)
{
    // The default type is QAbstractButton because most lookups here are buttons, so those calls
    // can omit the type.
    return CheckedChild::find<T>(root, name);
}

} // namespace

class TestAlarmSettingScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<DashboardFixture> m_fixture;

    AppFixture &app() { return m_fixture->app(); }
    FakeLogger &logger() { return m_fixture->logger(); }
    // This is a live reference into the fake's stored "settings" array. Assigning to it before
    // openScreen changes what the GET returns, and copying it gives the expected "updated" list.
    Json &storedAlarms() { return logger().state().area<FakeSettingsState>().alarmSettings["settings"]; }

    AlarmSettingScreen *openScreen()
    {
        // Logging in happens first and the request log is cleared after, so later counts see only
        // the screen's own reads; for example, loadShowsInstantValuesAndAlarms expects exactly 2.
        m_fixture->logIn(1);
        logger().clearRequests();
        auto *screen = app().openScreen(new AlarmSettingScreen);
        // A screen still busy after the wait gives nullptr, and each caller stops on
        // QVERIFY(screen).
        if (!waitIdle(screen)) {
            return nullptr;
        }
        return screen;
    }

    bool waitIdle(AlarmSettingScreen *screen)
    {
        // Settling before the wait lets the opening requests start. Settling after it delivers any
        // dialog the finished load posts.
        AppFixture::settle();
        // isBusy() is polled for up to 10000 ms; a timeout returns false rather than failing here.
        const bool idle = QTest::qWaitFor([screen] { return !screen->isBusy(); }, 10000);
        AppFixture::settle();
        return idle;
    }

    int rowCount(QWidget *screen)
    {
        // Indexes are counted from 0 upward and may be a wide-layout row or a narrow-layout card,
        // stopping at the first missing index. With tableRow_0 and tableRow_1 present, the count
        // is 2.
        int rows = 0;
        while (screen->findChild<QWidget *>(QStringLiteral("tableRow_%1").arg(rows))
            || screen->findChild<QWidget *>(QStringLiteral("tableCard_%1").arg(rows))) {
            ++rows;
        }
        return rows;
    }

    // The drawn texts of the table's line; none, and the test has failed, when the line is missing.
    QStringList cells(QWidget *screen, int row)
    {
        // Only the wide layout's tableRow_ lines are read, so this helper gives nothing useful on
        // the narrow card layout.
        return drawnTexts(child<QWidget>(screen, QStringLiteral("tableRow_%1").arg(row)));
    }

    // Presses the button in the open dialog of that name.
    void answer(const QString &dialog, const QString &button)
    {
        PopupDialog *popup = app().dialog(dialog);
        // A failing QVERIFY returns from this helper only, so the test is marked failed while its
        // remaining lines still run.
        QVERIFY2(popup, qPrintable(dialog));
        click(child(popup, button));
    }

    QList<FakeRequest> writes()
    {
        // Only PUT requests are kept, in logged order; clearRequests() also empties this list.
        QList<FakeRequest> puts;
        for (const FakeRequest &request : logger().requests()) {
            if (request.method == "PUT") {
                puts.append(request);
            }
        }
        return puts;
    }

    // Approves the changes and waits for the answer's dialog.
    void approve(AlarmSettingScreen *screen)
    {
        click(child(screen, QStringLiteral("approveButton")));
        // The confirmation title is checked as the screen spells it, so a change to that text
        // breaks every approve() call.
        QCOMPARE(app().dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupTitle")),
            QStringLiteral("Editting"));
        answer(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        // The wait accepts either the success or the failure popup, so both saving tests and
        // save-failure tests can use this helper. It gives up after 10000 ms.
        QVERIFY(QTest::qWaitFor(
            [this] { return app().dialog(QStringLiteral("infoPopup")) || app().dialog(QStringLiteral("errorPopup")); },
            10000));
    }

    // Opens the row's form with a tap on its line; nullptr, and the test has failed, when the line or
    // the form is missing.
    AlarmEditFrom *openForm(AlarmSettingScreen *screen, int row)
    {
        QWidget *line = child<QWidget>(screen, QStringLiteral("tableRow_%1").arg(row));
        if (!line) {
            return nullptr;
        }
        click(line);
        // The form is looked up anywhere under the screen, because opening a line places the form
        // inside the table.
        return CheckedChild::find<AlarmEditFrom>(screen);
    }

    // A form of its own, on the navigator, for the alarm given; Apply stores what it hands over.
    // None, and the test has failed, when the logger has no active setup or it does not read.
    AlarmEditFrom *showForm(const AlarmSettings &alarm, std::optional<AlarmSettings> &applied)
    {
        m_fixture->logIn(1);
        // The form needs the setup's channel list, and that comes from the fake's active setup
        // rather than from a screen's detail read.
        const Json *active = logger().state().area<FakeSetupState>().active();
        if (!active) {
            QTest::qFail("the logger has no active setup", __FILE__, __LINE__);
            return nullptr;
        }
        const Result<DeviceSetupDetail> setup = DeviceSetupDetail::fromJson(*active);
        if (!setup) {
            QTest::qFail(
                qPrintable(QStringLiteral("the active setup does not read: ") + setup.error()), __FILE__, __LINE__);
            return nullptr;
        }
        QVariantMap row = JsonVariant::toVariantMap(alarm.toJson());
        // The form reads its row from a variant map that carries an "index" entry beside the
        // alarm's JSON fields, so one is added here.
        row.insert(QStringLiteral("index"), 0);
        // The callback writes into the caller's optional by reference. That optional is a local in
        // each calling test and stays in scope while the form is used.
        auto *form = new AlarmEditFrom(row, *setup, [&applied](const AlarmSettings &result) { applied = result; });
        app().openScreen(form);
        return form;
    }

    static AlarmSettings newAlarm()
    {
        // The values match what addAlarmButton adds: the name "Alarm", type 2 (shown as "Minimum
        // Alarm (Less or Equal)"), stage 1, and -1 for both channel and id. The -1 channel shows
        // as "Please Make a Choice!", and id -1 is what a new alarm is sent with.
        AlarmSettings alarm;
        alarm.alarmName = QStringLiteral("Alarm");
        alarm.alarmType = 2;
        alarm.channelId = -1;
        alarm.id = -1;
        alarm.level = 1;
        return alarm;
    }

private Q_SLOTS:
    // A new fixture for each test function and each data row keeps edits to the fake's state from
    // leaking between cases.
    void init() { m_fixture = std::make_unique<DashboardFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void loadShowsInstantValuesAndAlarms()
    {
        InstantValue value;
        value.id = 1;
        value.name = QStringLiteral("Su Seviyesi");
        // The instant value is set before the screen opens. Its id 1 and name are what the first
        // row's channel cell is built from, with the device name added in brackets.
        app().context().deviceManagerNotifier().setInstantValues({ value });
        AlarmSettingScreen *screen = openScreen();
        QVERIFY(screen);

        // Opening reads the alarm settings first and then the setup detail, with no dialog left
        // open when both succeed.
        QCOMPARE(logger().requests().size(), 2);
        QCOMPARE(logger().requests().at(0).rawPath, alarmsPath.toUtf8());
        QCOMPARE(logger().requests().at(1).rawPath, detailPath.toUtf8());
        QVERIFY(app().navigator()->openDialogs().isEmpty());

        CHECKED_CHILD(screen, KorvalisResposiveTable, "instantValuesTable");
        QCOMPARE(labelText(*screen, "alarmHeading"), QStringLiteral("ALARM SETTINGS"));
        QCOMPARE(rowCount(screen), 2);
        // There are eight cells per line: name, channel, type, stage, trigger, reset, SMS numbers
        // and resend interval.
        QCOMPARE(cells(screen, 0),
            (QStringList { QStringLiteral("Seviye yüksek"), QStringLiteral("Su Seviyesi [Korvalis Pelkan-3]"),
                QStringLiteral("Maximum Alarm (Greater or Equal)"), QStringLiteral("1. Stage"), QStringLiteral("150.0"),
                QStringLiteral("140.0"), QStringLiteral("+905551112233"), QStringLiteral("60 dakika") }));
        // A row with two stored numbers shows them one per line in the numbers cell.
        QCOMPARE(cells(screen, 1).value(6), QStringLiteral("+905551112233\n+905554445566"));
    }

    void channelCells_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("cell");

        // Channel 3 belongs to a virtual sensor and is labelled with that sensor's table name. A
        // channel missing from the setup falls back to the placeholder text.
        QTest::newRow("virtual sensor's channel") << 3 << QStringLiteral("Debi [ABAK Tablosu Seviye/Debi]");
        QTest::newRow("channel the setup lacks") << 42 << QStringLiteral("Please Make a Choice!");
    }

    void channelCells()
    {
        QFETCH(int, channel);
        QFETCH(QString, cell);
        // One stored alarm replaces the fake's list, so row 0 is that alarm.
        storedAlarms() = Json::array({ alarm("A", 1, channel, 7, 1, 0.0, "", 0, 1.0) });
        AlarmSettingScreen *screen = openScreen();
        QVERIFY(screen);
        QCOMPARE(cells(screen, 0).value(1), cell);
    }

    void readFailures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<FakeFault>("fault");
        QTest::addColumn<bool>("documentHeld");
        QTest::addColumn<QString>("failure");

        // The body is cut off mid-object, so it fails to parse. Like a dropped connection, it
        // shows the generic connection text instead of a server message.
        const FakeFault badJson = FakeFault::reply(FakeResponse::raw(200, "application/json", "{\"setup_id\":"));
        const QString connection = QStringLiteral("Bağlantı hatası!");
        // documentHeld is true only when the settings read itself succeeded, as in the
        // setup-detail failures. No rows show in any of these cases.
        QTest::newRow("settings refused") << alarmsPath << FakeFault::status(500, { { "msg", "Sunucu hatası" } })
                                          << false << QStringLiteral("Sunucu hatası");
        QTest::newRow("settings not JSON") << alarmsPath << badJson << false << connection;
        QTest::newRow("settings connection dropped") << alarmsPath << FakeFault::reset() << false << connection;
        QTest::newRow("setup refused") << detailPath << FakeFault::status(404, { { "msg", "Kurulum yok" } }) << true
                                       << QStringLiteral("Kurulum yok");
        QTest::newRow("setup connection dropped") << detailPath << FakeFault::reset() << true << connection;
    }

    void readFailures()
    {
        QFETCH(QString, path);
        QFETCH(FakeFault, fault);
        QFETCH(bool, documentHeld);
        QFETCH(QString, failure);
        logger().setFault(path, fault);
        AlarmSettingScreen *screen = openScreen();
        QVERIFY(screen);

        QVERIFY(!app().dialog(QStringLiteral("loadingDialog")));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), QStringLiteral("Error"));
        // The screen's own sentence comes first, then a newline, then the server's "msg" or the
        // connection text.
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Alarm settings could not be read. Try again!\n") + failure);
        QCOMPARE(screen->alarmSettingsResponse().has_value(), documentHeld);
        QCOMPARE(rowCount(screen), 0);
        answer(QStringLiteral("errorPopup"), QStringLiteral("understandButton"));

        // Adding works on a held document even without rows to show it.
        click(child(screen, QStringLiteral("addAlarmButton")));
        // With a held document, adding grows the two stored alarms to 3. Without one, nothing is
        // added. Either way no rows are drawn, because drawing also needs the setup.
        QCOMPARE(screen->alarmSettingsResponse() ? screen->alarmSettingsResponse()->settings.size() : 0,
            documentHeld ? 3 : 0);
        QCOMPARE(rowCount(screen), 0);
    }

    void approveWithoutDocumentRefuses()
    {
        logger().setFault(alarmsPath, FakeFault::status(500, { { "msg", "Sunucu hatası" } }));
        AlarmSettingScreen *screen = openScreen();
        QVERIFY(screen);
        answer(QStringLiteral("errorPopup"), QStringLiteral("understandButton"));

        click(child(screen, QStringLiteral("approveButton")));
        // Approving with no document gives only an info popup: no confirmation question, no
        // loading dialog and no PUT.
        QCOMPARE(app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Alarm settings could not be read. Try again!"));
        QVERIFY(!app().dialog(QStringLiteral("questionPopup")));
        QVERIFY(!app().dialog(QStringLiteral("loadingDialog")));
        QVERIFY(writes().isEmpty());
    }

    void approvingUnchangedSendsTheWholeList()
    {
        const Json before = storedAlarms();
        AlarmSettingScreen *screen = openScreen();
        QVERIFY(screen);
        approve(screen);

        QCOMPARE(writes().size(), 1);
        const FakeRequest put = writes().at(0);
        QCOMPARE(put.rawPath, alarmsPath.toUtf8());
        // An unchanged save still sends every stored alarm in stored order under "updated", with
        // an empty "removed" list and the setup's id.
        const Json expected
            = { { "setup_id", setupId.toStdString() }, { "removed", Json::array() }, { "updated", before } };
        QCOMPARE(QByteArray::fromStdString(put.json().dump()), QByteArray::fromStdString(expected.dump()));
        QCOMPARE(
            app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupTitle")), QStringLiteral("Successful"));
        QCOMPARE(app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Alarm settings saved."));

        // Closing the success dialog reads everything again.
        logger().clearRequests();
        // The GET is delayed by 300 ms so that the loading dialog is still open when the next
        // check looks for it.
        logger().setFault(alarmsPath, FakeFault::delayed(300ms), "GET");
        answer(QStringLiteral("infoPopup"), QStringLiteral("understandButton"));
        QCOMPARE(app().dialogText(QStringLiteral("loadingDialog"), QStringLiteral("loadingText")),
            QStringLiteral("Reading alarm settings."));
        QVERIFY(waitIdle(screen));
        // The reload repeats both reads, settings and setup detail, and draws the two rows again.
        QCOMPARE(logger().requests().size(), 2);
        QCOMPARE(rowCount(screen), 2);
    }

    void removeAndAddThenApprove()
    {
        AlarmSettingScreen *screen = openScreen();
        QVERIFY(screen);
        click(child(screen, QStringLiteral("addAlarmButton")));
        // The added alarm goes at the end, so with two stored alarms it is at index 2.
        QCOMPARE(rowCount(screen), 3);
        QCOMPARE(cells(screen, 2).mid(0, 3),
            (QStringList { QStringLiteral("Alarm"), QStringLiteral("Please Make a Choice!"),
                QStringLiteral("Minimum Alarm (Less or Equal)") }));

        // Cancel keeps the alarm.
        click(child(child<QWidget>(screen, QStringLiteral("tableRow_0")), QStringLiteral("deleteAlarmButton")));
        QCOMPARE(app().dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupTitle")),
            QStringLiteral("To be removed!"));
        answer(QStringLiteral("questionPopup"), QStringLiteral("cancelButton"));
        QCOMPARE(rowCount(screen), 3);

        // The new alarm goes without a trace; the stored one is remembered.
        click(child(child<QWidget>(screen, QStringLiteral("tableRow_2")), QStringLiteral("deleteAlarmButton")));
        answer(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        // Removing the unsaved alarm (id -1) records nothing, because the logger never had it.
        QVERIFY(screen->removedAlarmIds().isEmpty());
        click(child(child<QWidget>(screen, QStringLiteral("tableRow_0")), QStringLiteral("deleteAlarmButton")));
        answer(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        // Removing stored row 0 records its id 1. The remaining line is the stored alarm that was
        // at index 1.
        QCOMPARE(screen->removedAlarmIds(), QList<int> { 1 });
        QCOMPARE(rowCount(screen), 1);
        QCOMPARE(cells(screen, 0).value(0), QStringLiteral("Debi düşük"));

        const Json kept = storedAlarms().at(1);
        approve(screen);
        const Json body = writes().at(0).json();
        // Only the kept alarm is sent under "updated"; the removed one travels by id alone.
        QCOMPARE(QByteArray::fromStdString(body["removed"].dump()), QByteArray("[1]"));
        QCOMPARE(
            QByteArray::fromStdString(body["updated"].dump()), QByteArray::fromStdString(Json::array({ kept }).dump()));
        answer(QStringLiteral("infoPopup"), QStringLiteral("understandButton"));
        QVERIFY(waitIdle(screen));
        QCOMPARE(rowCount(screen), 1);
        // A successful save followed by a successful reload clears the removed-id list.
        QVERIFY(screen->removedAlarmIds().isEmpty());
    }

    void sameStoredIdRemovedOnce()
    {
        // Both alarms carry id 5, so deleting row 0 twice removes both lines but records 5 only
        // once.
        storedAlarms()
            = Json::array({ alarm("A", 1, 1, 5, 1, 0.0, "", 0, 1.0), alarm("B", 1, 1, 5, 1, 0.0, "", 0, 2.0) });
        AlarmSettingScreen *screen = openScreen();
        QVERIFY(screen);
        for (int removal = 0; removal < 2; ++removal) {
            click(child(child<QWidget>(screen, QStringLiteral("tableRow_0")), QStringLiteral("deleteAlarmButton")));
            answer(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        }
        QCOMPARE(screen->removedAlarmIds(), QList<int> { 5 });
    }

    void addEditAndApproveStoresANewAlarm()
    {
        AlarmSettingScreen *screen = openScreen();
        QVERIFY(screen);
        click(child(screen, QStringLiteral("addAlarmButton")));
        AlarmEditFrom *form = CHECKED_FOUND(openForm(screen, 2));

        auto *name = CHECKED_CHILD(form, QLineEdit, "alarmNameField");
        name->selectAll();
        // The screen turns "Debi   yüksek" into "Debi yuksek", collapsing the run of spaces and
        // mapping 'ü' to 'u', as the cell check below shows.
        typeText(name, QStringLiteral("Debi   yüksek"));
        auto *channels = CHECKED_CHILD(form, QComboBox, "targetChannelDropdown");
        channels->setCurrentIndex(channels->findData(3));
        // setCurrentIndex does not emit activated, which Qt sends only on user choice, so the
        // signal is emitted by hand for the form to take the channel.
        Q_EMIT channels->activated(channels->currentIndex());
        auto *trigger = CHECKED_CHILD(form, QLineEdit, "triggerValueField");
        trigger->selectAll();
        // The trigger field keeps at most four decimals, so the fifth '5' is refused and 420.5555
        // is what gets shown and sent.
        QTest::keyClicks(trigger, QStringLiteral("420.55555"));
        click(child(form, QStringLiteral("applyButton")));

        // Apply closes the row and shows the new values.
        QVERIFY(!screen->findChild<AlarmEditFrom *>());
        QCOMPARE(cells(screen, 2).mid(0, 5),
            (QStringList { QStringLiteral("Debi yuksek"), QStringLiteral("Debi [ABAK Tablosu Seviye/Debi]"),
                QStringLiteral("Minimum Alarm (Less or Equal)"), QStringLiteral("1. Stage"),
                QStringLiteral("420.5555") }));

        approve(screen);
        // The new alarm is still sent with id -1 and type 2, as added, at the end of "updated".
        const Json added = writes().at(0).json()["updated"].at(2);
        QCOMPARE(QByteArray::fromStdString(added.dump()),
            QByteArray(R"({"alarm_name":"Debi yuksek","alarm_type":2,"channel_id":3,"id":-1,"level":1,)"
                       R"("reset_value":0.0,"sms_numbers":"","sms_resend_interval":0,"trigger_value":420.5555})"));
        answer(QStringLiteral("infoPopup"), QStringLiteral("understandButton"));
        QVERIFY(waitIdle(screen));
        // After the reload, the alarm carries the id the fake stored it under (3) in place of -1.
        QCOMPARE(screen->alarmSettingsResponse()->settings.at(2).id, 3);
    }

    void saveFailures_data()
    {
        QTest::addColumn<FakeFault>("fault");
        QTest::addColumn<QString>("failure");

        QTest::newRow("refused with a message")
            << FakeFault::status(400, { { "msg", "Geçersiz istek" } }) << QStringLiteral("Geçersiz istek");
        // A 200 reply to the PUT still counts as a failed save here, and its "msg" is shown the
        // same way a refusal's is.
        QTest::newRow("success status of a read") << FakeFault::status(200, { { "msg", "ok" } }) << QStringLiteral("ok");
        QTest::newRow("connection dropped") << FakeFault::reset() << QStringLiteral("Bağlantı hatası!");
    }

    // The screen's words, then the logger's or the connection's.
    void saveFailures()
    {
        QFETCH(FakeFault, fault);
        QFETCH(QString, failure);
        AlarmSettingScreen *screen = openScreen();
        QVERIFY(screen);
        click(child(child<QWidget>(screen, QStringLiteral("tableRow_1")), QStringLiteral("deleteAlarmButton")));
        answer(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        click(child(screen, QStringLiteral("addAlarmButton")));

        logger().setFault(alarmsPath, fault, "PUT");
        approve(screen);
        QVERIFY(!app().dialog(QStringLiteral("loadingDialog")));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Alarm settings could not be saved. Try again!\n") + failure);
        answer(QStringLiteral("errorPopup"), QStringLiteral("understandButton"));
        // A failed save keeps the pending removal and the added row, so row 1's id 2 is still
        // listed and two rows remain.
        QCOMPARE(screen->removedAlarmIds(), QList<int> { 2 });
        QCOMPARE(rowCount(screen), 2);

        // Nothing was lost: approving again sends the same.
        logger().clearFaults();
        const QList<FakeRequest> refused = writes();
        approve(screen);
        QCOMPARE(writes().size(), refused.size() + 1);
        // The retry body is byte-for-byte the body that was refused first.
        QCOMPARE(writes().constLast().body, refused.constFirst().body);
    }

    // A save that went through, followed by a reload whose setup read fails: the removals were done
    // and must not be sent again.
    void removalsAreNotSentTwice()
    {
        AlarmSettingScreen *screen = openScreen();
        QVERIFY(screen);
        click(child(child<QWidget>(screen, QStringLiteral("tableRow_1")), QStringLiteral("deleteAlarmButton")));
        answer(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        approve(screen);
        // Only the setup read fails on the reload. The settings read succeeds, so the list of
        // removals the save already applied is dropped and the next PUT sends "[]".
        logger().setFault(detailPath, FakeFault::reset());
        answer(QStringLiteral("infoPopup"), QStringLiteral("understandButton"));
        QVERIFY(waitIdle(screen));
        answer(QStringLiteral("errorPopup"), QStringLiteral("understandButton"));

        approve(screen);
        QCOMPARE(QByteArray::fromStdString(writes().at(1).json()["removed"].dump()), QByteArray("[]"));
        QCOMPARE(
            app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupTitle")), QStringLiteral("Successful"));
    }

    void rebuildsCloseOpenRows()
    {
        AlarmSettingScreen *screen = openScreen();
        QVERIFY(screen);
        CHECKED_FOUND(openForm(screen, 0));
        // New station settings make the screen rebuild its table, which closes the form that was
        // open on row 0.
        app().context().deviceManagerNotifier().setStationSettings(
            { QStringLiteral("KB-01"), QStringLiteral("0-0-0"), QStringLiteral("Köprübaşı"), QStringLiteral("u") });
        AppFixture::settle();
        QVERIFY(!screen->findChild<AlarmEditFrom *>());
    }

    void narrowCards()
    {
        // At 360 px wide the table draws cards instead of rows, so there is no tableRow_0 and
        // rowCount() counts cards.
        app().navigator()->resize(360, 760);
        AlarmSettingScreen *screen = openScreen();
        QVERIFY(screen);
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("tableRow_0")));
        QWidget *header = CHECKED_CHILD(screen, QWidget, "tableCardHeader_0");
        QCOMPARE(labelText(*header, "alarmCardTitle"), QStringLiteral("Seviye yüksek"));

        // A tap inside the open form keeps it open.
        click(child<QWidget>(screen, QStringLiteral("tableCardBody_0")));
        auto *form = CHECKED_CHILD(screen, AlarmEditFrom);
        // A tap on the form's own label must not reach the card as a tap that would toggle it
        // closed.
        click(child<QLabel>(form, QStringLiteral("formLabel")));
        QVERIFY(screen->findChild<AlarmEditFrom *>());

        // Opening the card made it anew, header and all.
        header = CHECKED_CHILD(screen, QWidget, "tableCardHeader_0");
        click(child(header, QStringLiteral("deleteAlarmButton")));
        answer(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        // Deleting from the card header removes stored id 1 and leaves one card.
        QCOMPARE(screen->removedAlarmIds(), QList<int> { 1 });
        QCOMPARE(rowCount(screen), 1);
    }

    void newAlarmFormStartsFromDefaults()
    {
        std::optional<AlarmSettings> applied;
        AlarmEditFrom *form = showForm(newAlarm(), applied);
        QVERIFY(form);
        QCOMPARE(CHECKED_CHILD(form, QLineEdit, "alarmNameField")->text(), QStringLiteral("Alarm"));
        auto *channels = CHECKED_CHILD(form, QComboBox, "targetChannelDropdown");
        QCOMPARE(channels->currentText(), QStringLiteral("Please Make a Choice!"));
        QStringList entries;
        for (int index = 0; index < channels->count(); ++index) {
            entries.append(channels->itemText(index));
        }
        // The channel list starts with the placeholder and then lists the setup's channels, each
        // followed by its sensor's name in brackets.
        QCOMPARE(entries,
            (QStringList { QStringLiteral("Please Make a Choice!"), QStringLiteral("Su Seviyesi [Korvalis Pelkan-3]"),
                QStringLiteral("Su Sıcaklığı [Korvalis Pelkan-3]"), QStringLiteral("Debi [ABAK Tablosu Seviye/Debi]"),
                QStringLiteral("Su Miktarı [ABAK Tablosu Seviye/Debi]") }));
        auto *types = CHECKED_CHILD(form, QComboBox, "alarmTypeDropdown");
        QCOMPARE(types->currentText(), QStringLiteral("Minimum Alarm (Less or Equal)"));
        QCOMPARE(types->count(), 4);
        QCOMPARE(CHECKED_CHILD(form, QLineEdit, "alarmStageField")->text(), QStringLiteral("1"));
        QCOMPARE(CHECKED_CHILD(form, QLineEdit, "triggerValueField")->text(), QStringLiteral("0.0"));
        QCOMPARE(CHECKED_CHILD(form, QLineEdit, "resetValueField")->text(), QStringLiteral("0.0"));
        QCOMPARE(CHECKED_CHILD(form, QLineEdit, "smsRepeatTimeField")->text(), QStringLiteral("0"));
        // The alarm has no stored numbers, so no number labels are shown.
        QVERIFY(labelTexts(*form, "smsNumberText").isEmpty());

        click(child(form, QStringLiteral("applyButton")));
        // Apply refuses while the channel is still the placeholder, and the callback is never
        // called.
        QCOMPARE(app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Please select the target channel!"));
        QVERIFY(!applied);
    }

    void typingIsFiltered_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");

        // The whole name is filtered once typing starts. " Şiş-é ı" appended to "Seviye yüksek"
        // gives "Seviye yuksek Sis i": 'ü', 'Ş', 'ş' and 'ı' become plain letters, while '-' and
        // 'é' are dropped.
        QTest::newRow("name") << QStringLiteral("alarmNameField") << QStringLiteral(" Şiş-é ı")
                              << QStringLiteral("Seviye yuksek Sis i");
        // "150.0" plus "2345" keeps only four decimals, giving "150.0234".
        QTest::newRow("trigger") << QStringLiteral("triggerValueField") << QStringLiteral("2345")
                                 << QStringLiteral("150.0234");
        // The stored "1" takes the digits but not 'x', and stops at five characters, giving
        // "12345".
        QTest::newRow("stage") << QStringLiteral("alarmStageField") << QStringLiteral("x23456")
                               << QStringLiteral("12345");
        // The stored "60" takes the zeros but not the space, giving "6000".
        QTest::newRow("repeat time") << QStringLiteral("smsRepeatTimeField") << QStringLiteral("0 0")
                                     << QStringLiteral("6000");
    }

    // The stored values show as they are; typing at their end filters the whole text.
    void typingIsFiltered()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        AlarmSettings stored;
        stored.alarmName = QStringLiteral("Seviye yüksek");
        stored.alarmType = 1;
        stored.channelId = 1;
        stored.id = 1;
        stored.level = 1;
        stored.smsResendInterval = 60;
        stored.triggerValue = 150.0;
        std::optional<AlarmSettings> applied;
        AlarmEditFrom *form = showForm(stored, applied);
        QVERIFY(form);
        auto *edit = CHECKED_CHILD(form, QLineEdit, field);
        edit->setFocus();
        // end(false) moves the cursor to the end without selecting, so typing appends rather than
        // replacing.
        edit->end(false);
        typeText(edit, typed);
        QCOMPARE(edit->text(), shown);
    }

    void apply_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal");

        const QString number = QStringLiteral("Please enter a valid number for \"%1\"!");
        QTest::newRow("empty stage") << QStringLiteral("alarmStageField") << QString()
                                     << number.arg(QStringLiteral("Alarm Stage"));
        QTest::newRow("lone minus trigger") << QStringLiteral("triggerValueField") << QStringLiteral("-")
                                            << number.arg(QStringLiteral("Trigger Value"));
        QTest::newRow("lone point reset")
            << QStringLiteral("resetValueField") << QStringLiteral(".") << number.arg(QStringLiteral("Reset Value"));
        // Twenty nines is past the largest 64-bit value (about 1.8e19), so the text cannot be read
        // as a number even though every character is a digit.
        QTest::newRow("repeat time past 64 bits")
            << QStringLiteral("smsRepeatTimeField") << QStringLiteral("99999999999999999999")
            << number.arg(QStringLiteral("Sms Repeat Time"));
        // With no field edited, every stored value must come back unchanged except the name. Its
        // outer spaces are trimmed and its inner run collapsed, so "  Su   sicak " becomes "Su
        // sicak". This includes 1e21 and -0.5 surviving the round trip through the form's text.
        QTest::newRow("all read") << QString() << QString() << QString();
    }

    void apply()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        AlarmSettings stored = newAlarm();
        stored.id = 9;
        stored.channelId = 2;
        stored.alarmName = QStringLiteral("  Su   sicak ");
        stored.smsNumbers = QStringLiteral("+905551112233");
        stored.smsResendInterval = 15;
        stored.resetValue = -0.5;
        stored.triggerValue = 1e21;
        std::optional<AlarmSettings> applied;
        AlarmEditFrom *form = showForm(stored, applied);
        QVERIFY(form);
        if (!field.isEmpty()) {
            CHECKED_CHILD(form, QLineEdit, field)->setText(text);
        }
        click(child(form, QStringLiteral("applyButton")));

        if (!refusal.isEmpty()) {
            QVERIFY(!applied);
            QCOMPARE(app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupMessage")), refusal);
            return;
        }
        QVERIFY(applied);
        stored.alarmName = QStringLiteral("Su sicak");
        QCOMPARE(
            QByteArray::fromStdString(applied->toJson().dump()), QByteArray::fromStdString(stored.toJson().dump()));
    }

    void typeMustBeChosen()
    {
        AlarmSettings stored = newAlarm();
        stored.channelId = 1;
        // Type 7 is not one of the form's types, so the dropdown shows the placeholder and Apply
        // asks for a type.
        stored.alarmType = 7;
        std::optional<AlarmSettings> applied;
        AlarmEditFrom *form = showForm(stored, applied);
        QVERIFY(form);
        QCOMPARE(CHECKED_CHILD(form, QComboBox, "alarmTypeDropdown")->currentText(),
            QStringLiteral("Please Make a Choice!"));
        click(child(form, QStringLiteral("applyButton")));
        QVERIFY(!applied);
        QCOMPARE(app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Please select the alarm type!"));
    }

    void copyPasteAndRemoveNumbers()
    {
        AlarmSettings stored = newAlarm();
        stored.channelId = 1;
        stored.smsNumbers = QStringLiteral("+905551112233");
        std::optional<AlarmSettings> applied;
        AlarmEditFrom *form = showForm(stored, applied);
        QVERIFY(form);

        QGuiApplication::clipboard()->setText(
            QStringLiteral("+905324445566, +90 533 777 88 99,905320000000,+905324445566"));
        click(child(form, QStringLiteral("pasteNumbersButton")));
        QCOMPARE(labelTexts(*form, "smsNumberText"),
            (QStringList {
                QStringLiteral("+905551112233"), QStringLiteral("+905324445566"), QStringLiteral("+905337778899") }));

        QGuiApplication::clipboard()->clear();
        click(child(form, QStringLiteral("copyNumbersButton")));
        // Copying joins the numbers with commas and no spaces, and shows "Copied" in the window's
        // message bar.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("+905551112233,+905324445566,+905337778899"));
        QCOMPARE(
            CHECKED_CHILD(app().navigator()->window(), MessageBar, "messageBar")->text(), QStringLiteral("Copied"));
        click(child(form, QStringLiteral("pasteNumbersButton")));
        // Pasting the form's own copy adds nothing, because every number is already listed.
        QCOMPARE(labelTexts(*form, "smsNumberText").size(), 3);

        // Index 1 is +905324445566. Apply then sends the remaining two numbers joined by commas.
        click(form->findChildren<QAbstractButton *>(QStringLiteral("removeNumberButton")).value(1));
        click(child(form, QStringLiteral("applyButton")));
        QVERIFY(applied);
        QCOMPARE(applied->smsNumbers, QStringLiteral("+905551112233,+905337778899"));
    }

    void phoneNumberDialog()
    {
        AlarmSettings stored = newAlarm();
        stored.channelId = 1;
        stored.smsNumbers = QStringLiteral("+905321234567");
        std::optional<AlarmSettings> applied;
        AlarmEditFrom *form = showForm(stored, applied);
        QVERIFY(form);

        const auto openDialog = [&]() -> PopupDialog * {
            click(child(form, QStringLiteral("addNumberButton")));
            return app().dialog(QStringLiteral("addSmsNumberDialog"));
        };
        PopupDialog *dialog = openDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Please Enter Phone Number"));
        QVERIFY(CHECKED_CHILD(dialog, QAbstractButton, "countryButton")->text().endsWith(QStringLiteral("+90")));
        auto *digits = CHECKED_CHILD(dialog, QLineEdit, "phoneDigitsField");
        auto *error = CHECKED_CHILD(dialog, QLabel, "phoneError");
        QVERIFY(!error->isVisibleTo(dialog));
        // Letters are refused as typed, so "53a2" becomes "532". The error label shows while the
        // number is too short, and Add leaves the dialog open.
        QTest::keyClicks(digits, QStringLiteral("53a2"));
        QCOMPARE(digits->text(), QStringLiteral("532"));
        QVERIFY(error->isVisibleTo(dialog));
        QCOMPARE(error->text(), QStringLiteral("Geçersiz Numara"));
        click(child(dialog, QStringLiteral("addButton")));
        QVERIFY(dialog->isOpen());

        // Digits past the longest Turkish number are not taken; the number already listed is not added twice.
        QTest::keyClicks(digits, QStringLiteral("12345679"));
        // "532" plus "12345679" stops at ten digits, so the final '9' is dropped.
        QCOMPARE(digits->text(), QStringLiteral("5321234567"));
        QVERIFY(!error->isVisibleTo(dialog));
        click(child(dialog, QStringLiteral("addButton")));
        QVERIFY(!app().dialog(QStringLiteral("addSmsNumberDialog")));
        QCOMPARE(labelTexts(*form, "smsNumberText"), QStringList { QStringLiteral("+905321234567") });

        // Another country's code goes with its digits, whenever the country is picked.
        dialog = openDialog();
        // The digits are typed before Germany is picked, and the added number still gets +49, so
        // the code is applied at add time.
        QTest::keyClicks(CHECKED_CHILD(dialog, QLineEdit, "phoneDigitsField"), QStringLiteral("1511234567"));
        click(child(dialog, QStringLiteral("countryButton")));
        PopupDialog *picker = app().dialog(QStringLiteral("countryPickerDialog"));
        QVERIFY(picker);
        QTest::keyClicks(CHECKED_CHILD(picker, QLineEdit, "countrySearchField"), QStringLiteral("alman"));
        auto *countries = CHECKED_CHILD(picker, QListWidget, "countryList");
        QListWidgetItem *germany = nullptr;
        int shown = 0;
        // The search "alman" must leave exactly one row visible; that row is kept for the click.
        for (int row = 0; row < countries->count(); ++row) {
            if (!countries->item(row)->isHidden()) {
                ++shown;
                germany = countries->item(row);
            }
        }
        QCOMPARE(shown, 1);
        QVERIFY(germany->text().endsWith(QStringLiteral("Almanya  +49")));
        // Clicking the item's rectangle on the viewport selects the country and closes the picker.
        QTest::mouseClick(countries->viewport(), Qt::LeftButton, {}, countries->visualItemRect(germany).center());
        AppFixture::settle();
        QVERIFY(!app().dialog(QStringLiteral("countryPickerDialog")));
        click(child(dialog, QStringLiteral("addButton")));
        QCOMPARE(labelTexts(*form, "smsNumberText"),
            (QStringList { QStringLiteral("+905321234567"), QStringLiteral("+491511234567") }));

        // Cancel adds nothing.
        dialog = openDialog();
        QTest::keyClicks(CHECKED_CHILD(dialog, QLineEdit, "phoneDigitsField"), QStringLiteral("5329998877"));
        click(child(dialog, QStringLiteral("cancelButton")));
        QVERIFY(!app().dialog(QStringLiteral("addSmsNumberDialog")));
        QCOMPARE(labelTexts(*form, "smsNumberText").size(), 2);
    }
};

// QTEST_MAIN builds the application object the widgets and clipboard need. The moc include follows
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestAlarmSettingScreen)
#include "tst_alarm_setting_screen.moc"
