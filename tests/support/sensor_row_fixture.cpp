/*
 * Drives the wizard for a new setup through the dashboard fixture: log in, open the create screen,
 * wait until it stops being busy, step to the sensors table, open one row's settings form, and
 * finally step to the end and confirm. m_wizard is a QPointer, so each step checks it instead of
 * touching a widget that may have been deleted. confirm() reads back the last POST to
 * /api/v1/setups recorded by the fake dashboard and parses its body. The free helpers send keys,
 * focus loss and dropdown choices the way user input arrives.
 */
#include "sensor_row_fixture.h"

#include "components/choice_dropdown.h"
#include "components/korvalis_resposive_table.h"
#include "components/sensor_settings/common_sensor_settings.h"
#include "providers/device_setup_notifier.h"
#include "screens/edit_create_setup_screen.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

SensorRowFixture::SensorRowFixture()
{
    // Set here, before openStep creates the wizard.
    holder().setDetailAsCreateMode();
}

DeviceSetupNotifier &SensorRowFixture::holder()
{
    return app().context().deviceSetupNotifier();
}

EditCreateSetupScreen *SensorRowFixture::openStep()
{
    m_dashboard.logIn(1);
    m_wizard = app().openScreen(new EditCreateSetupScreen(QStringLiteral("Create")));
    // A wizard deleted while loading keeps the condition false, so the wait ends after ten seconds
    // with nullptr.
    if (!QTest::qWaitFor([this] { return m_wizard && !m_wizard->isBusy(); }, 10000)) {
        return nullptr;
    }
    AppFixture::settle();
    // One Next press moves the freshly opened wizard on to the sensors step.
    AppFixture::click(m_wizard, QStringLiteral("stepNextButton"));
    return m_wizard;
}

KorvalisResposiveTable *SensorRowFixture::table() const
{
    return control<KorvalisResposiveTable>(m_wizard, "connectedSensorsTable");
}

CommonSensorSettings *SensorRowFixture::openRow(int row)
{
    KorvalisResposiveTable *sensors = table();
    if (!sensors) {
        return nullptr;
    }
    sensors->toggleRow(row);
    AppFixture::settle();
    return sensors->findChild<CommonSensorSettings *>();
}

CommonSensorSettings *SensorRowFixture::openSensor(const DeviceSensor &sensor)
{
    holder().setSensors({ sensor });
    return openStep() ? openRow(0) : nullptr;
}

nlohmann::ordered_json SensorRowFixture::confirm()
{
    if (!m_wizard) {
        return nullptr;
    }
    QSignalSpy saved(m_wizard.data(), &EditCreateSetupScreen::saved);
    // Next is pressed until the step number reaches 4, where the confirm button is pressed.
    while (m_wizard->currentStep() < 4) {
        AppFixture::click(m_wizard, QStringLiteral("stepNextButton"));
    }
    AppFixture::click(m_wizard, QStringLiteral("stepConfirmButton"));
    // The spy was made before the walk; exactly one saved signal within ten seconds counts as the
    // logger having accepted.
    if (!QTest::qWaitFor([&saved] { return saved.size() == 1; }, 10000)) {
        return nullptr;
    }
    const QList<FakeRequest> created = m_dashboard.requestsTo(QStringLiteral("/api/v1/setups"), "POST");
    if (created.isEmpty()) {
        return nullptr;
    }
    // The last POST is the one this confirmation sent; parsing with exceptions turned off gives a
    // discarded value for unreadable bytes.
    return nlohmann::ordered_json::parse(created.last().body.toStdString(), nullptr, false);
}

DeviceSensor makeSensor(int id, int type, const QString &settings)
{
    DeviceSensor made;
    made.sensorId = id;
    made.sensorType = type;
    made.sensorSettingsAsJsonstr = settings;
    return made;
}

void typeInto(QWidget *field, const QString &text)
{
    QTest::keyClicks(field, text);
}

void retype(QWidget *field, const QString &text)
{
    // Only a QLineEdit is emptied; any other field gets the text added to what it already holds.
    if (auto *line = qobject_cast<QLineEdit *>(field)) {
        line->clear();
    }
    typeInto(field, text);
}

void leaveField(QWidget *field)
{
    // A focus-out event sent straight to the field runs its leave handling without moving the real
    // keyboard focus.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

void chooseValue(ChoiceDropdown *dropdown, int value)
{
    QVERIFY(dropdown);
    const int index = dropdown->findData(value);
    QVERIFY(index >= 0);
    dropdown->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt emits only for a user's choice, so it is
    // emitted here as a real pick would.
    Q_EMIT dropdown->activated(index);
    AppFixture::settle();
}
