/*
 * Opens the wizard for a new setup on any step that shows a table: openWizard logs in and waits
 * for the create screen, walkTo presses Next until the wanted step, and table and row look up that
 * step's table by the step number. Steps are compared as numbers, SensorsStep 1 up to SummaryStep
 * 4. save and confirm walk to the summary, press confirm and wait for the saved signal, and
 * confirm also parses the last POST body sent to /api/v1/setups. applyAndExpect compares the held
 * document before and after Apply to tell a rejected form from an accepted one.
 */
#include "setup_wizard_fixture.h"

#include "checked_child.h"

#include "components/sensor_settings/common_sensor_settings.h"
#include "providers/device_setup_notifier.h"
#include "screens/edit_create_setup_screen.h"

#include <QSignalSpy>
#include <QTest>

SetupWizardFixture::SetupWizardFixture()
{
    holder().setDetailAsCreateMode();
}

DeviceSetupNotifier &SetupWizardFixture::holder()
{
    return app().context().deviceSetupNotifier();
}

EditCreateSetupScreen *SetupWizardFixture::openWizard()
{
    m_dashboard.logIn(1);
    m_wizard = app().openScreen(new EditCreateSetupScreen(QStringLiteral("Create")));
    if (!QTest::qWaitFor([this] { return m_wizard && !m_wizard->isBusy(); }, 10000)) {
        return nullptr;
    }
    AppFixture::settle();
    return m_wizard;
}

void SetupWizardFixture::walkTo(Step step)
{
    // The walk ends when the wizard is gone or a Next press leaves the step unchanged, so a step
    // that will not advance ends it instead of looping; from step 1 to ChannelsStep takes two
    // accepted presses.
    while (m_wizard && m_wizard->currentStep() < step) {
        const int before = m_wizard->currentStep();
        AppFixture::click(m_wizard, QStringLiteral("stepNextButton"));
        if (m_wizard && m_wizard->currentStep() == before) {
            return;
        }
    }
}

EditCreateSetupScreen *SetupWizardFixture::openStep(Step step)
{
    // Without a sensor the wizard does not leave the sensors step, so makeSensor(1, 2) is held
    // first; a document that already has sensors keeps them.
    if (step > SensorsStep && holder().setupDetail().sensors.isEmpty()) {
        holdSensor(makeSensor(1, 2));
    }
    if (!openWizard()) {
        return nullptr;
    }
    walkTo(step);
    return m_wizard;
}

KorvalisResposiveTable *SetupWizardFixture::table() const
{
    if (!m_wizard) {
        return nullptr;
    }
    // A step without a table, such as SummaryStep, gives nullptr without failing the test.
    switch (m_wizard->currentStep()) {
    case SensorsStep:
        return CheckedChild::find<KorvalisResposiveTable>(m_wizard, "connectedSensorsTable");
    case VirtualSensorsStep:
        return CheckedChild::find<KorvalisResposiveTable>(m_wizard, "virtualSensorsTable");
    case ChannelsStep:
        return CheckedChild::find<KorvalisResposiveTable>(m_wizard, "channelsTable");
    default:
        return nullptr;
    }
}

QWidget *SetupWizardFixture::row(int index) const
{
    // A nullptr table makes control() give nullptr too; rows are named tableRow_0, tableRow_1 and
    // so on.
    return control<QWidget>(table(), QStringLiteral("tableRow_%1").arg(index));
}

void SetupWizardFixture::holdSensor(const DeviceSensor &sensor)
{
    holder().setSensors({ sensor });
}

void SetupWizardFixture::addSensor(int type)
{
    AppFixture::click(m_wizard, QStringLiteral("addSensorButton"));
    PopupDialog *dialog = app().dialog(QStringLiteral("addSensorDialog"));
    // QVERIFY returns from this function on failure, so the tile is only clicked in an open
    // dialog; after the click the dialog must be gone.
    QVERIFY(dialog);
    AppFixture::click(dialog, QStringLiteral("sensorTile_%1").arg(type));
    QVERIFY(!app().dialog(QStringLiteral("addSensorDialog")));
}

bool SetupWizardFixture::save()
{
    if (!m_wizard) {
        return false;
    }
    // The spy is made before the walk and the confirm click, so a saved signal emitted during
    // either is counted.
    QSignalSpy saved(m_wizard.data(), &EditCreateSetupScreen::saved);
    walkTo(SummaryStep);
    AppFixture::click(m_wizard, QStringLiteral("stepConfirmButton"));
    return QTest::qWaitFor([&saved] { return saved.size() == 1; }, 10000);
}

nlohmann::ordered_json SetupWizardFixture::confirm()
{
    if (!save()) {
        return nullptr;
    }
    const QList<FakeRequest> created = m_dashboard.requestsTo(QStringLiteral("/api/v1/setups"), "POST");
    if (created.isEmpty()) {
        return nullptr;
    }
    return nlohmann::ordered_json::parse(created.last().body.toStdString(), nullptr, false);
}

void SetupWizardFixture::expectError(const QString &message, const QString &title)
{
    QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), title);
    QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")), message);
    app().pressDialogButton(QStringLiteral("errorPopup"), QStringLiteral("understandButton"));
}

void SetupWizardFixture::applyAndExpect(QWidget *form, const QString &message, const QString &settings)
{
    // A copy taken before Apply lets a rejected form be checked with == against the document as it
    // was.
    const DeviceSetupDetail before = holder().setupDetail();
    QSignalSpy changes(&holder(), &DeviceSetupNotifier::changed);
    AppFixture::click(form, QStringLiteral("applyButton"));
    if (message.isEmpty()) {
        QVERIFY(!app().dialog(QStringLiteral("errorPopup")));
    } else {
        expectError(message);
    }
    // No expected settings means Apply must emit no changed and leave the document equal;
    // otherwise exactly one changed, and the first sensor's settings text must match exactly.
    if (settings.isEmpty()) {
        QCOMPARE(changes.size(), 0);
        QVERIFY(holder().setupDetail() == before);
    } else {
        QCOMPARE(changes.size(), 1);
        QCOMPARE(holder().setupDetail().sensors.first().sensorSettingsAsJsonstr, settings);
    }
}

DeviceSensor makeSensor(int id, int type, const QString &settings)
{
    DeviceSensor made;
    made.sensorId = id;
    made.sensorType = type;
    made.sensorSettingsAsJsonstr = settings;
    return made;
}

// The parent id defaults to 1, the id of the sensor openStep holds when the document has none.
DeviceVirtualSensor makeVirtualSensor(int id, int type, int parentId, const QString &settings)
{
    DeviceVirtualSensor made;
    made.sensorId = id;
    made.sensorType = type;
    made.parentSensorId = parentId;
    made.sensorSettingsAsJsonstr = settings;
    return made;
}
