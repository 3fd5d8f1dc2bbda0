// The setup wizard against the fake logger: the stepper and its rules for moving, the key/value table
// files read when it opens, Confirm in create and in edit mode, failures, leaving mid-request, and the
// general settings and summary steps.

#include "support/checked_child.h"
#include "support/dashboard_fixture.h"
#include "support/label_lookup.h"

#include "components/device_setup_steps/step1_general_settings.h"
#include "components/device_setup_steps/step5_verify_and_save.h"
#include "components/korvalis_resposive_table.h"
#include "components/navigator.h"
#include "components/popup_dialog.h"
#include "components/stepper.h"
#include "components/switch_button.h"
#include "providers/device_setup_notifier.h"
#include "routes/fake_key_value_table_state.h"
#include "routes/fake_setup_state.h"
#include "screens/device_info_screen.h"
#include "screens/edit_create_setup_screen.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimeEdit>

#include <ctime>

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

// Both paths are compared with a request's raw path or used as fault keys, so they must match
// exactly what the wizard sends, without a trailing slash or query.
const QString setupsPath = QStringLiteral("/api/v1/setups");
const QString tablesPath = QStringLiteral("/api/v1/key-value-table-file");

// Sets or clears TZ and then calls tzset so that the C library's local-time conversions pick up
// the new zone at once. An empty value unsets TZ, so restoring a zone that was never set returns
// to the system default.
void setTimeZone(const QByteArray &zone)
{
    if (zone.isEmpty()) {
        qunsetenv("TZ");
    } else {
        qputenv("TZ", zone);
    }
    tzset();
}

// Builds a connected sensor with the given id and type and a fixed settings JSON text. goTo uses
// it to put a sensor into the document so that step 1 lets the wizard pass.
DeviceSensor sensor(int id, int type)
{
    DeviceSensor made;
    made.sensorId = id;
    made.sensorType = type;
    made.sensorSettingsAsJsonstr = QStringLiteral("{\"channel_count\":5}");
    return made;
}

// Builds a channel bound to the given sensor and sensor channel, with the same interval, record
// method, maximum, end-of-day method and category values that summaryOfSensorsAndChannels also
// gives its hand-made channel.
DeviceChannel channel(const QString &name, int sensorId, int sensorChannelId)
{
    DeviceChannel made;
    made.name = name;
    made.sensorId = sensorId;
    made.sensorChannelId = sensorChannelId;
    made.interval = 60;
    made.recordMethod = 2;
    made.minMaxEndOfDayMethod = 1;
    made.maxValue = 9999999.0;
    made.categoryId = 1;
    made.subCategoryId = 1;
    return made;
}

} // namespace

// Each test function gets its own DashboardFixture from init, so the fake logger's stored setups
// and recorded requests never carry over from one test, or one data row, to the next.
class TestSetupWizard : public QObject
{
    Q_OBJECT

    std::unique_ptr<DashboardFixture> m_fixture;
    // Holds TZ as it was before the test case, so that cleanupTestCase can put it back after
    // initTestCase has changed it.
    QByteArray m_savedZone;

    AppFixture &app() { return m_fixture->app(); }
    FakeLogger &logger() { return m_fixture->logger(); }
    // The shared setup document the wizard edits. Tests change it directly to set the wizard's
    // state, and read it back to see what the wizard wrote.
    DeviceSetupNotifier &holder() { return app().context().deviceSetupNotifier(); }
    // The fake logger's store of setups, which its setup routes read and write.
    FakeSetupState &stored() { return logger().state().area<FakeSetupState>(); }

    // The logger's first setup, read as the setup list's Edit does.
    DeviceSetupDetail storedDetail()
    {
        // If the stored JSON does not parse, a default-constructed detail is returned, so a test
        // that edits it then works on an empty document.
        const Result<DeviceSetupDetail> detail = DeviceSetupDetail::fromJson(stored().setups.first());
        return detail ? *detail : DeviceSetupDetail {};
    }

    // Logs in, pushes a create-titled wizard and waits until its opening requests are done. The
    // requests are then cleared, so writes() only sees what a test itself triggers.
    EditCreateSetupScreen *openWizard()
    {
        m_fixture->logIn(1);
        auto *wizard = app().openScreen(new EditCreateSetupScreen(QStringLiteral("Create New Setup Parameters")));
        waitIdle(wizard);
        logger().clearRequests();
        return wizard;
    }

    // Settling before the wait lets queued events start the wizard's work; settling after lets the
    // screen handle what the finished request queued. QVERIFY only returns from this helper, so
    // callers that loop must check for a failed test themselves.
    void waitIdle(EditCreateSetupScreen *wizard)
    {
        AppFixture::settle();
        QVERIFY(QTest::qWaitFor([wizard] { return !wizard->isBusy(); }, 10000));
        AppFixture::settle();
    }

    // Moves forward to the step, with a sensor in the document so that step 1 lets it pass.
    void goTo(EditCreateSetupScreen *wizard, int step)
    {
        // The sensor is added only when the document has none, so a test's own sensors are kept.
        // Steps 0 and 1 need none, because Next is only checked when leaving step 1.
        if (step > 1 && holder().setupDetail().sensors.isEmpty()) {
            holder().setSensors({ sensor(1, 4) });
        }
        // A Next that cannot be pressed has failed the test; it would never move on.
        while (wizard->currentStep() < step && !QTest::currentTestFailed()) {
            AppFixture::click(wizard, QStringLiteral("stepNextButton"));
        }
        // Step numbers are zero-based: step 4 is the last of five steps.
        QCOMPARE(wizard->currentStep(), step);
    }

    void tapHeader(EditCreateSetupScreen *wizard, int step)
    {
        // Header object names are zero-based like currentStep, so stepHeader_0 is the header of
        // "Step 1 of 5".
        auto *header = CHECKED_CHILD(wizard, QAbstractButton, QStringLiteral("stepHeader_%1").arg(step));
        QTest::mouseClick(header, Qt::LeftButton);
        AppFixture::settle();
    }

    // Keeps only the POST and PUT requests the fake logger recorded, in the order they were sent.
    // Reads are ignored, so a test can count writes alone.
    QList<FakeRequest> writes()
    {
        QList<FakeRequest> sent;
        for (const FakeRequest &request : logger().requests()) {
            if (request.method == "POST" || request.method == "PUT") {
                sent.append(request);
            }
        }
        return sent;
    }

    // The texts of the line's labels of that name; none, and the test has failed, when the table or
    // its line is missing.
    QStringList cells(QWidget *root, const QString &table, int row, const char *objectName = "summaryCell")
    {
        auto *found = CheckedChild::find<QWidget>(root, table);
        // Each line of a table is found by its object name, tableRow_ followed by the zero-based
        // row index.
        QWidget *line = found ? CheckedChild::find<QWidget>(found, QStringLiteral("tableRow_%1").arg(row)) : nullptr;
        // Callers index the result with value(n), which gives an empty string rather than a crash
        // when the line has fewer cells.
        return line ? labelTexts(*line, objectName) : QStringList();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // qgetenv returns an empty value for an unset TZ, and setTimeZone then unsets it again on
        // restore.
        m_savedZone = qgetenv("TZ");
        // UTC+3 all year: "20:59:00Z" is 23:59 local.
        setTimeZone("Europe/Istanbul");
    }
    void cleanupTestCase() { setTimeZone(m_savedZone); }
    void init()
    {
        m_fixture = std::make_unique<DashboardFixture>();
        // Every test starts from an empty create-mode document; tests that need edit mode replace
        // it before opening the wizard.
        holder().setDetailAsCreateMode();
    }
    // Dropping the fixture tears down the app, its screens and the fake logger before the next
    // test's init builds new ones.
    void cleanup() { m_fixture.reset(); }

    void stepperFollowsTheWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("horizontal");
        // 830 is the narrowest width that still gets the horizontal stepper; one pixel less
        // switches it to vertical.
        QTest::newRow("830 wide") << 830 << true;
        QTest::newRow("829 wide") << 829 << false;
        QTest::newRow("phone") << 360 << false;
    }

    void stepperFollowsTheWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, horizontal);
        EditCreateSetupScreen *wizard = openWizard();
        goTo(wizard, 2);
        // The stepper follows the navigator's window, not the wizard, so resizing the window is
        // what the test checks.
        app().navigator()->window()->resize(width, 700);
        AppFixture::settle();
        QCOMPARE(wizard->stepper()->orientation() == Stepper::Orientation::Horizontal, horizontal);
        QCOMPARE(wizard->currentStep(), 2);
        // Resizing across the boundary switches the layout and keeps the step.
        app().navigator()->window()->resize(horizontal ? 500 : 1200, 700);
        AppFixture::settle();
        QCOMPARE(wizard->stepper()->orientation() == Stepper::Orientation::Horizontal, !horizontal);
        QCOMPARE(wizard->currentStep(), 2);
        // At currentStep 2 the content is the virtual sensors step, whose object name counts from
        // one.
        QVERIFY(wizard->findChild<QWidget *>(QStringLiteral("step3VirtualSensors")));
    }

    // On the narrowest phone the stepper, the step's card and a sensor's own panel stand one inside
    // the other; the fields inside keep a usable width all the same.
    void fieldsKeepTheirWidthOnAPhone_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("openSensorType");
        // -1 means no sensor is added and no panel opened; the general settings step is checked at
        // step 0.
        QTest::newRow("general settings") << 0 << -1;
        QTest::newRow("an analog sensor's form") << 1 << 6;
    }

    void fieldsKeepTheirWidthOnAPhone()
    {
        QFETCH(int, step);
        QFETCH(int, openSensorType);
        constexpr int phone = 360;
        EditCreateSetupScreen *wizard = openWizard();
        app().navigator()->window()->resize(phone, 760);
        // The sensor is set before goTo, so goTo does not add its own default sensor.
        if (openSensorType >= 0) {
            holder().setSensors({ sensor(1, openSensorType) });
        }
        goTo(wizard, step);
        AppFixture::settle();
        if (openSensorType >= 0) {
            // Toggling row 0 opens the sensor's panel, nesting its form inside the step's card.
            CHECKED_CHILD(wizard, KorvalisResposiveTable, "connectedSensorsTable")->toggleRow(0);
            AppFixture::settle();
        }
        // Starting at the window width means one visible field is enough to set a real minimum.
        int narrowest = phone;
        int fields = 0;
        const QList<QLineEdit *> edits = wizard->stepper()->content()->findChildren<QLineEdit *>();
        for (const QLineEdit *edit : edits) {
            // A spin box's inner QLineEdit is skipped, because its width belongs to the spin box,
            // and hidden fields are skipped because their width says nothing about the layout.
            if (edit->isVisibleTo(wizard) && !qobject_cast<const QAbstractSpinBox *>(edit->parentWidget())) {
                narrowest = std::min(narrowest, edit->width());
                ++fields;
            }
        }
        // With no field counted, the width check below would pass trivially, so at least one field
        // must have been found.
        QVERIFY(fields > 0);
        // Room for some 25 characters of the form's font.
        QVERIFY2(narrowest >= 200, qPrintable(QString::number(narrowest)));
    }

    void buttonsOfEachStep()
    {
        EditCreateSetupScreen *wizard = openWizard();
        // The first step has no Back button at all, rather than a disabled one.
        QVERIFY(!wizard->findChild<QWidget *>(QStringLiteral("stepBackButton")));
        QVERIFY(wizard->findChild<QWidget *>(QStringLiteral("step1GeneralSettings")));
        goTo(wizard, 4);
        // On the last step Next is replaced by Confirm; the two buttons never appear together
        // there.
        QVERIFY(!wizard->findChild<QWidget *>(QStringLiteral("stepNextButton")));
        QCOMPARE(CHECKED_CHILD(wizard, QAbstractButton, "stepConfirmButton")->text(), QStringLiteral("Confirm"));
        QVERIFY(wizard->findChild<QWidget *>(QStringLiteral("step5VerifyAndSave")));
        AppFixture::click(wizard, QStringLiteral("stepBackButton"));
        QCOMPARE(wizard->currentStep(), 3);
        QCOMPARE(CHECKED_CHILD(wizard, QAbstractButton, "stepNextButton")->text(), QStringLiteral("NEXT"));
    }

    void nextOnTheSensorStepNeedsASensor()
    {
        EditCreateSetupScreen *wizard = openWizard();
        goTo(wizard, 1);
        AppFixture::click(wizard, QStringLiteral("stepNextButton"));
        // Leaving step 1 with no sensor keeps the wizard on step 1 and raises the error popup
        // instead.
        QCOMPARE(wizard->currentStep(), 1);
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), QStringLiteral("Error"));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("At least one sensor should be selected."));
        // The popup is dismissed so that the next click reaches the wizard.
        app().pressDialogButton(QStringLiteral("errorPopup"), QStringLiteral("understandButton"));

        // Sensor type 6 is used here so that goTo has no reason to add its own sensor.
        holder().setSensors({ sensor(1, 6) });
        AppFixture::click(wizard, QStringLiteral("stepNextButton"));
        QCOMPARE(wizard->currentStep(), 2);

        // Going back by header, removing every sensor and going back further is allowed; Next refuses again.
        tapHeader(wizard, 1);
        holder().setSensors({});
        tapHeader(wizard, 0);
        QCOMPARE(wizard->currentStep(), 0);
        // The first Next moves from step 0 to step 1 without any check; the second is refused
        // because the document has no sensor again.
        AppFixture::click(wizard, QStringLiteral("stepNextButton"));
        AppFixture::click(wizard, QStringLiteral("stepNextButton"));
        QCOMPARE(wizard->currentStep(), 1);
        QVERIFY(app().dialog(QStringLiteral("errorPopup")));
    }

    void headersReachOnlyEarlierSteps_data()
    {
        QTest::addColumn<int>("tapped");
        QTest::addColumn<int>("expected");
        QTest::newRow("first step") << 0 << 0;
        QTest::newRow("previous step") << 2 << 2;
        QTest::newRow("current step") << 3 << 3;
        // From step 3, tapping the header of step 4 is ignored; headers only move back or stay on
        // the current step.
        QTest::newRow("later step") << 4 << 3;
    }

    void headersReachOnlyEarlierSteps()
    {
        QFETCH(int, tapped);
        QFETCH(int, expected);
        EditCreateSetupScreen *wizard = openWizard();
        goTo(wizard, 3);
        tapHeader(wizard, tapped);
        QCOMPARE(wizard->currentStep(), expected);
    }

    void headersNameTheirStepsAndTakeTheKeyboard()
    {
        EditCreateSetupScreen *wizard = openWizard();
        goTo(wizard, 2);
        auto *first = CHECKED_CHILD(wizard, QAbstractButton, "stepHeader_0");
        auto *later = CHECKED_CHILD(wizard, QAbstractButton, "stepHeader_4");
        QCOMPARE(first->accessibleName(), QStringLiteral("General Settings"));
        // The description tells where the step stands: done steps say complete, and steps not yet
        // reached say so. Step numbers here count from one.
        QCOMPARE(first->accessibleDescription(), QStringLiteral("Step 1 of 5, complete"));
        QCOMPARE(later->accessibleDescription(), QStringLiteral("Step 5 of 5, not reached yet"));
        QVERIFY(first->isEnabled());
        // A header for a step not yet reached is disabled, so neither mouse nor keyboard can jump
        // ahead.
        QVERIFY(!later->isEnabled());
        first->setFocus();
        // Space presses a focused QAbstractButton, so the keyboard goes through the same header
        // click as the mouse.
        QTest::keyClick(first, Qt::Key_Space);
        AppFixture::settle();
        QCOMPARE(wizard->currentStep(), 0);
    }

    void keyValueTableFilesAreReadWhenItOpens()
    {
        // Each file is stored as a JSON array whose first element is its file name, as the check
        // on fileName below shows.
        logger().state().area<FakeKeyValueTableState>().files
            = Json::array({ Json::array({ "rating.db", "Rating", 3 }) });
        m_fixture->logIn(1);
        app().openScreen(new EditCreateSetupScreen(QStringLiteral("Create")));
        // openWizard is not used here, because it clears the requests and waits; the test polls
        // the holder until the list read on opening arrives.
        QVERIFY(QTest::qWaitFor([this] { return holder().keyValueTableFiles().size() == 1; }, 10000));
        QCOMPARE(holder().keyValueTableFiles().first().fileName, QStringLiteral("rating.db"));
        // After the read finishes, no loading dialog is left open.
        QVERIFY(!app().dialog(QStringLiteral("loadingDialog")));
    }

    void unreadableTableFilesKeepThePreviousList()
    {
        DeviceKeyValueTableFile kept;
        kept.fileName = QStringLiteral("kept.db");
        holder().setKeyValueTableFiles({ kept });
        // The 500 reply carries a msg field, and the error popup shows that text unchanged as its
        // message.
        logger().setFault(tablesPath, FakeFault::status(500, { { "msg", "Tablolar okunamadı" } }));
        EditCreateSetupScreen *wizard = openWizard();
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), QStringLiteral("Error"));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Tablolar okunamadı"));
        // A failed read leaves the holder's earlier list as it was, instead of emptying it.
        QCOMPARE(holder().keyValueTableFiles().size(), 1);
        QCOMPARE(holder().keyValueTableFiles().first().fileName, QStringLiteral("kept.db"));
        // The wizard stays usable.
        app().pressDialogButton(QStringLiteral("errorPopup"), QStringLiteral("understandButton"));
        AppFixture::click(wizard, QStringLiteral("stepNextButton"));
        QCOMPARE(wizard->currentStep(), 1);
    }

    void confirmCreatesAtOnce()
    {
        EditCreateSetupScreen *wizard = openWizard();
        // The spy is made before Confirm so it catches the single saved emission.
        QSignalSpy saved(wizard, &EditCreateSetupScreen::saved);
        holder().setSensors({ sensor(1, 6) });
        const int before = int(stored().setups.size());
        goTo(wizard, 4);
        // The document is captured before Confirm, so the body can be checked against exactly what
        // the holder held when it was sent.
        const Json document = holder().setupDetail().toJson();
        // QPointer becomes null when the screen is deleted, so the test can tell the wizard closed
        // itself after saving.
        QPointer<EditCreateSetupScreen> watched(wizard);
        AppFixture::click(wizard, QStringLiteral("stepConfirmButton"));
        QVERIFY(QTest::qWaitFor([&saved] { return saved.size() == 1; }, 10000));
        AppFixture::settle();

        const QList<FakeRequest> sent = writes();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, QByteArray("POST"));
        QCOMPARE(sent.first().rawPath, setupsPath.toUtf8());
        // The body is parsed and dumped again with ordered_json, so whitespace does not matter but
        // key order and every value must match the holder's document.
        QCOMPARE(QString::fromStdString(Json::parse(sent.first().body.toStdString()).dump()),
            QString::fromStdString(document.dump()));
        QCOMPARE(int(stored().setups.size()), before + 1);
        // In create mode a successful Confirm closes the wizard without asking a question first.
        QVERIFY(!watched);
        QVERIFY(!app().dialog(QStringLiteral("loadingDialog")));
    }

    void confirmUpdatesAfterTheQuestion()
    {
        const DeviceSetupDetail detail = storedDetail();
        // Edit mode is set before opening, so the wizard loads an existing setup whose id is used
        // in the PUT path.
        holder().setDetailAsEditMode(detail);
        EditCreateSetupScreen *wizard = openWizard();
        QSignalSpy saved(wizard, &EditCreateSetupScreen::saved);
        // The header is changed through the holder, as the general settings step would change it,
        // so the PUT body differs from the stored one.
        DeviceSetup header = holder().setupDetail().setup;
        header.description = QStringLiteral("Changed in the wizard");
        holder().setSetup(header);
        goTo(wizard, 4);

        AppFixture::click(wizard, QStringLiteral("stepConfirmButton"));
        QCOMPARE(
            app().dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupTitle")), QStringLiteral("Update"));
        QCOMPARE(app().dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Setup information is about to be changed.\nAre you sure you want to continue?"));
        // Cancel on the question sends nothing and keeps the wizard on its last step.
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("cancelButton"));
        AppFixture::settle();
        QVERIFY(writes().isEmpty());
        QCOMPARE(wizard->currentStep(), 4);

        AppFixture::click(wizard, QStringLiteral("stepConfirmButton"));
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        QVERIFY(QTest::qWaitFor([&saved] { return saved.size() == 1; }, 10000));
        const QList<FakeRequest> sent = writes();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, QByteArray("PUT"));
        // The update goes to the setup's own path, whose last segment is its setupId.
        QCOMPARE(sent.first().segments.last(), detail.setup.setupId);
        QCOMPARE(QString::fromStdString(Json::parse(sent.first().body.toStdString()).dump()),
            QString::fromStdString(holder().setupDetail().toJson().dump()));
        // find looks the setup up by id in the fake store, so the check below reads what the PUT
        // wrote there.
        const Json *document = stored().find(detail.setup.setupId);
        QVERIFY(document);
        QCOMPARE(QString::fromStdString(fakeText((*document)["setup"], "description")),
            QStringLiteral("Changed in the wizard"));
    }

    void loggerFailureKeepsTheWizardOnItsStep_data()
    {
        QTest::addColumn<bool>("editMode");
        QTest::addColumn<QString>("title");
        QTest::newRow("create") << false << QStringLiteral("Failed to add setup");
        // Create and update failures use different popup titles; the message is the logger's msg
        // in both.
        QTest::newRow("update") << true << QStringLiteral("Setup Failed to Arrange!");
    }

    void loggerFailureKeepsTheWizardOnItsStep()
    {
        QFETCH(bool, editMode);
        QFETCH(QString, title);
        // In edit mode the stored setup is loaded, so the fault path below gets a real setupId.
        if (editMode) {
            holder().setDetailAsEditMode(storedDetail());
        }
        EditCreateSetupScreen *wizard = openWizard();
        QSignalSpy saved(wizard, &EditCreateSetupScreen::saved);
        goTo(wizard, 4);
        const DeviceSetupDetail before = holder().setupDetail();
        // In edit mode the fault is keyed to the setup's own path and PUT; in create mode to the
        // list path and POST. Each write lands on the fault.
        const QString path = editMode ? setupsPath + QLatin1Char('/') + before.setup.setupId : setupsPath;
        logger().setFault(
            path, FakeFault::status(400, { { "msg", "Kanal sayısı aşıldı" } }), editMode ? "PUT" : "POST");

        // Two rounds show that after a failure the wizard can be confirmed again, and that each
        // round behaves the same.
        for (int attempt = 0; attempt < 2; ++attempt) {
            AppFixture::click(wizard, QStringLiteral("stepConfirmButton"));
            if (editMode) {
                app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
            }
            waitIdle(wizard);
            QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), title);
            QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")),
                QStringLiteral("Kanal sayısı aşıldı"));
            app().pressDialogButton(QStringLiteral("errorPopup"), QStringLiteral("understandButton"));
            QCOMPARE(wizard->currentStep(), 4);
            // A failed write leaves the holder's document exactly as it was before Confirm.
            QVERIFY(holder().setupDetail() == before);
            // The wizard stays on the navigator's stack; only a successful save closes it.
            QVERIFY(app().navigator()->contains(wizard));
        }
        // The second Confirm sent the same document again.
        const QList<FakeRequest> sent = writes();
        QCOMPARE(sent.size(), 2);
        // Equal bodies show the failed request did not change the document sent the second time.
        QCOMPARE(sent.at(0).body, sent.at(1).body);
        QCOMPARE(saved.size(), 0);
    }

    void leavingMidRequestTouchesNothing_data()
    {
        QTest::addColumn<bool>("whileOpening");
        QTest::newRow("reading the table files") << true;
        QTest::newRow("creating the setup") << false;
    }

    void leavingMidRequestTouchesNothing()
    {
        QFETCH(bool, whileOpening);
        m_fixture->logIn(1);
        DeviceKeyValueTableFile kept;
        kept.fileName = QStringLiteral("kept.db");
        holder().setKeyValueTableFiles({ kept });
        logger().state().area<FakeKeyValueTableState>().files
            = Json::array({ Json::array({ "new.db", "New", 1 }) });
        // The 400 ms delay keeps the chosen request in flight while the test leaves. Only that
        // path is delayed, so in the create row the table read on opening finishes normally.
        logger().setFault(whileOpening ? tablesPath : setupsPath, FakeFault::delayed(400ms));

        auto *wizard = app().openScreen(new EditCreateSetupScreen(QStringLiteral("Create")));
        QPointer<EditCreateSetupScreen> watched(wizard);
        QSignalSpy saved(wizard, &EditCreateSetupScreen::saved);
        if (!whileOpening) {
            // In the create row the table read completes here, so the holder's list becomes new.db
            // before Confirm is pressed.
            waitIdle(wizard);
            holder().setSensors({ sensor(1, 6) });
            goTo(wizard, 4);
            AppFixture::click(wizard, QStringLiteral("stepConfirmButton"));
        }
        // The screen must still be waiting on its request when it is popped, or the test would not
        // cover leaving mid-request.
        QVERIFY(wizard->isBusy());
        // Taken before the pop, this is the screen the test expects to be current once the wizard
        // is gone.
        QWidget *below = app().navigator()->screens().first();
        app().navigator()->pop();
        AppFixture::settle();
        // Popping deletes the wizard while its request is still pending.
        QVERIFY(!watched);

        // Waiting twice the delay lets the late reply arrive after the screen is gone.
        QTest::qWait(800);
        AppFixture::settle();
        QCOMPARE(app().navigator()->currentScreen(), below);
        // The late reply opens no popup and no loading dialog on the screen below.
        QVERIFY(app().navigator()->openDialogs().isEmpty());
        QCOMPARE(saved.size(), 0);
        QCOMPARE(holder().keyValueTableFiles().first().fileName,
            whileOpening ? QStringLiteral("kept.db") : QStringLiteral("new.db"));
    }

    void generalSettingsWriteEveryChange()
    {
        EditCreateSetupScreen *wizard = openWizard();
        auto *description = CHECKED_CHILD(wizard, QLineEdit, "setupDescriptionField");
        auto *time = CHECKED_CHILD(wizard, QLineEdit, "endOfDayTimeField");
        auto *saveErrors = CHECKED_CHILD(wizard, SwitchButton, "saveSensorErrorsSwitch");
        auto *waitExact = CHECKED_CHILD(wizard, SwitchButton, "waitForExactTimeSwitch");
        QCOMPARE(description->text(), QString());
        QVERIFY(!saveErrors->isChecked());
        QVERIFY(waitExact->isChecked());
        // The end-of-day time is shown as the field's placeholder: hours, a spaced colon and
        // minutes.
        QCOMPARE(time->placeholderText(), QStringLiteral("23 : 59"));

        QSignalSpy changes(&holder(), &DeviceSetupNotifier::changed);
        QTest::keyClicks(description, QStringLiteral("Dam"));
        // Each typed character writes the holder once, so three characters give three changed
        // signals.
        QCOMPARE(changes.size(), 3);
        QCOMPARE(holder().setupDetail().setup.description, QStringLiteral("Dam"));
        // A rebuild from the holder leaves what is being typed alone.
        QCOMPARE(description->text(), QStringLiteral("Dam"));
        description->selectAll();
        QTest::keyClick(description, Qt::Key_Delete);
        // Clearing the field writes an empty description back to the holder rather than leaving
        // the old text.
        QCOMPARE(holder().setupDetail().setup.description, QString());

        changes.clear();
        QTest::mouseClick(saveErrors, Qt::LeftButton);
        QVERIFY(holder().setupDetail().setup.saveSensorErrorAsRecord);
        QTest::mouseClick(waitExact, Qt::LeftButton);
        QVERIFY(!holder().setupDetail().setup.waitForExactTime);
        QTest::mouseClick(waitExact, Qt::LeftButton);
        QVERIFY(holder().setupDetail().setup.waitForExactTime);
        // Each switch click is one write: one for save-errors and two for wait-exact turned off
        // and on again.
        QCOMPARE(changes.size(), 3);
    }

    void pickedTimeIsStoredInUtc_data()
    {
        QTest::addColumn<QTime>("picked");
        QTest::addColumn<QString>("storedTime");
        QTest::addColumn<QString>("shown");
        QTest::newRow("the default") << QTime(23, 59) << QStringLiteral("20:59:00Z") << QStringLiteral("23 : 59");
        // Local 01:30 in UTC+3 is 22:30 of the previous day in UTC; only the time of day is
        // stored, with a Z.
        QTest::newRow("previous day in UTC") << QTime(1, 30) << QStringLiteral("22:30:00Z") << QStringLiteral("1 : 30");
        // 03:00 local minus three hours is exactly 00:00Z.
        QTest::newRow("midnight in UTC") << QTime(3, 0) << QStringLiteral("00:00:00Z") << QStringLiteral("3 : 0");
        // 08:05 local becomes 05:05:00Z, and the placeholder shows the hours and minutes without
        // leading zeros, as "8 : 5".
        QTest::newRow("unpadded") << QTime(8, 5) << QStringLiteral("05:05:00Z") << QStringLiteral("8 : 5");
    }

    void pickedTimeIsStoredInUtc()
    {
        QFETCH(QTime, picked);
        QFETCH(QString, storedTime);
        QFETCH(QString, shown);
        EditCreateSetupScreen *wizard = openWizard();
        AppFixture::click(wizard, QStringLiteral("endOfDayTimeButton"));
        PopupDialog *picker = app().dialog(QStringLiteral("timePickerDialog"));
        auto *field = CHECKED_CHILD(picker, QTimeEdit, "timeEdit");
        // The picker opens on 23:59 local for a new document.
        QCOMPARE(field->time(), QTime(23, 59));
        field->setTime(picked);
        app().pressDialogButton(QStringLiteral("timePickerDialog"), QStringLiteral("confirmButton"));
        // The stored text is the picked local time converted to UTC, in hh:mm:ss with a trailing
        // Z.
        QCOMPARE(holder().setupDetail().setup.endOfDayTime, storedTime);
        QCOMPARE(CHECKED_CHILD(wizard, QLineEdit, "endOfDayTimeField")->placeholderText(), shown);
    }

    void cancelledPickerAndOddStoredTimes()
    {
        DeviceSetup header = holder().setupDetail().setup;
        // The time is set before the wizard opens, so the step builds its field from this stored
        // text.
        header.endOfDayTime = QStringLiteral("20:59:00");
        holder().setSetup(header);
        EditCreateSetupScreen *wizard = openWizard();
        auto *time = CHECKED_CHILD(wizard, QLineEdit, "endOfDayTimeField");
        // Without the Z it is a local time already.
        QCOMPARE(time->placeholderText(), QStringLiteral("20 : 59"));
        AppFixture::click(wizard, QStringLiteral("endOfDayTimeButton"));
        // Cancel leaves the stored text as it was, still without the Z.
        app().pressDialogButton(QStringLiteral("timePickerDialog"), QStringLiteral("cancelButton"));
        QCOMPARE(holder().setupDetail().setup.endOfDayTime, QStringLiteral("20:59:00"));

        // An empty text from the logger still lets the user pick a time.
        header.endOfDayTime.clear();
        holder().setSetup(header);
        // An empty stored time shows an empty placeholder, and setSetup updates the already built
        // field.
        QCOMPARE(time->placeholderText(), QString());
        AppFixture::click(wizard, QStringLiteral("endOfDayTimeButton"));
        app().pressDialogButton(QStringLiteral("timePickerDialog"), QStringLiteral("confirmButton"));
        // Confirming without changing the picker stores its starting 23:59 local, which is
        // 20:59:00Z in UTC+3.
        QCOMPARE(holder().setupDetail().setup.endOfDayTime, QStringLiteral("20:59:00Z"));
    }

    void summaryOfANewDocument()
    {
        EditCreateSetupScreen *wizard = openWizard();
        goTo(wizard, 4);
        // goTo added a sensor to pass step 1; clearing the sensors afterwards leaves the summary
        // with empty tables.
        holder().setSensors({});
        AppFixture::settle();
        // The general information line shows the description, the save-errors switch, the
        // wait-exact switch and the local end-of-day time, in that order, with each switch worded
        // in the summary's own text.
        QCOMPARE(cells(wizard, QStringLiteral("generalInformationTable"), 0),
            QStringList({ QString(), QStringLiteral("Hayır"), QStringLiteral("Evet"), QStringLiteral("23:59") }));
        for (const char *table : { "sensorsSummaryTable", "virtualSensorsSummaryTable", "channelsSummaryTable" }) {
            // An empty list gives a table with no line at all, not a line of blanks.
            QVERIFY(!CHECKED_CHILD(wizard, QWidget, table)->findChild<QWidget *>(QStringLiteral("tableRow_0")));
        }
        // The sensors card keeps its title even when it has no lines.
        QCOMPARE(labelText(*CHECKED_CHILD(wizard, QWidget, "sensorsSummaryCard"), "stepCardTitle"),
            QStringLiteral("SENSORS"));
    }

    // The step cards' titles in capitals: a title quoted in capitals keeps its dotted Turkish
    // capitals; one given in mixed case is upper-cased the same way in both languages.
    void stepTitlesInCapitals_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("title");

        // Each card adds two rows, one per language, named after the card and the language.
        const auto add = [](int step, const char *card, const char *turkish, const char *english) {
            QTest::addRow("%s, tr", card) << "tr" << step << card << QString::fromUtf8(turkish);
            QTest::addRow("%s, en", card) << "en" << step << card << QString::fromUtf8(english);
        };
        add(1, "connectedSensorsCard", "CİHAZA BAĞLI SENSÖRLERİ EKLEYİNİZ", "ADD SENSORS CONNECTED TO THE DEVICE");
        add(2, "virtualSensorsCard", "KULLANMAK İSTEDİĞİNİZ SANAL SENSÖRLERİ EKLEYİNİZ",
            "ADD THE VIRTUAL SENSORS YOU WANT TO USE");
        add(3, "channelsCard", "VERI KANALLARI", "DATA CHANNELS");
        add(4, "generalInformationCard", "GENEL BİLGİLER", "GENERAL INFORMATION");
        add(4, "sensorsSummaryCard", "SENSÖRLER", "SENSORS");
        add(4, "channelsSummaryCard", "KANAL AYARLARI", "CHANNEL SETTING");
    }

    void stepTitlesInCapitals()
    {
        QFETCH(QString, language);
        QFETCH(int, step);
        QFETCH(QString, card);
        QFETCH(QString, title);
        // The locale is set before the wizard opens, so the step cards are built in that language.
        app().context().setLocale(language);
        EditCreateSetupScreen *wizard = openWizard();
        goTo(wizard, step);
        QCOMPARE(labelText(*CHECKED_CHILD(wizard, QWidget, card), "stepCardTitle"), title);
    }

    void summaryOfSensorsAndChannels()
    {
        DeviceVirtualSensor fill;
        fill.sensorId = 1001;
        fill.sensorType = 3;
        fill.parentSensorId = 2;
        DeviceChannel fresh;
        fresh.name = QStringLiteral("New channel");
        fresh.sensorId = -1;
        fresh.sensorChannelId = -1;
        fresh.interval = 60;
        fresh.recordMethod = 2;
        fresh.maxValue = 9999999.0;
        fresh.minMaxEndOfDayMethod = 1;
        fresh.categoryId = 1;
        fresh.subCategoryId = 1;
        DeviceChannel coded = channel(QStringLiteral("Level"), 2, 1);
        coded.measurementCodeId = 17;
        coded.unitId = 16;
        coded.categoryId = 9;
        coded.minValue = -1.5;
        // Sensor 4 has type 42, a type the summary calls Unknown and has no parameters for.
        holder().setSensors({ sensor(2, 4), sensor(3, 7), sensor(4, 42) });
        holder().setVirtualSensors({ fill });
        // The five channels cover a channel with no source, a channel with codes, a channel of a
        // virtual sensor, a channel of a sensor with an unknown type and a channel number past
        // those the sensor type provides.
        holder().setChannels({ fresh, coded, channel(QStringLiteral("Fill"), 1001, 1),
            channel(QStringLiteral("Unknown type"), 4, 1), channel(QStringLiteral("Past the codes"), 2, 3) });
        EditCreateSetupScreen *wizard = openWizard();
        goTo(wizard, 4);

        QCOMPARE(cells(wizard, QStringLiteral("sensorsSummaryTable"), 0),
            QStringList({ QStringLiteral("Sensor - 2 [Vega Analog Radar Sensor]"), QStringLiteral("Water Level") }));
        QCOMPARE(cells(wizard, QStringLiteral("sensorsSummaryTable"), 1),
            QStringList({ QStringLiteral("Sensor - 3 [Modbus/RTU over Serial]"),
                QStringLiteral("User-defined sensor parameters") }));
        QCOMPARE(cells(wizard, QStringLiteral("sensorsSummaryTable"), 2),
            QStringList({ QStringLiteral("Sensor - 4 [Unknown]"), QStringLiteral("N/A") }));
        QCOMPARE(cells(wizard, QStringLiteral("virtualSensorsSummaryTable"), 0),
            QStringList({ QStringLiteral("Virtual Sensor - 1001 [Seviye ile Reservuar Doluluk Oranı Hesaplayıcı]"),
                QStringLiteral("Reservoir Fill Rate") }));

        // The cells are the name, measurement, unit, interval, record method, source, min / max,
        // end-of-day method, and category / subcategory with their ids in parentheses. The channel
        // without a source shows 0.0 as its minimum, Unknown as its measurement and N/A as its
        // unit.
        QCOMPARE(cells(wizard, QStringLiteral("channelsSummaryTable"), 0),
            QStringList({ QStringLiteral("New channel"), QStringLiteral("Unknown"), QStringLiteral("N/A"),
                QStringLiteral("60 dk."), QStringLiteral("Record Average"), QStringLiteral("Source sensor not found!"),
                QStringLiteral("0.0 / 9999999.0"), QStringLiteral("Use Instant Values"),
                QStringLiteral("Stream (1) / No Subcategory (1)") }));
        // Measurement code 17 and unit 16 give a named measurement and unit; category 9 has no
        // name, so only its id is shown.
        QCOMPARE(cells(wizard, QStringLiteral("channelsSummaryTable"), 1),
            QStringList({ QStringLiteral("Level"), QStringLiteral("Water Level"), QStringLiteral("m"),
                QStringLiteral("60 dk."), QStringLiteral("Record Average"), QStringLiteral("Sensor - 2 / Water Level"),
                QStringLiteral("-1.5 / 9999999.0"), QStringLiteral("Use Instant Values"),
                QStringLiteral("Unknown (9) / No Subcategory (1)") }));
        QCOMPARE(cells(wizard, QStringLiteral("channelsSummaryTable"), 2).value(5),
            QStringLiteral("Virtual Sensor - 1001 / Reservoir Fill Rate"));
        // Sensor 4 exists, but its type is unknown, so the source names the missing type rather
        // than a missing sensor.
        QCOMPARE(cells(wizard, QStringLiteral("channelsSummaryTable"), 3).value(5),
            QStringLiteral("Sensor type not determined!"));
        // Channel 3 of sensor 2 is past the channels its type names, so the sensor is found but
        // its channel name is N/A.
        QCOMPARE(cells(wizard, QStringLiteral("channelsSummaryTable"), 4).value(5), QStringLiteral("Sensor - 2 / N/A"));

        // The missing source is red; removing sensor 2 turns its channel's source red as well.
        auto *table = CHECKED_CHILD(wizard, QWidget, "channelsSummaryTable");
        auto *fresh0 = CHECKED_CHILD(table, QWidget, "tableRow_0");
        const QList<QLabel *> freshCells = fresh0->findChildren<QLabel *>(QStringLiteral("summaryCell"));
        QVERIFY(freshCells.size() > 5);
        // Cell 5 is the source column; only that cell of the row is marked red, and the record
        // method cell next to it is not.
        QVERIFY(freshCells.at(5)->styleSheet().contains(QStringLiteral("#f44336")));
        QVERIFY(!freshCells.at(4)->styleSheet().contains(QStringLiteral("#f44336")));
        // Removing sensor 2 rebuilds the summary, and the coded channel's source now reads as not
        // found too.
        holder().setSensors({ sensor(3, 7) });
        AppFixture::settle();
        QCOMPARE(cells(wizard, QStringLiteral("channelsSummaryTable"), 1).value(5),
            QStringLiteral("Source sensor not found!"));
    }

    void narrowSummaryNamesVirtualSensorsAsSensors()
    {
        DeviceVirtualSensor fill;
        fill.sensorId = 1001;
        fill.sensorType = 3;
        holder().setSensors({ sensor(1, 4) });
        holder().setVirtualSensors({ fill });
        EditCreateSetupScreen *wizard = openWizard();
        // At 500 wide the table uses its narrow, card-per-line layout, which the isWideLayout
        // check below confirms.
        app().navigator()->window()->resize(500, 900);
        goTo(wizard, 4);
        auto *table = CHECKED_CHILD(wizard, KorvalisResposiveTable, "virtualSensorsSummaryTable");
        QVERIFY(!table->isWideLayout());
        // In the narrow layout the card title names the virtual sensor with the connected sensors'
        // prefix, while its first cell keeps the virtual prefix.
        QCOMPARE(labelText(*table, "summaryCardTitle"),
            QStringLiteral("Sensor - 1001 [Seviye ile Reservuar Doluluk Oranı Hesaplayıcı]"));
        QCOMPARE(labelTexts(*table, "summaryCell").value(0),
            QStringLiteral("Virtual Sensor - 1001 [Seviye ile Reservuar Doluluk Oranı Hesaplayıcı]"));
    }
};

// Creates the application object that the widgets need and runs every private slot as a test,
// calling init and cleanup around each one.
QTEST_MAIN(TestSetupWizard)
#include "tst_setup_wizard.moc"
