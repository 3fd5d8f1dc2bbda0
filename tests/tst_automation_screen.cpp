// The gate automation screen against the fake logger's gates: the module list, picking a gate and
// its chips, polling (and its end with the screen), the opening graphic, and the two commands with
// the target level dialog.

#include "support/checked_child.h"
#include "support/dashboard_fixture.h"
#include "support/label_lookup.h"
#include "support/printed_lines.h"

#include "api/device_manager/logger_request.h"
#include "common/timer_intervals.h"
#include "components/gate_automation/gate_colors.h"
#include "components/gate_automation/percentage_rectangle.h"
#include "components/gate_automation/status_chip.h"
#include "components/navigator.h"
#include "routes/fake_gate_state.h"
#include "screens/automation_screen.h"
#include "screens/device_info_screen.h"

#include <QAbstractButton>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

// Drives AutomationScreen through a DashboardFixture whose FakeLogger serves the gate-controller
// module endpoints. It checks the module list, the detail read and chips shown on picking a gate,
// timed polling of the picked gate, the openness graphic, and the target-level and stop commands.
// Each test gets a fresh fixture in init, logs in and opens the screen through open(), then steers
// the fake logger either by editing its FakeGateState modules or by setting a FakeFault on a path,
// which answers in place of the normal reply until cleared. Polling speed is set through
// TimerIntervals, which cleanup resets after the fixture is gone. FakeFault is declared a metatype
// so data rows can carry it as a column.
Q_DECLARE_METATYPE(FakeFault)

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

// The list path; detailPath appends a module id to it, so id 2 gives the list path followed by
// "/2".
const QString devicesPath = QStringLiteral("/api/v1/gate-controller-module/devices");
// The two command endpoints; the tests count only POST requests to them.
const QString movePath = QStringLiteral("/api/v1/gate-controller-module/start-gate-move-to-target");
const QString stopPath = QStringLiteral("/api/v1/gate-controller-module/stop-gate-movement");
// Shown when a reply cannot be read, has no usable content or carries no msg; a msg sent by the
// logger is shown verbatim instead, as the refusal rows below expect.
const QString connectionError = QStringLiteral("Bağlantı hatası!");

QString detailPath(int id)
{
    return devicesPath + QStringLiteral("/%1").arg(id);
}

} // namespace

class TestAutomationScreen : public QObject
{
    Q_OBJECT

private:
    // Rebuilt in init and destroyed in cleanup, so each test starts from the fake logger's default
    // state with no faults and an empty request log.
    std::unique_ptr<DashboardFixture> m_fixture;

    FakeLogger &logger() { return m_fixture->logger(); }
    AppFixture &app() { return m_fixture->app(); }
    // The live module in the fake logger's state: edits to it show up in the next reply the logger
    // builds, unless a fault on the path answers instead. It dereferences without a check, so the
    // id must exist.
    FakeGateState::Module &gate(int id) { return *logger().state().area<FakeGateState>().module(id); }

    // Logs in as user 1, opens the screen and waits for the module list read, so the caller finds
    // either the list or the error popup already in place.
    AutomationScreen *open()
    {
        m_fixture->logIn(1);
        auto *screen = app().openScreen(new AutomationScreen);
        waitForDialogsToSettle();
        return screen;
    }

    void waitForDialogsToSettle() { app().waitForLoadingDialogs(); }
    static void click(QWidget *parent, const QString &button) { AppFixture::click(parent, button); }

    // Clicks the module button for the id, which starts the detail read, and waits until its
    // loading dialog has closed.
    void pick(AutomationScreen *screen, int id)
    {
        click(screen, QStringLiteral("gateModule%1").arg(id));
        waitForDialogsToSettle();
    }

    void pressDialogButton(const QString &dialog, const QString &button) { app().pressDialogButton(dialog, button); }

    qsizetype requestCount(const QString &path, const QByteArray &method = "GET")
    {
        return requestsTo(path, method).size();
    }

    QList<FakeRequest> requestsTo(const QString &path, const QByteArray &method)
    {
        return m_fixture->requestsTo(path, method);
    }

    // The detail the fake logger gives for the gate now, changed by the given keys.
    Json detailOf(int id, const Json &changes = Json::object())
    {
        Json detail = FakeGateState::detailJson(gate(id));
        for (const auto &[key, value] : changes.items()) {
            detail[key] = value;
        }
        return detail;
    }

    // Pins the detail path to one fixed 200 reply, so later edits to gate(id) are not seen until
    // the fault is cleared; called before open() so the pick's read already gets it.
    void answerDetail(int id, const Json &detail)
    {
        logger().setFault(detailPath(id), FakeFault::reply(FakeResponse::json(200, detail)));
    }

    // Opens the target dialog, in percent when asked, and types the text. Gives the dialog's field;
    // nullptr, and the test has failed, when the dialog or its field is missing.
    QLineEdit *typeTarget(AutomationScreen *screen, bool percent, const QString &typed)
    {
        // The dialog opens in cm mode; switching before typing makes the typed text a percentage.
        click(screen, QStringLiteral("levelButton"));
        PopupDialog *dialog = app().dialog(QStringLiteral("gateTargetDialog"));
        if (dialog && percent) {
            click(dialog, QStringLiteral("switchModeButton"));
        }
        auto *field = CheckedChild::findUnder<QLineEdit>(dialog, "gateTargetDialog", "levelField");
        if (field) {
            // keyClicks sends real key events, so whatever filtering the field applies is
            // exercised, which levelFieldKeepsDigitsAndOnePoint relies on.
            QTest::keyClicks(field, typed);
        }
        return field;
    }

    // Confirms the target dialog and the question after it.
    void confirmTarget()
    {
        // The question popup only appears after the target dialog accepts the value, so the two
        // presses must come in this order.
        pressDialogButton(QStringLiteral("gateTargetDialog"), QStringLiteral("targetConfirmButton"));
        pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
    }

private Q_SLOTS:
    void init() { m_fixture = std::make_unique<DashboardFixture>(); }

    void cleanup()
    {
        // The polling interval is shortened by many tests; restoring all intervals after the
        // fixture and its screen are gone keeps one test's speed from carrying into the next.
        m_fixture.reset();
        TimerIntervals::resetAll();
    }

    void moduleListThenSelectGate()
    {
        gate(2).name = QStringLiteral("Sol & Sağ Kapak");
        // The 300 ms delay keeps the list read open long enough to see its loading dialog and
        // indicator before settling.
        logger().setFault(devicesPath, FakeFault::delayed(300ms));
        m_fixture->logIn(1);
        auto *screen = app().openScreen(new AutomationScreen);
        QCOMPARE(app().dialogText(QStringLiteral("loadingDialog"), QStringLiteral("loadingText")),
            QStringLiteral("The gate information is reading.."));
        QVERIFY(CHECKED_CHILD(screen, QWidget, "loadingIndicator")->isVisible());
        waitForDialogsToSettle();

        // The indicator hides once the list read has finished.
        QVERIFY(!CHECKED_CHILD(screen, QWidget, "loadingIndicator")->isVisible());
        const QList<QAbstractButton *> buttons
            = CHECKED_CHILD(screen, QFrame, "moduleListBox")->findChildren<QAbstractButton *>();
        // The fake logger's default state has two modules.
        QCOMPARE(buttons.size(), 2);
        QCOMPARE(buttons.at(0)->accessibleName(), QStringLiteral("Kapak 1"));
        // A name is shown as it is: its "&" marks no shortcut.
        QCOMPARE(buttons.at(1)->accessibleName(), QStringLiteral("Sol & Sağ Kapak"));
        // An empty shortcut shows the name was not taken as mnemonic text.
        QVERIFY(buttons.at(1)->shortcut().isEmpty());
        QCOMPARE(labelText(*screen, "selectGateText"), QStringLiteral("Select gate"));
        QVERIFY(CHECKED_CHILD(screen, QLabel, "selectGateText")->isVisible());
        QVERIFY(!CHECKED_CHILD(screen, QWidget, "gateChipPanel")->isVisible());
        // Exactly one list read: opening and settling makes no repeat.
        QCOMPARE(requestCount(devicesPath), 1);
        QCOMPARE(app().dialog(QStringLiteral("errorPopup")), nullptr);

        click(screen, QStringLiteral("gateModule1"));
        // Picking a module shows its own loading text, different from the list read's.
        QCOMPARE(app().dialogText(QStringLiteral("loadingDialog"), QStringLiteral("loadingText")),
            QStringLiteral("The gate detail is reading"));
        waitForDialogsToSettle();
        QVERIFY(!CHECKED_CHILD(screen, QLabel, "selectGateText")->isVisible());
        QVERIFY(CHECKED_CHILD(screen, QWidget, "gateChipPanel")->isVisible());
        QCOMPARE(labelText(*screen, "gateNameText"), QStringLiteral("Kapak 1"));
        // By default module 1 is at 50 cm of a 0..200 travel, so the percent is 50 / 200 = 25.0.
        QCOMPARE(labelText(*screen, "openingLevelText"), QStringLiteral("Opennes Level : 50.0 cm"));
        QCOMPARE(labelText(*screen, "percentOpennessText"), QStringLiteral("Percent openness : %25.0"));
        const QString date = labelText(*screen, "lastDataDateText");
        QVERIFY2(date.startsWith(QStringLiteral("Last data date : ")), qPrintable(date));
        // mid(17) skips the 17 characters of the "Last data date : " prefix; the parsed time must
        // lie within 5 s of now.
        const QDateTime read = QDateTime::fromString(date.mid(17), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QVERIFY2(qAbs(read.secsTo(QDateTime::currentDateTime())) < 5, qPrintable(date));
        // Module 1's default gate status reads as On hold.
        QCOMPARE(CHECKED_CHILD(screen, StatusChip, "gateStatusChip")->text(), QStringLiteral("Gate Status : On hold"));
    }

    void loggerWithoutGates()
    {
        // Clearing the fake modules gives an empty device list, which the screen accepts: no error
        // popup, an empty list box and the select prompt.
        logger().state().area<FakeGateState>().modules.clear();
        AutomationScreen *screen = open();
        QCOMPARE(app().dialog(QStringLiteral("errorPopup")), nullptr);
        QVERIFY(CHECKED_CHILD(screen, QFrame, "moduleListBox")->isVisible());
        QVERIFY(CHECKED_CHILD(screen, QFrame, "moduleListBox")->findChildren<QAbstractButton *>().isEmpty());
        QVERIFY(CHECKED_CHILD(screen, QLabel, "selectGateText")->isVisible());
        QVERIFY(!CHECKED_CHILD(screen, QWidget, "gateChipPanel")->isVisible());
    }

    // A longer list than the screen offers shows its first gates with a note of how many there are;
    // the list of 100,000 gates (a reply of some 10 MB) too, and a gate of it still opens.
    void longModuleList_data()
    {
        QTest::addColumn<int>("count");
        // Exactly at the limit shows every gate and no note; one more is the smallest case that
        // cuts the list.
        QTest::newRow("as many as offered") << AutomationScreen::maximumModuleRows;
        QTest::newRow("one more") << AutomationScreen::maximumModuleRows + 1;
        QTest::newRow("100,000") << 100'000;
    }

    void longModuleList()
    {
        QFETCH(int, count);
        // The fake logger writes the long reply on the test's own thread: time enough for it on a
        // busy machine.
        RequestTimeLimits::set(std::chrono::seconds(30), std::chrono::seconds(30));
        // Extra modules copy the first and change only id and name, so ids run from the existing
        // count up to count without gaps and each name is "Kapak <id>".
        QList<FakeGateState::Module> &modules = logger().state().area<FakeGateState>().modules;
        const FakeGateState::Module first = modules.constFirst();
        for (int id = int(modules.size()) + 1; id <= count; ++id) {
            FakeGateState::Module module = first;
            module.id = id;
            module.name = QStringLiteral("Kapak %1").arg(id);
            modules.append(module);
        }
        AutomationScreen *screen = open();
        QCOMPARE(app().dialog(QStringLiteral("errorPopup")), nullptr);
        const QList<QAbstractButton *> buttons
            = CHECKED_CHILD(screen, QFrame, "moduleListBox")->findChildren<QAbstractButton *>();
        // With 100,000 gates only maximumModuleRows buttons exist, and the last one is the gate
        // whose id equals that number.
        const int shown = std::min(count, AutomationScreen::maximumModuleRows);
        QCOMPARE(buttons.size(), shown);
        QCOMPARE(buttons.constLast()->accessibleName(), QStringLiteral("Kapak %1").arg(shown));
        auto *note = screen->findChild<QLabel *>(QStringLiteral("moduleListLimitNote"));
        // The note exists only when the list was cut, and names both the shown and the full count.
        if (count > shown) {
            QVERIFY(note);
            QCOMPARE(note->text(), QStringLiteral("Only the first %1 of %2 entries are shown.").arg(shown).arg(count));
        } else {
            QCOMPARE(note, nullptr);
        }

        // Picks the last shown button, proving rows past the first are tied to their own ids.
        pick(screen, shown);
        QCOMPARE(labelText(*screen, "gateNameText"), QStringLiteral("Kapak %1").arg(shown));
    }

    void moduleListUnreadable_data()
    {
        QTest::addColumn<FakeFault>("fault");
        QTest::addColumn<QString>("message");

        // A refusal carrying msg shows that text; every other failure in this table falls back to
        // connectionError.
        QTest::newRow("refused with msg")
            << FakeFault::status(404, { { "msg", "Desteklenmiyor" } }) << QStringLiteral("Desteklenmiyor");
        // A truncated body with a JSON content type.
        QTest::newRow("not JSON") << FakeFault::reply(FakeResponse::raw(200, "application/json", "{\"devices\":["))
                                  << connectionError;
        // Valid JSON with status 200 but no devices key is still a failure.
        QTest::newRow("no devices key") << FakeFault::status(200, Json::object()) << connectionError;
        QTest::newRow("dropped connection") << FakeFault::reset() << connectionError;
    }

    void moduleListUnreadable()
    {
        QFETCH(FakeFault, fault);
        QFETCH(QString, message);

        logger().setFault(devicesPath, fault);
        AutomationScreen *screen = open();
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), QStringLiteral("Hata"));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")), message);
        pressDialogButton(QStringLiteral("errorPopup"), QStringLiteral("understandButton"));
        // After the error is dismissed the screen shows the unsupported text and hides the
        // indicator, the list and the gate panel.
        QCOMPARE(labelText(*screen, "unsupportedText"), QStringLiteral("This feature is not supported by your device"));
        QVERIFY(CHECKED_CHILD(screen, QLabel, "unsupportedText")->isVisible());
        QVERIFY(!CHECKED_CHILD(screen, QWidget, "loadingIndicator")->isVisible());
        QVERIFY(!CHECKED_CHILD(screen, QFrame, "moduleListBox")->isVisible());
        QVERIFY(!CHECKED_CHILD(screen, QFrame, "gatePanel")->isVisible());
    }

    void chips_data()
    {
        // Each row gives the locale, a JSON patch for gate 1's detail, the chip's object name, and
        // the expected text and colour.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("changes");
        QTest::addColumn<QString>("chipName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");

        const QString system = QStringLiteral("systemStatusChip");
        const QString status = QStringLiteral("gateStatusChip");
        const QString en = QStringLiteral("en");
        const QString tr = QStringLiteral("tr");
        QTest::newRow("issues: normal") << en << QByteArray(R"({"system_issues":[0]})") << system
                                        << QStringLiteral("System Status : Normal") << GateColors::green;
        // Green appears only in rows whose issue list is [0] alone; an empty list, unknown codes,
        // or a fault next to 0 are red.
        QTest::newRow("issues: none") << en << QByteArray(R"({"system_issues":[]})") << system
                                      << QStringLiteral("System Status : ") << GateColors::red;
        // Code 0 still gives its Normal line beside a real fault, one line per code joined by
        // newlines.
        QTest::newRow("issues: normal and a fault")
            << en << QByteArray(R"({"system_issues":[0,3]})") << system
            << QStringLiteral("System Status : Normal\nContactor 1 fault!") << GateColors::red;
        // Codes 12 and -1 produce no line at all, leaving only the prefix.
        QTest::newRow("issues: unknown codes skipped") << en << QByteArray(R"({"system_issues":[12,-1]})") << system
                                                       << QStringLiteral("System Status : ") << GateColors::red;
        // Lines follow the list order; 12 is skipped as above, so four codes give three lines.
        QTest::newRow("issues: Turkish, in list order")
            << tr << QByteArray(R"({"system_issues":[10,1,12,7]})") << system
            << QStringLiteral("Sistem Durum : Deprem algılandı!\nTermik 1 tetiklendi!\nDüşük yağ basıncı!")
            << GateColors::red;
        QTest::newRow("issues: normal in Turkish") << tr << QByteArray(R"({"system_issues":[0]})") << system
                                                   << QStringLiteral("Sistem Durum : Normal") << GateColors::green;
        QTest::newRow("status: closing, Turkish")
            << tr << QByteArray(R"({"gate_status":2})") << status << QStringLiteral("Kapak Durum : Kapak kapanıyor..")
            << GateColors::amber;
        QTest::newRow("status: at the top")
            << en << QByteArray(R"({"gate_status":8})") << status
            << QStringLiteral("Gate Status : The gate is at the top!") << GateColors::amber;
        // Status codes 3 and 9 have no text; the chip keeps its prefix and the amber every status
        // row expects.
        QTest::newRow("status: 3 has no text") << en << QByteArray(R"({"gate_status":3})") << status
                                               << QStringLiteral("Gate Status : ") << GateColors::amber;
        QTest::newRow("status: 9 has no text") << en << QByteArray(R"({"gate_status":9})") << status
                                               << QStringLiteral("Gate Status : ") << GateColors::amber;
        QTest::newRow("control: manual") << tr << QByteArray(R"({"remote_mode_active":false})")
                                         << QStringLiteral("controlMethodChip")
                                         << QStringLiteral("Kontrol Methodu : Manuel") << GateColors::grey;
        QTest::newRow("control: remote") << en << QByteArray(R"({"remote_mode_active":true})")
                                         << QStringLiteral("controlMethodChip")
                                         << QStringLiteral("Control Method : Remote") << GateColors::green;
        QTest::newRow("thermal relay tripped")
            << en << QByteArray(R"({"thermal_relay_2_tripped":true})") << QStringLiteral("thermic2Chip")
            << QStringLiteral("Thermic 2 : Active") << GateColors::green;
        QTest::newRow("lower limit key off")
            << tr << QByteArray(R"({"bottom_level_limit_active":false})") << QStringLiteral("lowerLimitChip")
            << QStringLiteral("Alt Lim. Anahtar : Pasif") << GateColors::grey;
        QTest::newRow("earthquake detected")
            << en << QByteArray(R"({"earthquake_detected":true})") << QStringLiteral("earthquakeChip")
            << QStringLiteral("Earthquake Status : Active") << GateColors::green;
        // The same false value maps to different colours per chip: grey for manual control and the
        // lower limit key, red for earthquake and phase.
        QTest::newRow("no earthquake") << en << QByteArray(R"({"earthquake_detected":false})")
                                       << QStringLiteral("earthquakeChip")
                                       << QStringLiteral("Earthquake Status : Passive") << GateColors::red;
        QTest::newRow("phase fault") << tr << QByteArray(R"({"phase_healthy_ok":false})") << QStringLiteral("phaseChip")
                                     << QStringLiteral("Faz Durum : Uygun Değil") << GateColors::red;
        QTest::newRow("oil level fine") << en << QByteArray(R"({"oil_level_ok":true})")
                                        << QStringLiteral("oilLevelChip") << QStringLiteral("Oil Level : Suitable")
                                        << GateColors::green;
        // The laser reading is shown as the raw number, sign included.
        QTest::newRow("laser level") << en << QByteArray(R"({"laser_sensor_level":-35})")
                                     << QStringLiteral("laserLevelChip") << QStringLiteral("Laser Level : -35")
                                     << GateColors::amber;
    }

    void chips()
    {
        QFETCH(QString, language);
        QFETCH(QByteArray, changes);
        QFETCH(QString, chipName);
        QFETCH(QString, text);
        QFETCH(QColor, color);

        // The locale is set before open() so every text on the screen is built in it.
        app().context().setLocale(language);
        // Parses the row's patch onto gate 1's current detail and pins it, so only the named field
        // differs from the default.
        answerDetail(1, detailOf(1, Json::parse(changes.toStdString())));
        AutomationScreen *screen = open();
        pick(screen, 1);
        StatusChip *shown = CHECKED_CHILD(screen, StatusChip, chipName);
        QCOMPARE(shown->text(), text);
        QCOMPARE(shown->color(), color);
    }

    void openingGraphic_data()
    {
        QTest::addColumn<double>("opening");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<QString>("screenPercent");
        QTest::addColumn<QString>("graphicPercent");
        QTest::addColumn<bool>("bottomFilled");
        QTest::addColumn<bool>("middleFilled");

        // screenPercent is (opening − minimum) / (maximum − minimum) × 100 without clamping;
        // graphicPercent is the same clamped to 0..100.
        QTest::newRow("a quarter open") << 50.0 << 0.0 << 200.0 << QStringLiteral("%25.0") << QStringLiteral("%25.0")
                                        << true << false;
        // The levels in the reply are used: (60 − 20) / (120 − 20) gives 40 %.
        QTest::newRow("the live levels, not the module's")
            << 60.0 << 20.0 << 120.0 << QStringLiteral("%40.0") << QStringLiteral("%40.0") << true << false;
        // (5 − 10) / 100 gives −5 % on the label, 0 % in the graphic, which then fills neither
        // sample point.
        QTest::newRow("below the minimum")
            << 5.0 << 10.0 << 110.0 << QStringLiteral("%-5.0") << QStringLiteral("%0.0") << false << false;
        // 250 / 200 gives 125 % on the label; the graphic stops at 100 % and fills both sample
        // points.
        QTest::newRow("above the maximum")
            << 250.0 << 0.0 << 200.0 << QStringLiteral("%125.0") << QStringLiteral("%100.0") << true << true;
        // A zero travel gives "%-" in both places instead of a division by zero, and no fill.
        QTest::newRow("no travel") << 100.0 << 100.0 << 100.0 << QStringLiteral("%-") << QStringLiteral("%-") << false
                                   << false;
    }

    void openingGraphic()
    {
        QFETCH(double, opening);
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QFETCH(QString, screenPercent);
        QFETCH(QString, graphicPercent);
        QFETCH(bool, bottomFilled);
        QFETCH(bool, middleFilled);

        answerDetail(1,
            detailOf(1,
                { { "gate_opening_level", opening }, { "minimum_gate_level", minimum },
                    { "maximum_gate_level", maximum } }));
        AutomationScreen *screen = open();
        pick(screen, 1);
        QCOMPARE(labelText(*screen, "percentOpennessText"), QStringLiteral("Percent openness : ") + screenPercent);
        auto *graphic = CHECKED_CHILD(screen, PercentageRectangle);
        QCOMPARE(graphic->percentText(), graphicPercent);
        // The accessible name follows the clamped graphic percent; the description is the gate
        // name.
        QCOMPARE(graphic->accessibleName(), QStringLiteral("Percent openness : ") + graphicPercent);
        QCOMPARE(graphic->accessibleDescription(), QStringLiteral("Kapak 1"));

        // The gate is 200 x 250 below a margin of 5; the fill rises from its bottom.
        const QImage picture = graphic->grab().toImage();
        // Compared with == below, so any change to the painted fill colour fails every row.
        const QColor blue = QColor::fromRgb(0x19, 0x76, 0xD2);
        // The bottom sample sits 5 px above the gate's lower edge and the middle one halfway up
        // its 250 px, so 25 % and 40 % fill the first but not the second, and 100 % fills both.
        QCOMPARE(picture.pixelColor(100, 5 + 245) == blue, bottomFilled);
        QCOMPARE(picture.pixelColor(100, 5 + 125) == blue, middleFilled);
        // The unfilled gate area is black, so the bottom sample is blue or black by the row.
        QCOMPARE(picture.pixelColor(100, 5 + 245) == Qt::black, !bottomFilled);
    }

    void pollingRefreshesButKeepsTheReadTime()
    {
        // Polls every 20 ms; cleanup restores the interval.
        TimerIntervals::setInterval(TimerInterval::GatePolling, 20ms);
        AutomationScreen *screen = open();
        pick(screen, 1);
        const QString readAt = labelText(*screen, "lastDataDateText");

        // The shown time has whole seconds: let one pass before the polls that must leave it.
        QTest::qWait(1100);
        // Edits go straight into the fake state, so the next poll carries them.
        gate(1).level = 80.0;
        gate(1).systemIssues = { 8 };
        QTRY_COMPARE(labelText(*screen, "openingLevelText"), QStringLiteral("Opennes Level : 80.0 cm"));
        QCOMPARE(CHECKED_CHILD(screen, StatusChip, "systemStatusChip")->text(),
            QStringLiteral("System Status : Low oil level!"));
        // 80 of the 0..200 travel is 40 %, in both the label and the graphic.
        QCOMPARE(labelText(*screen, "percentOpennessText"), QStringLiteral("Percent openness : %40.0"));
        QCOMPARE(CHECKED_CHILD(screen, PercentageRectangle)->percentText(), QStringLiteral("%40.0"));
        // Polling updates values but not the read time; the one-second wait above makes any
        // rewrite of the time visible.
        QCOMPARE(labelText(*screen, "lastDataDateText"), readAt);
        // Polls run without a loading dialog.
        QCOMPARE(app().dialog(QStringLiteral("loadingDialog")), nullptr);

        // "Get Info" is a read of its own and moves the time.
        click(screen, QStringLiteral("getInfoButton"));
        waitForDialogsToSettle();
        QVERIFY(labelText(*screen, "lastDataDateText") != readAt);
    }

    void pickingAnotherGateMovesThePolling()
    {
        TimerIntervals::setInterval(TimerInterval::GatePolling, 20ms);
        AutomationScreen *screen = open();
        pick(screen, 1);
        // Several polls of gate 1 pass first, so the switch happens while polling is under way.
        QTRY_VERIFY(requestCount(detailPath(1)) >= 3);
        pick(screen, 2);
        QCOMPARE(labelText(*screen, "gateNameText"), QStringLiteral("Kapak 2"));
        AppFixture::settle();
        // The request log is cleared after settling, so the counts that follow cover only what
        // comes after the switch; gate 1 must then get no request at all.
        logger().clearRequests();
        QTRY_VERIFY(requestCount(detailPath(2)) >= 3);
        QCOMPARE(requestCount(detailPath(1)), 0);
    }

    // While a poll waits for its reply no other one starts, whatever is picked meanwhile.
    void pollInFlightIsNeverJoined()
    {
        TimerIntervals::setInterval(TimerInterval::GatePolling, 10ms);
        AutomationScreen *screen = open();
        pick(screen, 1);
        // From here gate 1's detail requests get no reply, so the next poll waits until its time
        // limit.
        logger().setFault(detailPath(1), FakeFault::noAnswer());
        const qsizetype before = requestCount(detailPath(1));
        // Exactly one poll is now open.
        QTRY_COMPARE(requestCount(detailPath(1)), before + 1);

        pick(screen, 2);
        QCOMPARE(labelText(*screen, "gateNameText"), QStringLiteral("Kapak 2"));
        // 300 ms is thirty polling intervals, and none of them start a request while the gate 1
        // poll is open.
        QTest::qWait(300);
        QCOMPARE(requestCount(detailPath(1)), before + 1);
        // The single gate 2 request is the pick's own detail read, which goes out despite the open
        // poll.
        QCOMPARE(requestCount(detailPath(2)), 1);

        // The unanswered poll ends at the time limit; polling goes on with the gate now picked.
        QTRY_VERIFY_WITH_TIMEOUT(requestCount(detailPath(2)) >= 3, 10000);
        QCOMPARE(requestCount(detailPath(1)), before + 1);
        // The timed-out poll ends without an error popup.
        QCOMPARE(app().dialog(QStringLiteral("errorPopup")), nullptr);
    }

    // A poll of the gate picked before, answered after another gate was picked, would put that
    // gate's state under the new gate's name.
    void lateReplyOfThePreviousGateIsDropped()
    {
        TimerIntervals::setInterval(TimerInterval::GatePolling, 20ms);
        AutomationScreen *screen = open();
        pick(screen, 1);
        // One reply for gate 1, 500 ms late and saying 33 cm; times = 1 leaves later requests to
        // the normal answer.
        FakeFault late = FakeFault::reply(FakeResponse::json(200, detailOf(1, { { "gate_opening_level", 33.0 } })));
        late.delay = 500ms;
        late.times = 1;
        logger().setFault(detailPath(1), late);
        const qsizetype before = requestCount(detailPath(1));
        QTRY_COMPARE(requestCount(detailPath(1)), before + 1);
        // An hour-long interval stops further polls, so the late reply is the only gate 1 reply
        // still to come.
        TimerIntervals::setInterval(TimerInterval::GatePolling, 1h);

        pick(screen, 2);
        // Gate 2's own read shows 0.0 cm before the late reply arrives.
        QCOMPARE(labelText(*screen, "openingLevelText"), QStringLiteral("Opennes Level : 0.0 cm"));
        // Waits for the late reply to be delivered and its connection closed, then checks it
        // changed nothing on screen.
        QTRY_COMPARE_WITH_TIMEOUT(logger().openConnections(), 0, 5000);
        AppFixture::settle();
        QCOMPARE(labelText(*screen, "gateNameText"), QStringLiteral("Kapak 2"));
        QCOMPARE(labelText(*screen, "openingLevelText"), QStringLiteral("Opennes Level : 0.0 cm"));
    }

    void pollingEndsWithTheScreen()
    {
        TimerIntervals::setInterval(TimerInterval::GatePolling, 20ms);
        // The QPointer becomes null when the screen is deleted, which the back button must do at
        // once.
        QPointer<AutomationScreen> screen = open();
        pick(screen, 1);
        QTRY_VERIFY(requestCount(detailPath(1)) >= 3);

        // Closed while a poll is on its way: its reply is dropped and no poll follows.
        FakeFault slow = FakeFault::delayed(300ms);
        // Every gate 1 request now waits 300 ms, so the next poll is still open when the screen
        // closes.
        logger().setFault(detailPath(1), slow);
        const qsizetype before = requestCount(detailPath(1));
        QTRY_COMPARE(requestCount(detailPath(1)), before + 1);
        click(screen, QStringLiteral("goBackButton"));
        QVERIFY(screen.isNull());
        QTRY_COMPARE_WITH_TIMEOUT(logger().openConnections(), 0, 5000);
        // 200 ms is ten intervals; no poll may start after the screen is gone.
        QTest::qWait(200);
        QCOMPARE(requestCount(detailPath(1)), before + 1);
        // The dropped reply leaves no dialog behind.
        QVERIFY(m_fixture->navigator()->openDialogs().isEmpty());
    }

    // The value -1 of a polling reply is a reading the controller could not make; a read asked for
    // shows it as it is.
    void openingLevelMinusOne()
    {
        TimerIntervals::setInterval(TimerInterval::GatePolling, 20ms);
        AutomationScreen *screen = open();
        pick(screen, 1);
        // Records printed lines from here on, read through lines() below.
        const PrintedLines printed;
        // Pins a reply with −1 and other changed fields for every later poll.
        answerDetail(
            1, detailOf(1, { { "gate_opening_level", -1 }, { "system_issues", { 5 } }, { "gate_status", 1 } }));
        const qsizetype before = requestCount(detailPath(1));
        // At least two polls get the pinned reply.
        QTRY_VERIFY(requestCount(detailPath(1)) >= before + 2);
        AppFixture::settle();
        // A polling reply with −1 is skipped whole: level, system issues and gate status keep the
        // pick's values, and the screen prints the line checked below.
        QCOMPARE(labelText(*screen, "openingLevelText"), QStringLiteral("Opennes Level : 50.0 cm"));
        QCOMPARE(
            CHECKED_CHILD(screen, StatusChip, "systemStatusChip")->text(), QStringLiteral("System Status : Normal"));
        QCOMPARE(CHECKED_CHILD(screen, StatusChip, "gateStatusChip")->text(), QStringLiteral("Gate Status : On hold"));
        QVERIFY(PrintedLines::lines().contains(QStringLiteral("-1 geldi burayı düzelt!")));

        click(screen, QStringLiteral("getInfoButton"));
        waitForDialogsToSettle();
        // −1 over the 0..200 travel gives −0.5 % on the label; the graphic clamps it to 0.0.
        QCOMPARE(labelText(*screen, "openingLevelText"), QStringLiteral("Opennes Level : -1.0 cm"));
        QCOMPARE(labelText(*screen, "percentOpennessText"), QStringLiteral("Percent openness : %-0.5"));
        QCOMPARE(CHECKED_CHILD(screen, StatusChip, "systemStatusChip")->text(),
            QStringLiteral("System Status : Gate error!"));
        QCOMPARE(CHECKED_CHILD(screen, PercentageRectangle)->percentText(), QStringLiteral("%0.0"));
    }

    void failedPollShowsNothing_data()
    {
        QTest::addColumn<FakeFault>("fault");

        // Each fault stays on gate 1's detail path for every poll until clearFaults.
        QTest::newRow("refused") << FakeFault::status(500, { { "msg", "Modbus hatası" } });
        QTest::newRow("not JSON") << FakeFault::reply(FakeResponse::raw(200, "application/json", "{"));
        QTest::newRow("dropped connection") << FakeFault::reset();
    }

    void failedPollShowsNothing()
    {
        QFETCH(FakeFault, fault);

        TimerIntervals::setInterval(TimerInterval::GatePolling, 20ms);
        AutomationScreen *screen = open();
        pick(screen, 1);
        logger().setFault(detailPath(1), fault);
        // The new level waits in the fake state behind the fault.
        gate(1).level = 90.0;
        const qsizetype before = requestCount(detailPath(1));
        // After three failed polls there is no dialog and the old 50 cm stays: a failed poll
        // neither reports nor clears.
        QTRY_VERIFY(requestCount(detailPath(1)) >= before + 3);
        AppFixture::settle();
        QVERIFY(m_fixture->navigator()->openDialogs().isEmpty());
        QCOMPARE(labelText(*screen, "openingLevelText"), QStringLiteral("Opennes Level : 50.0 cm"));

        logger().clearFaults();
        // Once faults are cleared polling goes on by itself and shows 90 cm.
        QTRY_COMPARE(labelText(*screen, "openingLevelText"), QStringLiteral("Opennes Level : 90.0 cm"));
    }

    void failedPickKeepsTheGate()
    {
        TimerIntervals::setInterval(TimerInterval::GatePolling, 20ms);
        AutomationScreen *screen = open();
        pick(screen, 1);
        // Gate 2's detail read is refused with a msg.
        logger().setFault(detailPath(2), FakeFault::status(404, { { "msg", "Modül bulunamadı" } }));
        pick(screen, 2);
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), QStringLiteral("Hata"));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Modül bulunamadı"));
        pressDialogButton(QStringLiteral("errorPopup"), QStringLiteral("understandButton"));
        // The failed pick leaves gate 1's name and values on screen.
        QCOMPARE(labelText(*screen, "gateNameText"), QStringLiteral("Kapak 1"));
        QCOMPARE(labelText(*screen, "openingLevelText"), QStringLiteral("Opennes Level : 50.0 cm"));

        logger().clearRequests();
        // Polling still asks for gate 1 and never for gate 2.
        QTRY_VERIFY(requestCount(detailPath(1)) >= 3);
        QCOMPARE(requestCount(detailPath(2)), 0);
    }

    void targetLevel_data()
    {
        QTest::addColumn<bool>("percent");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        // Empty when the level is accepted.
        QTest::addColumn<QString>("refusalTitle");
        // The refusal, or the question that follows an accepted level.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("sent");

        const QString question = QStringLiteral("Gate will be brought to cm level : (%1)");
        // Range refusals in cm are titled "Error"; unreadable input and percent refusals are
        // titled "Hata".
        const QString cmRange = QStringLiteral("The level must be between : (%1)cm");
        const QString noCentimetres = QStringLiteral("Please enter a number in cm.");
        const QString noPercentage = QStringLiteral("Please enter a percentage value.");
        QTest::newRow("cm") << false << QStringLiteral("120") << 0.0 << 200.0 << QString()
                            << question.arg(QStringLiteral("120.0")) << QByteArray(R"({"id":1,"target_level":120.0})");
        // Both bounds are inclusive: exactly 10.5 and exactly 200 are accepted.
        QTest::newRow("cm: the lower bound")
            << false << QStringLiteral("10.5") << 10.5 << 200.0 << QString() << question.arg(QStringLiteral("10.5"))
            << QByteArray(R"({"id":1,"target_level":10.5})");
        QTest::newRow("cm: the upper bound")
            << false << QStringLiteral("200") << 0.0 << 200.0 << QString() << question.arg(QStringLiteral("200.0"))
            << QByteArray(R"({"id":1,"target_level":200.0})");
        // A trailing or leading point still reads as a number: "12." becomes 12.0 and ".5" becomes
        // 0.5.
        QTest::newRow("cm: a trailing point")
            << false << QStringLiteral("12.") << 0.0 << 200.0 << QString() << question.arg(QStringLiteral("12.0"))
            << QByteArray(R"({"id":1,"target_level":12.0})");
        QTest::newRow("cm: a leading point")
            << false << QStringLiteral(".5") << 0.0 << 200.0 << QString() << question.arg(QStringLiteral("0.5"))
            << QByteArray(R"({"id":1,"target_level":0.5})");
        QTest::newRow("cm: above") << false << QStringLiteral("200.5") << 0.0 << 200.0 << QStringLiteral("Error")
                                   << cmRange.arg(QStringLiteral("0.0-200.0")) << QByteArray();
        QTest::newRow("cm: below") << false << QStringLiteral("10") << 10.5 << 200.0 << QStringLiteral("Error")
                                   << cmRange.arg(QStringLiteral("10.5-200.0")) << QByteArray();
        // A 401-digit number, past what a double holds, is refused with the range message rather
        // than as unreadable.
        QTest::newRow("cm: too many digits for a number")
            << false << QStringLiteral("1") + QString(400, QLatin1Char('0')) << 0.0 << 200.0 << QStringLiteral("Error")
            << cmRange.arg(QStringLiteral("0.0-200.0")) << QByteArray();
        // An empty field or a lone point cannot be read and get the cm prompt.
        QTest::newRow("cm: empty") << false << QString() << 0.0 << 200.0 << QStringLiteral("Hata") << noCentimetres
                                   << QByteArray();
        QTest::newRow("cm: a lone point")
            << false << QStringLiteral(".") << 0.0 << 200.0 << QStringLiteral("Hata") << noCentimetres << QByteArray();
        // A percent becomes lower + whole part of (percent / 100 × travel): 50 % of 189.5 is
        // 94.75, cut to 94, plus 10.5 gives 104.5.
        QTest::newRow("%: half") << true << QStringLiteral("50") << 10.5 << 200.0 << QString()
                                 << question.arg(QStringLiteral("104.5"))
                                 << QByteArray(R"({"id":1,"target_level":104.5})");
        QTest::newRow("%: none is the lower bound")
            << true << QStringLiteral("0") << 10.5 << 200.0 << QString() << question.arg(QStringLiteral("10.5"))
            << QByteArray(R"({"id":1,"target_level":10.5})");
        // 100 % of 250.2 is cut to 250, plus 0.5 gives 250.5, short of the 250.7 upper bound.
        QTest::newRow("%: all is the whole part of the travel")
            << true << QStringLiteral("100") << 0.5 << 250.7 << QString() << question.arg(QStringLiteral("250.5"))
            << QByteArray(R"({"id":1,"target_level":250.5})");
        // 33.3 % of 200 is 66.6, cut to 66.
        QTest::newRow("%: the fraction cut off")
            << true << QStringLiteral("33.3") << 0.0 << 200.0 << QString() << question.arg(QStringLiteral("66.0"))
            << QByteArray(R"({"id":1,"target_level":66.0})");
        QTest::newRow("%: above 100") << true << QStringLiteral("100.5") << 0.0 << 200.0 << QStringLiteral("Hata")
                                      << QStringLiteral("The percentage value should be between 0 and 100.")
                                      << QByteArray();
        QTest::newRow("%: empty") << true << QString() << 0.0 << 200.0 << QStringLiteral("Hata") << noPercentage
                                  << QByteArray();
        QTest::newRow("%: a lone point") << true << QStringLiteral(".") << 0.0 << 200.0 << QStringLiteral("Hata")
                                         << noPercentage << QByteArray();
    }

    void targetLevel()
    {
        QFETCH(bool, percent);
        QFETCH(QString, typed);
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(QString, refusalTitle);
        QFETCH(QString, message);
        QFETCH(QByteArray, sent);

        // The dialog takes its bounds from the state shown after the pick, so the fake gate must
        // hold them before open().
        gate(1).gateMinLevel = lower;
        gate(1).gateMaxLevel = upper;
        gate(1).level = lower;
        gate(1).target = lower;
        AutomationScreen *screen = open();
        pick(screen, 1);
        QLineEdit *field = CHECKED_FOUND(typeTarget(screen, percent, typed));
        // The typed text survives the field's filtering in every row.
        QCOMPARE(field->text(), typed);
        pressDialogButton(QStringLiteral("gateTargetDialog"), QStringLiteral("targetConfirmButton"));

        if (!refusalTitle.isEmpty()) {
            QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), refusalTitle);
            QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")), message);
            pressDialogButton(QStringLiteral("errorPopup"), QStringLiteral("understandButton"));
            // Still open with the text, to be corrected.
            QVERIFY(app().dialog(QStringLiteral("gateTargetDialog")));
            QCOMPARE(field->text(), typed);
            // A refusal sends nothing.
            QCOMPARE(requestCount(movePath, "POST"), 0);
            return;
        }
        QCOMPARE(app().dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupTitle")),
            QStringLiteral("Are you sure"));
        QCOMPARE(app().dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupMessage")), message);
        // Nothing is sent before the question is confirmed.
        QCOMPARE(requestCount(movePath, "POST"), 0);
        pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        // Confirming the question closes the target dialog as well.
        QCOMPARE(app().dialog(QStringLiteral("gateTargetDialog")), nullptr);
        QTRY_COMPARE(requestCount(movePath, "POST"), 1);
        // The body carries the gate id and the target with one decimal, as shown in the question.
        QCOMPARE(requestsTo(movePath, "POST").constFirst().body, sent);
        // Waits for the command's reply so nothing it opens is missed by the check below.
        QTRY_COMPARE(logger().openConnections(), 0);
        AppFixture::settle();
        QVERIFY(m_fixture->navigator()->openDialogs().isEmpty());
    }

    void levelFieldKeepsDigitsAndOnePoint()
    {
        AutomationScreen *screen = open();
        pick(screen, 1);
        QLineEdit *field = CHECKED_FOUND(typeTarget(screen, false, QStringLiteral("a-1.2.3e+4 ")));
        // Letters, signs, spaces and every point after the first are dropped: "a-1.2.3e+4 " keeps
        // 1, the first point, then 2, 3 and 4.
        QCOMPARE(field->text(), QStringLiteral("1.234"));
        QCOMPARE(field->placeholderText(), QStringLiteral("Enter Level"));
    }

    void modeSwitchKeepsTheTextAndNothingGoesUnconfirmed()
    {
        // The locale is set before opening so the dialog's texts are in it.
        app().context().setLocale(QStringLiteral("tr"));
        AutomationScreen *screen = open();
        pick(screen, 1);
        QLineEdit *field = CHECKED_FOUND(typeTarget(screen, false, QStringLiteral("50")));
        PopupDialog *dialog = app().dialog(QStringLiteral("gateTargetDialog"));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Seviye"));
        QCOMPARE(labelText(*dialog, "modeLabel"), QStringLiteral("Seviye cm"));
        click(dialog, QStringLiteral("switchModeButton"));
        QCOMPARE(labelText(*dialog, "modeLabel"), QStringLiteral("Seviye %"));
        // Switching mode keeps the text as typed, without converting it.
        QCOMPARE(field->text(), QStringLiteral("50"));

        // 50 % of the first gate's 0..200.
        pressDialogButton(QStringLiteral("gateTargetDialog"), QStringLiteral("targetConfirmButton"));
        QCOMPARE(app().dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Kapak cm seviyesine getirilecek : (100.0)"));
        QCOMPARE(app().dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupTitle")),
            QStringLiteral("Emin misiniz"));
        // Cancelling the question returns to the target dialog, which stays open.
        pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("cancelButton"));
        QCOMPARE(app().dialog(QStringLiteral("gateTargetDialog")), dialog);

        // Escape closes the target dialog without a command; the 50 ms wait gives a stray POST
        // time to appear.
        QTest::keyClick(dialog, Qt::Key_Escape);
        AppFixture::settle();
        QCOMPARE(app().dialog(QStringLiteral("gateTargetDialog")), nullptr);
        QTest::qWait(50);
        QCOMPARE(requestCount(movePath, "POST"), 0);
    }

    // The bounds are those of the state shown when the dialog opened; the logger has the last word.
    void boundsTakenWhenTheDialogOpens()
    {
        TimerIntervals::setInterval(TimerInterval::GatePolling, 20ms);
        AutomationScreen *screen = open();
        pick(screen, 1);
        // 150 is typed against a maximum of 200; then the fake maximum drops to 100 and two polls
        // bring it to the screen.
        CHECKED_FOUND(typeTarget(screen, false, QStringLiteral("150")));
        gate(1).gateMaxLevel = 100.0;
        const qsizetype before = requestCount(detailPath(1));
        QTRY_VERIFY(requestCount(detailPath(1)) >= before + 2);
        // The open dialog still accepts 150, so the command goes out and the fake logger refuses
        // it with its own msg.
        confirmTarget();
        QTRY_COMPARE(requestCount(movePath, "POST"), 1);
        QTRY_VERIFY(app().dialog(QStringLiteral("errorPopup")));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), QStringLiteral("Hata"));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Hedef seviye aralık dışında"));
    }

    void commandFailures_data()
    {
        QTest::addColumn<int>("gateId");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("faultPath");
        QTest::addColumn<FakeFault>("fault");
        QTest::addColumn<QString>("message");

        const FakeFault none;
        const QString level = QStringLiteral("level");
        const QString pause = QStringLiteral("pause");
        // No fault is set for this row: the fake logger itself refuses the move for gate 2, which
        // is not in remote mode.
        QTest::newRow("level: gate in manual mode")
            << 2 << level << QString() << none << QStringLiteral("Kapak uzaktan kontrol modunda değil");
        // A 200 reply with a code but no msg still ends in the error popup with connectionError.
        QTest::newRow("level: accepted, reply without msg")
            << 1 << level << movePath << FakeFault::status(200, { { "code", 0 } }) << connectionError;
        QTest::newRow("level: connection closed")
            << 1 << level << movePath << FakeFault::closeWithoutAnswer() << connectionError;
        QTest::newRow("pause: refused") << 1 << pause << stopPath
                                        << FakeFault::status(409, { { "code", 9 }, { "msg", "Kapak meşgul" } })
                                        << QStringLiteral("Kapak meşgul");
        QTest::newRow("pause: connection closed")
            << 1 << pause << stopPath << FakeFault::closeWithoutAnswer() << connectionError;
    }

    void commandFailures()
    {
        QFETCH(int, gateId);
        QFETCH(QString, command);
        QFETCH(QString, faultPath);
        QFETCH(FakeFault, fault);
        QFETCH(QString, message);

        // Rows without a path leave the fake logger unchanged.
        if (!faultPath.isEmpty()) {
            logger().setFault(faultPath, fault);
        }
        AutomationScreen *screen = open();
        pick(screen, gateId);
        if (command == QStringLiteral("level")) {
            // 10 cm lies inside gate 1's 0..200, so the dialog accepts it and any refusal comes
            // from the logger.
            CHECKED_FOUND(typeTarget(screen, false, QStringLiteral("10")));
            confirmTarget();
        } else {
            click(screen, QStringLiteral("pauseButton"));
        }
        QTRY_VERIFY(app().dialog(QStringLiteral("errorPopup")));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), QStringLiteral("Hata"));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")), message);
        // Sent once, never again on its own.
        QCOMPARE(requestCount(command == QStringLiteral("level") ? movePath : stopPath, "POST"), 1);
    }

    void moveThenStop()
    {
        TimerIntervals::setInterval(TimerInterval::GatePolling, 20ms);
        // The gate starts at 50 cm, below the 190 target, so the move goes upward.
        gate(1).level = 50.0;
        AutomationScreen *screen = open();
        pick(screen, 1);
        CHECKED_FOUND(typeTarget(screen, false, QStringLiteral("190")));
        confirmTarget();
        QTRY_COMPARE(requestCount(movePath, "POST"), 1);
        // No loading dialog: the screen stays in use while the command runs.
        QCOMPARE(app().dialog(QStringLiteral("loadingDialog")), nullptr);
        // Polling picks up the moving fake gate: opening status and contactor 1 active.
        QTRY_COMPARE(CHECKED_CHILD(screen, StatusChip, "gateStatusChip")->text(),
            QStringLiteral("Gate Status : The gate is opening.."));
        QCOMPARE(CHECKED_CHILD(screen, StatusChip, "contactor1Chip")->text(), QStringLiteral("Contactor 1 : Active"));

        // Two quick presses send two stop requests, not one, each with only the gate id.
        click(screen, QStringLiteral("pauseButton"));
        click(screen, QStringLiteral("pauseButton"));
        QTRY_COMPARE(requestCount(stopPath, "POST"), 2);
        for (const FakeRequest &request : requestsTo(stopPath, "POST")) {
            QCOMPARE(request.body, QByteArray(R"({"id":1})"));
        }
        // After the stop, polling shows the gate on hold again and no dialog remains.
        QTRY_COMPARE(
            CHECKED_CHILD(screen, StatusChip, "gateStatusChip")->text(), QStringLiteral("Gate Status : On hold"));
        QVERIFY(m_fixture->navigator()->openDialogs().isEmpty());
    }
};

QTEST_MAIN(TestAutomationScreen)
#include "tst_automation_screen.moc"
