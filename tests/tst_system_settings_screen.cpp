// The system settings screen against the fake logger: loading the document, the field rules, the
// camera list editor, the analog input and UART editors, the logger's clock and the save of the
// sixteen pairs.

#include "support/checked_child.h"
#include "support/dashboard_fixture.h"
#include "support/printed_lines.h"
#include "support/table_parts.h"

#include "components/choice_dropdown.h"
#include "components/expansion_section.h"
#include "components/korvalis_resposive_table.h"
#include "components/luvo_text_field_password.h"
#include "components/navigator.h"
#include "components/switch_button.h"
#include "components/system_settings/adc_row_editor.h"
#include "components/system_settings/camera_edit_form.h"
#include "components/system_settings/device_clock_row.h"
#include "components/system_settings/uart_row_editor.h"
#include "routes/fake_area_support.h"
#include "routes/fake_settings_state.h"
#include "screens/device_info_screen.h"
#include "screens/system_settings_screen.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <ctime>

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

// The fake logger's endpoint for the settings document. A GET loads it and a PUT saves it. Tests
// tell the two apart by passing the method to requestsTo.
const QString settingsPath = QStringLiteral("/api/v1/system-settings");
// The logger's clock endpoint. A GET reads it when the screen loads and on refresh; a PUT carries
// the computer's time in "utc_epoch_ms" when the clock is set from the computer.
const QString clockPath = QStringLiteral("/api/v1/system-datetime");
// The error popup's title when either load request fails, the clock read included, and when the
// document itself cannot be parsed.
const QString loadErrorTitle = QStringLiteral("Sistem ayarları okunurken hata");
// The error popup's title for a failed save. The same title is shown when rows are missing before
// any request is sent, and when the logger refuses a clock setting.
const QString saveErrorTitle = QStringLiteral("Kayıt edilemedi, Lütfen tekrar deneyin");
// The message the tests expect when the reply is not JSON or the connection is reset, instead of a
// message taken from the logger's body.
const QString connectionError = QStringLiteral("Bağlantı hatası!");
// The first camera's password in the fake document. Tests check that it never reaches the table's
// texts or printed output, although it does travel in the PUT body.
const QString cameraPassword = QStringLiteral("kamera-123");
// The endpoint the analog input editor's sample buttons read. Its "analog_inputs" array is indexed
// by table row.
const QString gpioPath = QStringLiteral("/api/v1/gpio-values");
// The message for any failed sample. When a request failure caused it, the logger's text is
// appended after a newline.
const QString deviceReadErrorText = QStringLiteral("Cihazdan veri okunamadı. Tekrar deneyiniz!");
// Zero-based index of the UART parameters pair in the sixteen-pair "settings" array. The results
// of pairsOf and lastSentPairs are indexed the same way, so value(uartPair) is that pair.
constexpr int uartPair = 14;
// Index of the analog inputs' minimum raw values. The next three indexes hold the maximum values,
// the ripple sample counts and the ripple offsets, in that order, as the expected list in
// saveSendsTheSixteenPairs shows.
constexpr int adcMinPair = 10;

// A zone three hours ahead of UTC all year and in every year, so that shown times are certain.
const QByteArray plusThree = QByteArrayLiteral("<+03>-3");

// Points the C library's local time at the given zone for the whole process, or back at the system
// zone when the argument is empty, as cleanupTestCase passes.
void setTimeZone(const QByteArray &zone)
{
    if (zone.isEmpty()) {
        qunsetenv("TZ");
    } else {
        qputenv("TZ", zone);
    }
    // tzset makes the C runtime read TZ again now, so every local time conversion after this call
    // uses the new zone.
    tzset();
}

} // namespace

// Each test slot gets a fresh fixture with its fake logger. It opens the screen, drives widgets by
// object name and then checks two things: the screen's in-memory document and the requests the
// fake logger recorded.
class TestSystemSettingsScreen : public QObject
{
    Q_OBJECT

private:
    // Rebuilt in init and destroyed in cleanup. Logger state, faults and recorded requests
    // therefore never carry over from one test function or data row to the next.
    std::unique_ptr<DashboardFixture> m_fixture;

    FakeLogger &logger() { return m_fixture->logger(); }
    AppFixture &app() { return m_fixture->app(); }

    // Logs in, hands a new screen to the app and waits for the loading dialogs. The screen's GET
    // requests are made here, so tests must change logger state or set faults before calling
    // open(), not after.
    SystemSettingsScreen *open()
    {
        m_fixture->logIn(1);
        auto *screen = app().openScreen(new SystemSettingsScreen);
        // Without this wait the widgets would still hold their empty values when the test reads
        // them, and the request counts would not yet include the load.
        waitForDialogsToSettle();
        return screen;
    }

    void waitForDialogsToSettle() { app().waitForLoadingDialogs(); }
    // Returns the recorded requests in the order they arrived. Tests rely on that order when they
    // take first() as the earliest and last() as the newest.
    QList<FakeRequest> requestsTo(const QString &path, const QByteArray &method)
    {
        return m_fixture->requestsTo(path, method);
    }
    static void click(QWidget *screen, const QString &button) { AppFixture::click(screen, button); }
    void pressDialogButton(const QString &dialog, const QString &button) { app().pressDialogButton(dialog, button); }

    // Save, confirmed, until the logger has answered.
    void saveConfirmed(QWidget *screen)
    {
        click(screen, QStringLiteral("saveButton"));
        // The save only goes out after the question popup is confirmed. The path through its
        // cancel button is covered by cancelSendsNothing.
        pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        // Waits until the PUT has been answered and its loading dialog has closed, so the info or
        // error popup can be read right away.
        waitForDialogsToSettle();
    }

    // Reads the request's "settings" array, where each element is a two-string array. For example
    // [["IP_CAM_TIMEOUT_SEC","0120"]] gives {{"IP_CAM_TIMEOUT_SEC","0120"}}. The order is the
    // order sent, and get<std::string> throws if either entry is not a string.
    static QList<QStringList> pairsOf(const FakeRequest &request)
    {
        const Json body = request.json();
        QList<QStringList> pairs;
        for (const Json &pair : body["settings"]) {
            pairs.append({ QString::fromStdString(pair[0].get<std::string>()),
                QString::fromStdString(pair[1].get<std::string>()) });
        }
        return pairs;
    }

    // The pairs of the newest save the logger received; none before the first.
    QList<QStringList> lastSentPairs()
    {
        const QList<FakeRequest> puts = requestsTo(settingsPath, "PUT");
        // With no PUT yet this returns an empty list. value(i).value(1) then yields an empty
        // string, so a comparison fails instead of going out of range.
        return puts.isEmpty() ? QList<QStringList> {} : pairsOf(puts.last());
    }

    // The camera table; a missing one fails the test and gives nullptr.
    KorvalisResposiveTable *cameraTable(QWidget *screen)
    {
        // Tables are rebuilt after add, delete and apply. Settling first makes the lookup find the
        // current table and not one that is about to be replaced.
        AppFixture::settle();
        return CheckedChild::find<KorvalisResposiveTable>(screen, "cameraTable");
    }

    // The texts of the camera table's rows and cards, in order, as assistive technology reads them.
    QStringList cameraTexts(QWidget *screen)
    {
        QStringList texts;
        const KorvalisResposiveTable *table = cameraTable(screen);
        // With the table missing the test has already failed in CheckedChild, and the empty list
        // keeps the loop from touching a null pointer.
        const QList<QWidget *> parts = table ? table->findChildren<QWidget *>() : QList<QWidget *>();
        for (const QWidget *part : parts) {
            // Row and card body widgets contribute the texts they paint. Labels contribute their
            // text as well, so a text can appear twice; callers only use contains and join, where
            // duplicates do not matter.
            if (part->objectName().startsWith(QLatin1String("tableRow_"))
                || part->objectName().startsWith(QLatin1String("tableCardBody_"))) {
                texts += drawnTexts(part);
            }
            if (const auto *label = qobject_cast<const QLabel *>(part)) {
                texts.append(label->text());
            }
        }
        return texts;
    }

    // Opens the camera's row in its editor; nullptr, and the test has failed, when the table or the
    // editor is missing.
    CameraEditForm *openCameraEditor(QWidget *screen, int row)
    {
        KorvalisResposiveTable *table = cameraTable(screen);
        if (!table) {
            return nullptr;
        }
        // Opens the row so the table builds its editor under itself. Settling lets that happen
        // before the editor is looked up.
        table->toggleRow(row);
        AppFixture::settle();
        return CheckedChild::find<CameraEditForm>(table);
    }

    // The advanced section open: its tables build their rows once they show.
    static void showAdvanced(SystemSettingsScreen *screen)
    {
        // The advanced section starts collapsed after a load (loadShowsTheDocument checks this),
        // so without this call its tables would have no rows to open.
        screen->advancedSection()->setExpanded(true);
        AppFixture::settle();
    }

    // Opens a row of the analog input or UART table in its editor; nullptr, and the test has failed,
    // when the table or the editor is missing.
    template <typename Editor> Editor *openRowEditor(SystemSettingsScreen *screen, const QString &tableName, int row)
    {
        showAdvanced(screen);
        // The editor is looked up under this table. An ADC editor is therefore never found inside
        // the UART table, or the other way round.
        auto *table = CheckedChild::find<KorvalisResposiveTable>(screen, tableName);
        if (!table) {
            return nullptr;
        }
        table->toggleRow(row);
        AppFixture::settle();
        return CheckedChild::find<Editor>(table);
    }

    AdcRowEditor *openAdcEditor(SystemSettingsScreen *screen, int row)
    {
        return openRowEditor<AdcRowEditor>(screen, QStringLiteral("adcTable"), row);
    }

    UartRowEditor *openUartEditor(SystemSettingsScreen *screen, int row)
    {
        return openRowEditor<UartRowEditor>(screen, QStringLiteral("uartTable"), row);
    }

    // Empties the field and types through key events, so the field's input rules judge each
    // character as a user's key would. For example, typing "65536" into a field capped at 65535
    // leaves "6553", because only the last key is refused.
    static void retype(QLineEdit *field, const QString &text)
    {
        field->selectAll();
        // Backspace on the selection, instead of clear(), goes through the same key handling the
        // typed characters use.
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    // Presses the editor's button and lets the screen rebuild its tables.
    static void press(QWidget *editor, const QString &button)
    {
        click(editor, button);
        AppFixture::settle();
    }

    // The texts the table's cells show, row after row.
    static QStringList cellTexts(SystemSettingsScreen *screen, const QString &tableName)
    {
        // Expanding first is needed because the tables only build their rows once shown. A missing
        // table gives an empty list here rather than a failure.
        showAdvanced(screen);
        QStringList texts;
        if (auto *table = screen->findChild<KorvalisResposiveTable *>(tableName)) {
            for (const QLabel *label : table->findChildren<QLabel *>()) {
                texts.append(label->text());
            }
        }
        return texts;
    }

    // The clock the row shows; a missing row fails the test and shows nothing.
    QString clockText(QWidget *screen)
    {
        const DeviceClockRow *row = CheckedChild::find<DeviceClockRow>(screen, "deviceClockRow");
        return row ? row->shownText() : QString();
    }

private Q_SLOTS:
    // One fixed zone for the whole run lets expected strings like "1970-01-01 03:00:00" for epoch
    // 0 hold on any machine.
    void initTestCase() { setTimeZone(plusThree); }
    void cleanupTestCase() { setTimeZone({}); }

    void init()
    {
        m_fixture = std::make_unique<DashboardFixture>();
        // The expected dialog texts and combo captions throughout are the Turkish ones, so every
        // test starts with that locale.
        app().context().setLocale(QStringLiteral("tr"));
    }

    void cleanup() { m_fixture.reset(); }

    // One GET of the document and one of the clock fill every field: two cameras, six analog input
    // rows and four UART rows. The settings section opens expanded and the advanced section stays
    // collapsed.
    void loadShowsTheDocument()
    {
        SystemSettingsScreen *screen = open();
        QCOMPARE(app().dialog(QStringLiteral("errorPopup")), nullptr);
        QCOMPARE(CHECKED_CHILD(screen, QComboBox, "outputPort2Combo")->currentText(), QStringLiteral("Dijital Çıkış"));
        QCOMPARE(CHECKED_CHILD(screen, QComboBox, "outputPort3Combo")->currentText(), QStringLiteral("Analog Çıkış"));
        QCOMPARE(
            CHECKED_CHILD(screen, QComboBox, "cameraPowerOutputCombo")->currentText(), QStringLiteral("Çıkış - 3"));
        QCOMPARE(CHECKED_CHILD(screen, QLineEdit, "cameraIdleTimeField")->text(), QStringLiteral("600"));
        QCOMPARE(
            CHECKED_CHILD(screen, QComboBox, "timeZoneCombo")->currentText(), QStringLiteral("Europe/Istanbul +03:00"));
        QVERIFY(!CHECKED_CHILD(screen, SwitchButton, "screenPowerSavingSwitch")->isChecked());
        // The combo index equals the value of pair 6. Here it is 4, the same "4" that
        // saveSendsTheSixteenPairs later sends unchanged.
        QCOMPARE(CHECKED_CHILD(screen, QComboBox, "panelCoverInputCombo")->currentIndex(), 4);
        QVERIFY(CHECKED_CHILD(screen, SwitchButton, "modbusTcpServerSwitch")->isChecked());
        QCOMPARE(screen->document().cameras.size(), 2);
        QCOMPARE(screen->document().adcSettings.size(), 6);
        QCOMPARE(screen->document().uartSettings.size(), 4);
        QVERIFY(screen->deviceDatetime().has_value());
        QCOMPARE(requestsTo(settingsPath, "GET").size(), 1);
        QCOMPARE(requestsTo(clockPath, "GET").size(), 1);
        QVERIFY(screen->settingsSection()->isExpanded());
        QVERIFY(!screen->advancedSection()->isExpanded());

        // The camera table: one row per camera, in list order; the password is in no cell.
        CHECKED_FOUND(cameraTable(screen));
        const QStringList shown = cameraTexts(screen);
        QVERIFY(shown.contains(QStringLiteral("Giriş Kapısı")));
        QVERIFY(shown.contains(QStringLiteral("8082")));
        // Joining lets one contains check cover every gathered text at once.
        QVERIFY(!shown.join(QLatin1Char('\n')).contains(cameraPassword));
    }

    // Four ways a load can fail. The message is the logger's "msg" for a status fault, and the
    // fixed connection text for a truncated JSON body or a reset connection.
    void loadFailure_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<FakeFault>("fault");
        QTest::addColumn<QString>("message");

        QTest::newRow("logger refuses the document")
            << settingsPath << FakeFault::status(403, { { "msg", "Yetkisiz erişim" } })
            << QStringLiteral("Yetkisiz erişim");
        QTest::newRow("document is not JSON")
            << settingsPath
            << FakeFault::reply(FakeResponse::raw(200, "application/json", QByteArrayLiteral("{\"settings\": [")))
            << connectionError;
        QTest::newRow("connection dropped") << settingsPath << FakeFault::reset() << connectionError;
        // A failing clock read is reported under the same load title as a failing document read.
        QTest::newRow("clock unreadable")
            << clockPath << FakeFault::status(500, { { "msg", "Saat okunamadı" } }) << QStringLiteral("Saat okunamadı");
    }

    void loadFailure()
    {
        QFETCH(QString, path);
        QFETCH(FakeFault, fault);
        QFETCH(QString, message);

        logger().setFault(path, fault);
        SystemSettingsScreen *screen = open();
        // Polls, since the error popup may appear after open() has stopped waiting for the loading
        // dialogs.
        QTRY_VERIFY(app().dialog(QStringLiteral("errorPopup")));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), loadErrorTitle);
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")), message);
        // A failure closes the loading dialog instead of leaving it over the error popup.
        QCOMPARE(app().dialog(QStringLiteral("loadingDialog")), nullptr);
        QVERIFY(app().navigator()->contains(screen));
        // Every row, the clock failure included, leaves the document without analog input rows
        // after a failed load.
        QVERIFY(screen->document().adcSettings.isEmpty());
        pressDialogButton(QStringLiteral("errorPopup"), QStringLiteral("understandButton"));

        // Without the analog input and UART rows a save sends nothing.
        logger().clearFaults();
        saveConfirmed(screen);
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), saveErrorTitle);
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")),
            SystemSettingsDocument::missingRowsText());
        // The missing-rows check stops the save before any request, although the logger would now
        // accept one.
        QVERIFY(requestsTo(settingsPath, "PUT").isEmpty());
    }

    void unreadableUartPortShowsWhatWasTaken()
    {
        Json &settings = logger().state().area<FakeSettingsState>().systemSettings["settings"];
        // The second entry's baud rate is not a number, so parsing the UART pair fails during the
        // load.
        settings[14][1] = "1,115200,8,1,1,0||2,fast,8,1,1,0||3,9600,8,1,1,0||6,115200,8,1,1,0";
        SystemSettingsScreen *screen = open();
        QTRY_VERIFY(app().dialog(QStringLiteral("errorPopup")));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), loadErrorTitle);
        // Taken before the UART value; the camera list after it is not.
        QCOMPARE(CHECKED_CHILD(screen, QLineEdit, "cameraIdleTimeField")->text(), QStringLiteral("600"));
        QVERIFY(screen->document().cameras.isEmpty());
        // The clock is requested only after the document parsed. A bad document therefore ends the
        // load before the clock read.
        QVERIFY(requestsTo(clockPath, "GET").isEmpty());
    }

    // Changes one value of each kind. It then checks that the PUT carries all sixteen pairs in
    // their fixed order, with the changed values and every other loaded value.
    void saveSendsTheSixteenPairs()
    {
        SystemSettingsScreen *screen = open();
        // Index 2 becomes the first number of the output port pair, "2,1,2,1".
        CHECKED_CHILD(screen, QComboBox, "outputPort1Combo")->setCurrentIndex(2);
        // Switching camera power saving over sends "0" in pair 3.
        CHECKED_CHILD(screen, SwitchButton, "cameraPowerSavingSwitch")->click();
        QLineEdit *idle = CHECKED_CHILD(screen, QLineEdit, "cameraIdleTimeField");
        idle->selectAll();
        // The selection is replaced by the typed text. "0120" is sent as typed, leading zero
        // included, and it passes the 120-second minimum.
        QTest::keyClicks(idle, QStringLiteral("0120"));
        QComboBox *zones = CHECKED_CHILD(screen, QComboBox, "timeZoneCombo");
        zones->setCurrentIndex(zones->findData(QStringLiteral("Asia/Kathmandu")));
        // The new camera is an empty entry with only the default paths filled. It becomes the
        // third entry of the camera list, after the two loaded ones.
        click(screen, QStringLiteral("addCameraButton"));

        saveConfirmed(screen);
        QCOMPARE(
            app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupTitle")), QStringLiteral("Kaydedildi"));
        QCOMPARE(app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("İstasyon Bilgileri Güncellendi"));
        const QList<FakeRequest> puts = requestsTo(settingsPath, "PUT");
        QCOMPARE(puts.size(), 1);
        const QList<QStringList> pairs = pairsOf(puts.first());
        // Lists inside a value use "," between fields and "||" between entries. Each camera takes
        // nine fields: name, address, two ports, two paths, user, password and a snapshot path.
        const QList<QStringList> expected {
            { QStringLiteral("EXP_BOARD_OUTPUT_PORT_SETTINGS"), QStringLiteral("2,1,2,1") },
            { QStringLiteral("IP_CAM_PWR_DIGITAL_OUTPUT_INDEX"), QStringLiteral("2") },
            { QStringLiteral("IP_CAM_TIMEOUT_SEC"), QStringLiteral("0120") },
            { QStringLiteral("IP_CAM_PWR_SAVING_MODE_ENABLED"), QStringLiteral("0") },
            { QStringLiteral("DATETIME_TIMEZONE_ID"), QStringLiteral("Asia/Kathmandu") },
            { QStringLiteral("SCREEN_PWR_SAVING_MODE_ENABLED"), QStringLiteral("0") },
            { QStringLiteral("PANEL_CVR_DIGITAL_INPUT_INDEX"), QStringLiteral("4") },
            { QStringLiteral("SS_MODBUS_TCP_SERVER_ENABLED"), QStringLiteral("1") },
            { QStringLiteral("SS_MODBUS_TCP_SERVER_PORT"), QStringLiteral("502") },
            { QStringLiteral("SS_MODBUS_TCP_SERVER_ADDRESS"), QStringLiteral("1") },
            { QStringLiteral("EXP_BOARD_ANALOG_INPUT_MIN_ADC_RAW_VALUES"), QStringLiteral("6490,6490,6490,6490,0,0") },
            { QStringLiteral("EXP_BOARD_ANALOG_INPUT_MAX_ADC_RAW_VALUES"),
                QStringLiteral("32453,32453,32453,32453,32768,32768") },
            { QStringLiteral("EXP_BOARD_ANALOG_INPUT_ADC_RIPPLE_FILTER_SAMPLE_COUNT"), QStringLiteral("0,0,0,0,0,0") },
            { QStringLiteral("EXP_BOARD_ANALOG_INPUT_ADC_RIPPLE_FILTER_OFFSETS"), QStringLiteral("10,10,10,10,10,10") },
            { QStringLiteral("EXP_BOARD_UART_PARAMETERS"),
                QStringLiteral("1,115200,8,1,1,0||2,19200,8,1,1,0||3,9600,8,1,1,0||6,115200,8,1,1,0") },
            { QStringLiteral("2IP_CAMERA_LIST"),
                QStringLiteral("Giriş Kapısı,192.168.1.64,8081,5541,/cgi-bin/mjpg/video.cgi?subtype=1,"
                               "/cam/realmonitor?channel=1&subtype=0,admin,kamera-123,/cgi-bin/snapshot.cgi"
                               "||Savak,192.168.1.65,8082,5542,/cgi-bin/mjpg/video.cgi?subtype=1,"
                               "/cam/realmonitor?channel=1&subtype=0,operator,savak-456,/cgi-bin/snapshot.cgi"
                               "||,,,,/cgi-bin/mjpg/video.cgi?subtype=1,/cam/realmonitor?channel=1&subtype=0,,,/"
                               "cgi-bin/snapshot.cgi") },
        };
        QCOMPARE(pairs, expected);

        // Nothing is read again, and a second save without changes sends the same document.
        pressDialogButton(QStringLiteral("infoPopup"), QStringLiteral("understandButton"));
        // A successful save does not read the document again; the screen keeps what it sent.
        QCOMPARE(requestsTo(settingsPath, "GET").size(), 1);
        saveConfirmed(screen);
        QCOMPARE(requestsTo(settingsPath, "PUT").size(), 2);
        // With nothing changed, the second body is byte for byte the first.
        QCOMPARE(requestsTo(settingsPath, "PUT").last().body, puts.first().body);
    }

    // Field values the screen refuses before asking to save. Idle time needs a number of at least
    // 120, and the Modbus port and address must not be empty.
    void saveRefusesInvalidFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");

        QTest::newRow("idle time 119")
            << QStringLiteral("cameraIdleTimeField") << QStringLiteral("119")
            << QStringLiteral("Kameranın boşta açık kalma süresi\nen az 120 saniye olması gerekmektedir");
        QTest::newRow("idle time empty")
            << QStringLiteral("cameraIdleTimeField") << QStringLiteral("")
            << QStringLiteral("Lütfen kameranın boşta açık kalma\nsüresi için  sayı giriniz (en az 120)");
        QTest::newRow("Modbus port empty") << QStringLiteral("modbusPortField") << QStringLiteral("")
                                           << QStringLiteral("Lütfen Modbus için port numarası giriniz");
        QTest::newRow("Modbus address empty") << QStringLiteral("modbusAddressField") << QStringLiteral("")
                                              << QStringLiteral("Lütfen Modbus için adress numarası giriniz");
    }

    void saveRefusesInvalidFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);

        SystemSettingsScreen *screen = open();
        QLineEdit *edit = CHECKED_CHILD(screen, QLineEdit, field);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, typed);
        // Validation runs on the save button itself. A refused field shows a warning and no
        // question popup appears, so nothing can be confirmed.
        click(screen, QStringLiteral("saveButton"));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), QStringLiteral("Uyarı"));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")), message);
        QCOMPARE(app().dialog(QStringLiteral("questionPopup")), nullptr);
        QVERIFY(requestsTo(settingsPath, "PUT").isEmpty());
    }

    void cancelSendsNothing()
    {
        SystemSettingsScreen *screen = open();
        click(screen, QStringLiteral("saveButton"));
        QCOMPARE(
            app().dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupTitle")), QStringLiteral("Kayıt"));
        pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("cancelButton"));
        // Gives any queued request time to be sent, so the empty check below proves that cancel
        // sent nothing.
        QTest::qWait(50);
        QVERIFY(requestsTo(settingsPath, "PUT").isEmpty());
    }

    void saveFailureKeepsTheEdits_data()
    {
        QTest::addColumn<FakeFault>("fault");
        QTest::addColumn<QString>("message");

        QTest::newRow("logger refuses") << FakeFault::status(400, { { "msg", "Geçersiz istek" } })
                                        << QStringLiteral("Geçersiz istek");
        // A reply with HTTP status 200 and this body is still expected to count as a failure, with
        // its "msg" shown.
        QTest::newRow("success with the wrong status")
            << FakeFault::status(200, { { "msg", "Tamam" } }) << QStringLiteral("Tamam");
        QTest::newRow("connection dropped") << FakeFault::reset() << connectionError;
    }

    void saveFailureKeepsTheEdits()
    {
        QFETCH(FakeFault, fault);
        QFETCH(QString, message);

        SystemSettingsScreen *screen = open();
        // Index 1 of the panel cover combo is sent as "1" in pair 6.
        CHECKED_CHILD(screen, QComboBox, "panelCoverInputCombo")->setCurrentIndex(1);
        logger().setFault(settingsPath, fault, "PUT");
        saveConfirmed(screen);
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), saveErrorTitle);
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")), message);
        pressDialogButton(QStringLiteral("errorPopup"), QStringLiteral("understandButton"));

        // The second save goes through. The edit made before the failed save is still there, so a
        // failure neither resets the fields nor reloads them.
        logger().clearFaults();
        saveConfirmed(screen);
        QVERIFY(app().dialog(QStringLiteral("infoPopup")));
        // Read from what the fake logger stored, not from the screen.
        const Json held = logger().state().area<FakeSettingsState>().systemSettings;
        QCOMPARE(held["settings"][6][1].get<std::string>(), "1");
    }

    // The typed text goes in character by character. A leading 0 is refused, a digit that would
    // pass 65535 is refused, letters are dropped, and a 0 after another digit is kept.
    void modbusFieldsTakeOnlyNumbersInRange_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");

        QTest::newRow("0 first refused") << QStringLiteral("0") << QStringLiteral("");
        QTest::newRow("65535 taken") << QStringLiteral("65535") << QStringLiteral("65535");
        QTest::newRow("last digit past 65535 refused") << QStringLiteral("65536") << QStringLiteral("6553");
        QTest::newRow("letters removed") << QStringLiteral("5a0-2") << QStringLiteral("502");
        QTest::newRow("0 after a digit taken") << QStringLiteral("10") << QStringLiteral("10");
    }

    // The port and address fields follow the same rules. The document follows each field's text at
    // once, without any apply step.
    void modbusFieldsTakeOnlyNumbersInRange()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);

        SystemSettingsScreen *screen = open();
        for (const QString &name : { QStringLiteral("modbusPortField"), QStringLiteral("modbusAddressField") }) {
            QLineEdit *edit = CHECKED_CHILD(screen, QLineEdit, name);
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
            QCOMPARE(edit->text(), QString());
            QTest::keyClicks(edit, typed);
            QCOMPARE(edit->text(), shown);
        }
        QCOMPARE(screen->document().modbusPort, shown);
        QCOMPARE(screen->document().modbusAddress, shown);
    }

    // The typing limit does not touch loaded values. A port of 70000 from the logger is shown as
    // it is and saved back unchanged.
    void portAboveTheRangeFromTheLoggerIsSentBack()
    {
        logger().state().area<FakeSettingsState>().systemSettings["settings"][8][1] = "70000";
        SystemSettingsScreen *screen = open();
        QCOMPARE(CHECKED_CHILD(screen, QLineEdit, "modbusPortField")->text(), QStringLiteral("70000"));
        saveConfirmed(screen);
        QCOMPARE(lastSentPairs().value(8).value(1), QStringLiteral("70000"));
    }

    // Return to default needs no confirmation and only resets the fields shown in the settings
    // section. Cameras and UART rows keep their loaded entries, and nothing is sent.
    void returnToDefaultLeavesTheCameras()
    {
        SystemSettingsScreen *screen = open();
        click(screen, QStringLiteral("returnToDefaultButton"));
        QCOMPARE(app().dialog(QStringLiteral("questionPopup")), nullptr);
        QCOMPARE(CHECKED_CHILD(screen, QComboBox, "outputPort2Combo")->currentIndex(), 0);
        QCOMPARE(CHECKED_CHILD(screen, QComboBox, "outputPort4Combo")->currentIndex(), 1);
        QCOMPARE(CHECKED_CHILD(screen, QComboBox, "cameraPowerOutputCombo")->currentIndex(), 3);
        QCOMPARE(CHECKED_CHILD(screen, QLineEdit, "cameraIdleTimeField")->text(), QStringLiteral("300"));
        QVERIFY(CHECKED_CHILD(screen, SwitchButton, "screenPowerSavingSwitch")->isChecked());
        QVERIFY(!CHECKED_CHILD(screen, SwitchButton, "modbusTcpServerSwitch")->isChecked());
        QCOMPARE(CHECKED_CHILD(screen, QComboBox, "panelCoverInputCombo")->currentIndex(), 5);
        QCOMPARE(screen->document().cameras.size(), 2);
        QCOMPARE(screen->document().uartSettings.size(), 4);
        QVERIFY(requestsTo(settingsPath, "PUT").isEmpty());
    }

    // An id the zone combo does not list leaves the combo with no selection (-1). Saving still
    // sends the loaded id, not an empty one.
    void unknownTimeZoneIsSavedBack()
    {
        logger().state().area<FakeSettingsState>().systemSettings["settings"][4][1] = "Mars/Olympus";
        SystemSettingsScreen *screen = open();
        QCOMPARE(CHECKED_CHILD(screen, QComboBox, "timeZoneCombo")->currentIndex(), -1);
        saveConfirmed(screen);
        QCOMPARE(lastSentPairs().value(4).value(1), QStringLiteral("Mars/Olympus"));
    }

    void deleteMovesTheLaterCamerasUp()
    {
        SystemSettingsScreen *screen = open();
        click(screen, QStringLiteral("addCameraButton"));
        QCOMPARE(screen->document().cameras.size(), 3);
        // The added entry equals Camera::newEntry, so a later save sends it with only its default
        // paths.
        QCOMPARE(screen->document().cameras.at(2), Camera::newEntry());
        // The new camera's empty name shows the column's title.
        QVERIFY(cameraTexts(screen).contains(QStringLiteral("Kamera İsmi")));

        // The delete buttons come in row order. The first belongs to the first camera, and
        // deleting it needs no confirmation.
        const QList<QToolButton *> deletes
            = CHECKED_FOUND(cameraTable(screen))->findChildren<QToolButton *>(QStringLiteral("deleteCameraButton"));
        QCOMPARE(deletes.size(), 3);
        QTest::mouseClick(deletes.first(), Qt::LeftButton);
        AppFixture::settle();
        QCOMPARE(screen->document().cameras.size(), 2);
        QCOMPARE(screen->document().cameras.at(0).name, QStringLiteral("Savak"));
        QCOMPARE(app().dialog(QStringLiteral("questionPopup")), nullptr);
        // Each remaining row removes its own camera.
        const QList<QToolButton *> remaining
            = CHECKED_FOUND(cameraTable(screen))->findChildren<QToolButton *>(QStringLiteral("deleteCameraButton"));
        QCOMPARE(remaining.size(), 2);
        // After the first delete, the last button belongs to the blank camera added above, so the
        // named camera survives as the only entry.
        QTest::mouseClick(remaining.last(), Qt::LeftButton);
        AppFixture::settle();
        QCOMPARE(screen->document().cameras.size(), 1);
        QCOMPARE(screen->document().cameras.at(0).name, QStringLiteral("Savak"));
    }

    // A longer camera list than the table shows: its first cameras, a note of how many there are,
    // and every camera saved back; a shown camera is still deleted by its own button.
    void longCameraList_data()
    {
        QTest::addColumn<int>("count");
        // Exactly the shown limit shows no note, one more shows the note, and 5,000 checks that a
        // long list is still parsed and saved whole.
        QTest::newRow("as many as shown") << SystemSettingsScreen::maximumCameraRows;
        QTest::newRow("one more") << SystemSettingsScreen::maximumCameraRows + 1;
        QTest::newRow("5,000") << 5'000;
    }

    void longCameraList()
    {
        QFETCH(int, count);
        QStringList cameras;
        for (int index = 0; index < count; ++index) {
            cameras.append(QStringLiteral("Kamera %1,10.0.%2.%3,8081,5541,/m,/r,admin,parola,/s")
                               .arg(index + 1)
                               .arg(index / 250)
                               .arg(index % 250));
        }
        // Pair 15 is the camera list. Replacing it before open() makes the load parse the long
        // list.
        logger().state().area<FakeSettingsState>().systemSettings["settings"][15][1]
            = cameras.join(QStringLiteral("||")).toStdString();
        SystemSettingsScreen *screen = open();
        QCOMPARE(screen->document().cameras.size(), count);
        KorvalisResposiveTable *table = CHECKED_FOUND(cameraTable(screen));
        // The table shows at most maximumCameraRows rows. For the "one more" row, the last camera
        // is kept in the document but gets no row.
        const int shown = std::min(count, SystemSettingsScreen::maximumCameraRows);
        QCOMPARE(table->shownRowCount(), shown);
        // Rows past the first ones are made a few each frame.
        QTRY_VERIFY_WITH_TIMEOUT(!table->isMakingRows(), 10000);
        // Each shown row has its own delete button, so the count equals the shown rows and not the
        // cameras in the document.
        QCOMPARE(table->findChildren<QToolButton *>(QStringLiteral("deleteCameraButton")).size(), shown);
        auto *note = table->findChild<QLabel *>(QStringLiteral("tableRowLimitNote"));
        if (count > shown) {
            QVERIFY(note);
            QCOMPARE(note->text(), KorvalisResposiveTable::rowLimitText(shown, count));
        } else {
            QCOMPARE(note, nullptr);
        }

        // Deleting the first row removes the first camera from the whole list. The comparison
        // below proves that cameras without a row are still sent.
        QTest::mouseClick(
            table->findChildren<QToolButton *>(QStringLiteral("deleteCameraButton")).constFirst(), Qt::LeftButton);
        AppFixture::settle();
        saveConfirmed(screen);
        const QString sent = lastSentPairs().value(15).value(1);
        cameras.removeFirst();
        QCOMPARE(sent, cameras.join(QStringLiteral("||")));
    }

    void cameraEditorApplies()
    {
        SystemSettingsScreen *screen = open();
        // Row 1 is the second camera, so the first must come through the edit untouched.
        CameraEditForm *editor = CHECKED_FOUND(openCameraEditor(screen, 1));
        QCOMPARE(CHECKED_CHILD(editor, QLineEdit, "cameraNameField")->text(), QStringLiteral("Savak"));
        QLineEdit *port = CHECKED_CHILD(editor, QLineEdit, "cameraMjpegPortField");
        port->selectAll();
        // The port field takes letters. The editor's checks only look at empty fields and
        // separators, so "http" is applied as it is.
        QTest::keyClicks(port, QStringLiteral("http"));
        QLineEdit *name = CHECKED_CHILD(editor, QLineEdit, "cameraNameField");
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Savak Kapisi"));
        click(editor, QStringLiteral("applyCameraButton"));
        AppFixture::settle();

        QCOMPARE(screen->document().cameras.at(1).name, QStringLiteral("Savak Kapisi"));
        QCOMPARE(screen->document().cameras.at(1).mjpegPort, QStringLiteral("http"));
        // Fields left alone, the password among them, keep their loaded values after apply.
        QCOMPARE(screen->document().cameras.at(1).password, QStringLiteral("savak-456"));
        QCOMPARE(screen->document().cameras.at(0).name, QStringLiteral("Giriş Kapısı"));
        // The rebuild closed the editor.
        QVERIFY(!CHECKED_FOUND(cameraTable(screen))->findChild<CameraEditForm *>());
    }

    // A camera's name longer than its field holds: applied with another value changed, the camera
    // keeps its whole name; a key at the end of the field and Backspace changed nothing of it.
    void cameraEditorKeepsALongNameWhole()
    {
        // 40,000 characters, more than the name field will show in full.
        const QString name = QString(40'000, QLatin1Char('K'));
        logger().state().area<FakeSettingsState>().systemSettings["settings"][15][1]
            = QString(name + QStringLiteral(",10.0.0.5,8081,5541,/m,/r,admin,parola,/s")).toStdString();
        SystemSettingsScreen *screen = open();
        CameraEditForm *editor = CHECKED_FOUND(openCameraEditor(screen, 0));
        QLineEdit *field = CHECKED_CHILD(editor, QLineEdit, "cameraNameField");
        // The field shows a shortened copy ending in an ellipsis, not the name itself.
        QVERIFY(field->text().endsWith(QChar(0x2026)));
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClick(field, Qt::Key_X);
        QTest::keyClick(field, Qt::Key_Backspace);
        QLineEdit *port = CHECKED_CHILD(editor, QLineEdit, "cameraMjpegPortField");
        port->selectAll();
        QTest::keyClicks(port, QStringLiteral("8082"));
        click(editor, QStringLiteral("applyCameraButton"));
        AppFixture::settle();
        // Compared against the full 40,000-character string, not the shortened text the field
        // showed.
        QCOMPARE(screen->document().cameras.at(0).name, name);
        QCOMPARE(screen->document().cameras.at(0).mjpegPort, QStringLiteral("8082"));
    }

    // Each row empties some fields, or types into one field, and names the error expected. With
    // both the name and the address empty, the name's message comes first.
    void cameraEditorRefuses_data()
    {
        QTest::addColumn<QStringList>("emptied");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");

        const QString name = QStringLiteral("cameraNameField");
        const QString ip = QStringLiteral("cameraIpField");
        QTest::newRow("name and address empty: the name first")
            << QStringList { name, ip } << QString() << QString() << QStringLiteral("Kamera İsmi boş olamaz");
        QTest::newRow("address empty") << QStringList { ip } << QString() << QString()
                                       << QStringLiteral("Kamera IP boş olamaz");
        QTest::newRow("MJPEG port empty") << QStringList { QStringLiteral("cameraMjpegPortField") } << QString()
                                          << QString() << QStringLiteral("Kamera Mjep port boş olamaz");
        QTest::newRow("RTSP port empty") << QStringList { QStringLiteral("cameraRtspPortField") } << QString()
                                         << QString() << QStringLiteral("Kamera Rtsp port boş olamaz");
        // Comma and bar are refused in any camera field, because the saved list uses them to
        // separate fields and entries.
        QTest::newRow("comma in the password")
            << QStringList {} << QStringLiteral("cameraPasswordField") << QStringLiteral("a,b")
            << QStringLiteral("Kamera bilgilerinde \",\" ve \"|\" karakterleri kullanılamaz");
        QTest::newRow("bar in the path") << QStringList {} << QStringLiteral("cameraRtspUrlField")
                                         << QStringLiteral("/a|b")
                                         << QStringLiteral(
                                                "Kamera bilgilerinde \",\" ve \"|\" karakterleri kullanılamaz");
    }

    void cameraEditorRefuses()
    {
        QFETCH(QStringList, emptied);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);

        SystemSettingsScreen *screen = open();
        const QList<Camera> before = screen->document().cameras;
        CameraEditForm *editor = CHECKED_FOUND(openCameraEditor(screen, 0));
        for (const QString &name : emptied) {
            CHECKED_CHILD(editor, QLineEdit, name)->clear();
        }
        if (!field.isEmpty()) {
            QLineEdit *edit = CHECKED_CHILD(editor, QLineEdit, field);
            edit->selectAll();
            QTest::keyClicks(edit, typed);
        }
        click(editor, QStringLiteral("applyCameraButton"));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), QStringLiteral("Hata"));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")), message);
        // A refused apply leaves every camera as it was, not only the one being edited.
        QCOMPARE(screen->document().cameras, before);
    }

    // A single space is not empty to the name check, so it is applied and kept exactly as typed.
    void blankNamePasses()
    {
        SystemSettingsScreen *screen = open();
        CameraEditForm *editor = CHECKED_FOUND(openCameraEditor(screen, 0));
        QLineEdit *name = CHECKED_CHILD(editor, QLineEdit, "cameraNameField");
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral(" "));
        click(editor, QStringLiteral("applyCameraButton"));
        AppFixture::settle();
        QCOMPARE(app().dialog(QStringLiteral("errorPopup")), nullptr);
        QCOMPARE(screen->document().cameras.at(0).name, QStringLiteral(" "));
    }

    void cameraPasswordStaysSecret()
    {
        // Collects what the program prints while the test runs; the loop at the end checks every
        // collected line.
        PrintedLines printed;
        SystemSettingsScreen *screen = open();
        CameraEditForm *editor = CHECKED_FOUND(openCameraEditor(screen, 0));
        auto *passwordBox = CHECKED_CHILD(editor, LuvoTextFieldPassword, "cameraPasswordFieldBox");
        QVERIFY(passwordBox);
        QLineEdit *password = passwordBox->controller();
        QCOMPARE(password->text(), cameraPassword);
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QVERIFY(passwordBox->isTextHidden());
        // The toggle switches between password echo and plain text, and a second trigger hides the
        // text again.
        passwordBox->visibilityToggle()->trigger();
        QCOMPARE(password->echoMode(), QLineEdit::Normal);
        passwordBox->visibilityToggle()->trigger();
        QCOMPARE(password->echoMode(), QLineEdit::Password);

        click(editor, QStringLiteral("applyCameraButton"));
        saveConfirmed(screen);
        QCOMPARE(requestsTo(settingsPath, "PUT").size(), 1);
        for (const QString &line : PrintedLines::lines()) {
            // Both cameras' passwords go out in the PUT body, yet neither may appear in any
            // printed line.
            QVERIFY2(!line.contains(cameraPassword) && !line.contains(QStringLiteral("savak-456")), qPrintable(line));
        }
    }

    // Each row names the table row, which sample button to press, a fault for the GPIO read and
    // the readings the logger holds. An empty expected means the sample must fail, and cause is
    // then the logger's message for request failures.
    void sampleFromTheDevice_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("button");
        QTest::addColumn<FakeFault>("fault");
        QTest::addColumn<QList<int>>("analogInputs");
        QTest::addColumn<QString>("expected");
        // What made the reading fail, told under the screen's own words; empty for no request failure.
        QTest::addColumn<QString>("cause");

        const QList<int> six { 100, 200, 300, 400, 500, 600 };
        const QString minButton = QStringLiteral("adcMinFieldSampleButton");
        const QString maxButton = QStringLiteral("adcMaxFieldSampleButton");
        QTest::newRow("ADC-3 low point") << 2 << minButton << FakeFault() << six << QStringLiteral("300") << QString();
        QTest::newRow("ADC-6 high point") << 5 << maxButton << FakeFault() << six << QStringLiteral("600") << QString();
        // Sampling is not held to the typing limit, so a reading of 70000 lands in the field
        // whole.
        QTest::newRow("reading beyond the range of a typed value")
            << 0 << maxButton << FakeFault() << QList<int> { 70000 } << QStringLiteral("70000") << QString();
        // With only two readings there is none for row 2. The sample fails without any request
        // failure, so no cause is added.
        QTest::newRow("no reading for the input")
            << 2 << minButton << FakeFault() << QList<int> { 100, 200 } << QString() << QString();
        QTest::newRow("logger refuses") << 0 << minButton << FakeFault::status(500, { { "msg", "GPIO okunamadı" } })
                                        << six << QString() << QStringLiteral("GPIO okunamadı");
        QTest::newRow("connection dropped")
            << 0 << maxButton << FakeFault::reset() << six << QString() << QStringLiteral("Bağlantı hatası!");
    }

    void sampleFromTheDevice()
    {
        QFETCH(int, row);
        QFETCH(QString, button);
        QFETCH(FakeFault, fault);
        QFETCH(QList<int>, analogInputs);
        QFETCH(QString, expected);
        QFETCH(QString, cause);

        Json readings = Json::array();
        for (const int reading : analogInputs) {
            readings.push_back(reading);
        }
        // Stored before open(), so the first GET to the GPIO endpoint already returns these
        // readings.
        logger().state().area<FakeSettingsState>().gpioValues["analog_inputs"] = readings;
        logger().setFault(gpioPath, fault);
        SystemSettingsScreen *screen = open();
        AdcRowEditor *editor = CHECKED_FOUND(openAdcEditor(screen, row));
        // The min and max buttons each fill their own field, chosen here by the button's name.
        QLineEdit *field = button.startsWith(QStringLiteral("adcMin")) ? editor->minField() : editor->maxField();
        const QString before = field->text();
        click(editor, button);
        waitForDialogsToSettle();
        QVERIFY(!requestsTo(gpioPath, "GET").isEmpty());
        if (expected.isEmpty()) {
            QCOMPARE(
                app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), QStringLiteral("Hata"));
            QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")),
                cause.isEmpty() ? deviceReadErrorText : deviceReadErrorText + QLatin1Char('\n') + cause);
            QCOMPARE(field->text(), before);
            QVERIFY(app().navigator()->contains(screen));
        } else {
            QCOMPARE(app().dialog(QStringLiteral("errorPopup")), nullptr);
            // A successful sample only changes the field; the document keeps its value until the
            // row is applied.
            QCOMPARE(field->text(), expected);
        }
        // Only "Apply" changes the row.
        QCOMPARE(screen->document().adcSettings.at(row).minAdcRawValue, row < 4 ? 6490 : 0);
    }

    // Covers apply, back to old and return to default on the ADC rows. The final save then shows
    // which values each of them left behind.
    void adcEditorChangesTheRow()
    {
        Json &settings = logger().state().area<FakeSettingsState>().systemSettings["settings"];
        // Distinct minimum values per row show later which row a change reached.
        settings[adcMinPair][1] = "100,110,120,130,140,150";
        // 6 is read although the editor does not offer it.
        settings[adcMinPair + 2][1] = "0,0,0,0,6,0";
        SystemSettingsScreen *screen = open();

        AdcRowEditor *editor = CHECKED_FOUND(openAdcEditor(screen, 1));
        retype(editor->minField(), QStringLiteral("2000"));
        retype(editor->maxField(), QStringLiteral("30000"));
        retype(CHECKED_CHILD(editor, QLineEdit, "rippleOffsetField"), QStringLiteral("25"));
        ChoiceDropdown *counts = CHECKED_CHILD(editor, ChoiceDropdown, "rippleSampleCountCombo");
        // Setting the index from code is not taken as a user's choice, so the test emits activated
        // itself, as a user's selection would.
        counts->setCurrentIndex(counts->findData(8));
        Q_EMIT counts->activated(counts->currentIndex());
        press(editor, QStringLiteral("adcApplyButton"));
        // Apply takes effect without a confirmation.
        QCOMPARE(app().dialog(QStringLiteral("questionPopup")), nullptr);
        const AdcSetting applied = screen->document().adcSettings.at(1);
        QCOMPARE(applied.minAdcRawValue, 2000);
        QCOMPARE(applied.maxAdcRawValue, 30000);
        QCOMPARE(applied.rippleFilterOffset, 25);
        QCOMPARE(applied.rippleFilterSampleCount, 8);
        // The row's name stays as loaded while its values change.
        QCOMPARE(applied.nameAdcValue, QStringLiteral("ADC-2"));
        // The rebuilt table shows the values with every row closed.
        QVERIFY(cellTexts(screen, QStringLiteral("adcTable")).contains(QStringLiteral("30000")));
        QVERIFY(!screen->findChild<AdcRowEditor *>());

        // A second Apply, then "Back to Old": the values read from the logger, not the last applied.
        editor = CHECKED_FOUND(openAdcEditor(screen, 1));
        retype(editor->minField(), QStringLiteral("5"));
        press(editor, QStringLiteral("adcApplyButton"));
        editor = CHECKED_FOUND(openAdcEditor(screen, 1));
        QCOMPARE(editor->minField()->text(), QStringLiteral("5"));
        press(editor, QStringLiteral("adcOldButton"));
        QCOMPARE(app().dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Eski ayarlara geri dönülecek"));
        pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        AppFixture::settle();
        // Back to old goes to the loaded 110 and sample count 0, not to the 2000 or 5 applied
        // since the load.
        QCOMPARE(screen->document().adcSettings.at(1).minAdcRawValue, 110);
        QCOMPARE(screen->document().adcSettings.at(1).rippleFilterSampleCount, 0);

        // "Return to Default" on ADC-5, cancelled first.
        editor = CHECKED_FOUND(openAdcEditor(screen, 4));
        press(editor, QStringLiteral("adcDefaultButton"));
        pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("cancelButton"));
        AppFixture::settle();
        // Cancel leaves the loaded 140 in place.
        QCOMPARE(screen->document().adcSettings.at(4).minAdcRawValue, 140);
        press(editor, QStringLiteral("adcDefaultButton"));
        pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        AppFixture::settle();
        const AdcSetting restored = screen->document().adcSettings.at(4);
        QCOMPARE(restored.minAdcRawValue, 0);
        QCOMPARE(restored.maxAdcRawValue, 32768);
        QCOMPARE(restored.rippleFilterSampleCount, 0);
        QCOMPARE(restored.rippleFilterOffset, 10);

        // ADC-5 took its defaults, the 6 read for it included; the other rows keep what they held.
        saveConfirmed(screen);
        // Row 4 now holds its default 0 and row 1 its loaded 110. The other rows keep their loaded
        // minimums.
        QCOMPARE(lastSentPairs().value(adcMinPair).value(1), QStringLiteral("100,110,120,130,0,150"));
        QCOMPARE(lastSentPairs().value(adcMinPair + 1).value(1), QStringLiteral("32453,32453,32453,32453,32768,32768"));
    }

    // A sample count of 6 is not among the dropdown's choices. The table still shows it, the
    // editor opens with no choice (-1), and apply then save send the 6 back unchanged.
    void unofferedSampleCountIsKept()
    {
        logger().state().area<FakeSettingsState>().systemSettings["settings"][adcMinPair + 2][1] = "0,0,6,0,0,0";
        SystemSettingsScreen *screen = open();
        QVERIFY(cellTexts(screen, QStringLiteral("adcTable")).contains(QStringLiteral("6")));
        AdcRowEditor *editor = CHECKED_FOUND(openAdcEditor(screen, 2));
        QCOMPARE(CHECKED_CHILD(editor, ChoiceDropdown, "rippleSampleCountCombo")->currentIndex(), -1);
        press(editor, QStringLiteral("adcApplyButton"));
        saveConfirmed(screen);
        QCOMPARE(lastSentPairs().value(adcMinPair + 2).value(1), QStringLiteral("0,0,6,0,0,0"));
    }

    // Ripple offsets run 1 to 255, with a leading 0 refused and "256" leaving "25". Raw values run
    // 0 to 65535, a lone 0 is allowed, and letters are dropped.
    void adcEditorFieldRules_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");

        QTest::newRow("offset cannot be 0") << QStringLiteral("rippleOffsetField") << QStringLiteral("0") << QString();
        QTest::newRow("offset past 255") << QStringLiteral("rippleOffsetField") << QStringLiteral("256")
                                         << QStringLiteral("25");
        QTest::newRow("raw value 0") << QStringLiteral("adcMinField") << QStringLiteral("0") << QStringLiteral("0");
        QTest::newRow("raw value past 65535")
            << QStringLiteral("adcMaxField") << QStringLiteral("65536") << QStringLiteral("6553");
        QTest::newRow("letters removed") << QStringLiteral("adcMinField") << QStringLiteral("1a2")
                                         << QStringLiteral("12");
    }

    void adcEditorFieldRules()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);

        SystemSettingsScreen *screen = open();
        AdcRowEditor *editor = CHECKED_FOUND(openAdcEditor(screen, 0));
        QLineEdit *edit = CHECKED_CHILD(editor, QLineEdit, field);
        retype(edit, typed);
        QCOMPARE(edit->text(), shown);
    }

    // With one value empty, apply shows a warning and changes none of the row's values, the
    // minimum just typed included.
    void adcApplyNeedsEveryValue()
    {
        SystemSettingsScreen *screen = open();
        AdcRowEditor *editor = CHECKED_FOUND(openAdcEditor(screen, 0));
        retype(editor->minField(), QStringLiteral("1"));
        editor->maxField()->clear();
        click(editor, QStringLiteral("adcApplyButton"));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), QStringLiteral("Uyarı"));
        pressDialogButton(QStringLiteral("errorPopup"), QStringLiteral("understandButton"));
        // No half-applied row.
        QCOMPARE(screen->document().adcSettings.at(0).minAdcRawValue, 6490);
        QCOMPARE(screen->document().adcSettings.at(0).maxAdcRawValue, 32453);
    }

    void uartEditorKeepsThePortOfTheRow()
    {
        // The logger lists RS485_1 first, and a baud rate no editor offers.
        logger().state().area<FakeSettingsState>().systemSettings["settings"][uartPair][1]
            = "2,300,8,1,1,0||1,115200,8,1,1,0||3,9600,8,1,1,0||6,115200,8,1,1,0";
        SystemSettingsScreen *screen = open();
        // The table shows the loaded baud rate of 300, although no editor offers it, together with
        // the port name and the unit text built for each row.
        const QStringList cells = cellTexts(screen, QStringLiteral("uartTable"));
        QVERIFY(cells.contains(QStringLiteral("300")));
        QVERIFY(cells.contains(QStringLiteral("RS485_1")));
        QVERIFY(cells.contains(QStringLiteral("115200 Mbps")));
        QVERIFY(cells.contains(QStringLiteral("Spot Bit 1")));

        UartRowEditor *editor = CHECKED_FOUND(openUartEditor(screen, 0));
        ChoiceDropdown *parity = CHECKED_CHILD(editor, ChoiceDropdown, "uartParityCombo");
        // Parity lands in each entry's fourth field: "2,300,8,1,1,0" becomes "2,300,8,3,1,0". The
        // entry keeps its port 2, its baud 300 and its place first in the list.
        parity->setCurrentIndex(parity->findData(3));
        Q_EMIT parity->activated(parity->currentIndex());
        press(editor, QStringLiteral("uartApplyButton"));
        QCOMPARE(app().dialog(QStringLiteral("questionPopup")), nullptr);
        saveConfirmed(screen);
        QCOMPARE(lastSentPairs().value(uartPair).value(1),
            QStringLiteral("2,300,8,3,1,0||1,115200,8,1,1,0||3,9600,8,1,1,0||6,115200,8,1,1,0"));

        // "Return to Default" gives the row the defaults of its own port.
        editor = CHECKED_FOUND(openUartEditor(screen, 0));
        press(editor, QStringLiteral("uartDefaultButton"));
        QCOMPARE(app().dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupTitle")),
            QStringLiteral("Emin misiniz"));
        pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        AppFixture::settle();
        saveConfirmed(screen);
        // The defaults follow the row's own port, 2, here giving baud 19200 and parity 1, even
        // though that port is listed first. The other entries are unchanged.
        QCOMPARE(lastSentPairs().value(uartPair).value(1),
            QStringLiteral("2,19200,8,1,1,0||1,115200,8,1,1,0||3,9600,8,1,1,0||6,115200,8,1,1,0"));
    }

    // Logger milliseconds and the local text expected in the +03 zone. 1709240399999 is
    // 20:59:59.999 UTC, shown as 23:59:59 local. The milliseconds are dropped, not rounded, since
    // rounding would give the next day.
    void clockShownInLocalTime_data()
    {
        QTest::addColumn<qint64>("loggerMilliseconds");
        QTest::addColumn<QString>("shown");

        QTest::newRow("the epoch") << qint64(0) << QStringLiteral("1970-01-01 03:00:00");
        QTest::newRow("a day's last second, milliseconds dropped")
            << qint64(1709240399999) << QStringLiteral("2024-02-29 23:59:59");
    }

    void clockShownInLocalTime()
    {
        QFETCH(qint64, loggerMilliseconds);
        QFETCH(QString, shown);

        // The fake clock answers with this fixed instant on every read.
        logger().state().area<FakeClock>().now = [loggerMilliseconds] { return loggerMilliseconds; };
        SystemSettingsScreen *screen = open();
        QCOMPARE(clockText(screen), shown);
    }

    void clockReadAgain()
    {
        qint64 now = 0;
        // Captured by reference, so changes made later are read by the next clock GET.
        logger().state().area<FakeClock>().now = [&now] { return now; };
        SystemSettingsScreen *screen = open();
        now = 3'600'000;
        // The refresh reads the clock again: 3,600,000 ms after the epoch is 04:00:00 in +03.
        click(screen, QStringLiteral("refreshClockButton"));
        waitForDialogsToSettle();
        QCOMPARE(clockText(screen), QStringLiteral("1970-01-01 04:00:00"));

        // A failed read shows the logger's text and keeps the time shown.
        now = 7'200'000;
        logger().setFault(clockPath, FakeFault::status(500, { { "msg", "Saat okunamadı" } }));
        click(screen, QStringLiteral("refreshClockButton"));
        waitForDialogsToSettle();
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), QStringLiteral("Hata"));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Saat okunamadı"));
        // A failed refresh shows the logger's message and leaves the last time read on display.
        QCOMPARE(clockText(screen), QStringLiteral("1970-01-01 04:00:00"));
    }

    void clockUnreadableAtLoad()
    {
        logger().setFault(clockPath, FakeFault::reset());
        SystemSettingsScreen *screen = open();
        QTRY_VERIFY(app().dialog(QStringLiteral("errorPopup")));
        // The row shows its unreadable text in place of a time.
        QCOMPARE(clockText(screen), QStringLiteral("Saat bilgisi okunamadı"));
    }

    // Setting the clock from the computer takes a confirmation. The screen then shows the time it
    // sent without reading the clock again, and a refused setting leaves the shown time alone.
    void clockSetFromTheComputer()
    {
        logger().state().area<FakeClock>().now = [] { return qint64(0); };
        SystemSettingsScreen *screen = open();

        // Cancel sends nothing and shows nothing more.
        click(screen, QStringLiteral("syncClockButton"));
        QCOMPARE(app().dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupTitle")),
            QStringLiteral("Emin misiniz"));
        pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("cancelButton"));
        QTest::qWait(50);
        QVERIFY(requestsTo(clockPath, "PUT").isEmpty());
        // No info or error popup follows a cancel; the navigator holds no dialogs at all.
        QCOMPARE(app().navigator()->openDialogs().size(), 0);

        click(screen, QStringLiteral("syncClockButton"));
        // Taken before confirming, while after is taken once the reply is in. The time sent must
        // therefore have been read from the computer between the two.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        waitForDialogsToSettle();
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        QCOMPARE(
            app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupTitle")), QStringLiteral("Kaydedildi"));
        QCOMPARE(app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Saat ayarı güncellendi"));
        const QList<FakeRequest> puts = requestsTo(clockPath, "PUT");
        QCOMPARE(puts.size(), 1);
        const qint64 sent = puts.first().json()["utc_epoch_ms"].get<qint64>();
        QVERIFY(sent >= before && sent <= after);
        // The time sent is shown, in local time, without reading the logger again.
        QCOMPARE(requestsTo(clockPath, "GET").size(), 1);
        // Compared through localText of the same instant, so the check does not depend on the
        // exact millisecond sent.
        QCOMPARE(clockText(screen), DeviceClockRow::localText(QDateTime::fromMSecsSinceEpoch(sent, Qt::UTC)));
        pressDialogButton(QStringLiteral("infoPopup"), QStringLiteral("understandButton"));

        // A refused setting keeps the time shown.
        const QString shown = clockText(screen);
        logger().setFault(clockPath, FakeFault::status(400, { { "msg", "Geçersiz istek" } }), "PUT");
        click(screen, QStringLiteral("syncClockButton"));
        pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        waitForDialogsToSettle();
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), saveErrorTitle);
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Geçersiz istek"));
        QCOMPARE(clockText(screen), shown);
    }

    void closedScreenDropsTheAnswer()
    {
        // Holds the document's answer back for 300 ms, leaving time to close the screen while its
        // GET is still pending.
        logger().setFault(settingsPath, FakeFault::delayed(300ms));
        m_fixture->logIn(1);
        auto *screen = app().openScreen(new SystemSettingsScreen);
        // Becomes null when the screen is deleted, which lets the test wait for that without
        // keeping a dangling pointer.
        QPointer<SystemSettingsScreen> guard(screen);
        QVERIFY(app().dialog(QStringLiteral("loadingDialog")));
        app().navigator()->closeAllDialogs();
        app().navigator()->pop();
        AppFixture::settle();
        QTRY_VERIFY(!guard);
        // The GET was made before the screen closed. Only its answer must have no effect.
        QTRY_COMPARE(requestsTo(settingsPath, "GET").size(), 1);
        // Waits beyond the 300 ms delay, so the late answer has arrived before the checks below.
        QTest::qWait(400);
        QCOMPARE(app().dialog(QStringLiteral("errorPopup")), nullptr);
        // The late answer neither shows an error nor goes on to read the clock.
        QVERIFY(requestsTo(clockPath, "GET").isEmpty());
    }
};

// Creates the application, runs every private slot above in order and exits with the failure
// count. The .moc include is needed because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TestSystemSettingsScreen)
#include "tst_system_settings_screen.moc"
