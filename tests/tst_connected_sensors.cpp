// The connected sensors step of the setup wizard, the common frame of a sensor's settings and the
// analog 4-20 mA form, against the fake logger: adding and removing sensors, the frame's fields and
// write-back, the form's checks and settings text, and the sensors as a created setup carries them.

#include "support/checked_child.h"
#include "support/label_lookup.h"
#include "support/setup_wizard_fixture.h"

#include "components/choice_dropdown.h"
#include "components/device_setup_steps/step2_choose_connected_sensors.h"
#include "components/korvalis_resposive_table.h"
#include "components/navigator.h"
#include "components/number_field.h"
#include "components/popup_dialog.h"
#include "components/sensor_settings/analog_420ma_sensor.h"
#include "components/sensor_settings/common_sensor_settings.h"
#include "helpers/sensor_ids.h"
#include "providers/device_setup_notifier.h"
#include "routes/fake_setup_state.h"
#include "screens/edit_create_setup_screen.h"

#include <QAbstractButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using Json = nlohmann::ordered_json;

// Each test function, and each data row, gets a fresh SetupWizardFixture from init and loses it in
// cleanup. The logger, the holder and the app therefore start over every time, and no row sees
// sensors left behind by another.
class TestConnectedSensors : public QObject
{
    Q_OBJECT

    std::unique_ptr<SetupWizardFixture> m_fixture;

    // These accessors only forward to m_fixture, which is set only between init and cleanup, so
    // they can be used only inside test functions.
    AppFixture &app() { return m_fixture->app(); }
    FakeLogger &logger() { return m_fixture->logger(); }
    DeviceSetupNotifier &holder() { return m_fixture->holder(); }
    EditCreateSetupScreen *openStep() { return m_fixture->openStep(); }
    KorvalisResposiveTable *table() { return m_fixture->table(); }

private Q_SLOTS:
    // QTest runs init before every data row, not once per function, so data-driven rows never
    // share a wizard.
    void init() { m_fixture = std::make_unique<SetupWizardFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void addingEachType_data()
    {
        // The type number is also the suffix of the tile's objectName (sensorTile_6 for the analog
        // form) and the sensorType stored on the new sensor.
        QTest::addColumn<int>("sensorType");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tileLine");
        QTest::newRow("random data") << 1 << QStringLiteral("RandomData Sensor")
                                     << QStringLiteral("Water Level, Water Temperature, Electrical Conductivity");
        QTest::newRow("pelkan-2") << 2 << QStringLiteral("Korvalis Pelkan-2")
                                  << QStringLiteral("Water Level, Water Temperature");
        QTest::newRow("pelkan-3") << 3 << QStringLiteral("Korvalis Pelkan-3")
                                  << QStringLiteral("Water Level, Water Temperature, Electrical Conductivity");
        QTest::newRow("radar") << 4 << QStringLiteral("Vega Analog Radar Sensor") << QStringLiteral("Water Level");
        QTest::newRow("flowmeter") << 5 << QStringLiteral("Enelsan ETRANS EM FLOWMETER over RS485")
                                   << QStringLiteral("Water Flow, Water Amount");
        QTest::newRow("analog") << 6 << QStringLiteral("Analog 4-20 mA Sensor") << QStringLiteral("Unknown");
        QTest::newRow("modbus rtu") << 7 << QStringLiteral("Modbus/RTU over Serial")
                                    << QStringLiteral("sensör parametrelerini kullanıcı tanımlar");
        QTest::newRow("pulse") << 8 << QStringLiteral("Pulse Reader") << QStringLiteral("Unknown");
        QTest::newRow("modbus tcp") << 9 << QStringLiteral("Modbus/TCP Sensor")
                                    << QStringLiteral("sensör parametrelerini kullanıcı tanımlar");
    }

    void addingEachType()
    {
        QFETCH(int, sensorType);
        QFETCH(QString, name);
        QFETCH(QString, tileLine);
        EditCreateSetupScreen *wizard = openStep();
        QVERIFY(wizard);
        AppFixture::click(wizard, QStringLiteral("addSensorButton"));
        PopupDialog *dialog = app().dialog(QStringLiteral("addSensorDialog"));
        QVERIFY(dialog);
        // The dialog must offer exactly nine tiles, matched by the objectName prefix, one for each
        // row of the data table.
        QCOMPARE(dialog->findChildren<QAbstractButton *>(QRegularExpression(QStringLiteral("^sensorTile_"))).size(), 9);
        // CHECKED_CHILD ends the row at once if the tile is missing, so the tile is never null in
        // the lines below.
        auto *tile = CHECKED_CHILD(dialog, QAbstractButton, QStringLiteral("sensorTile_%1").arg(sensorType));
        QCOMPARE(tile->accessibleName(), name);
        QCOMPARE(tile->accessibleDescription(), tileLine);
        // Clicking the tile adds the first sensor of this type. addSensor then adds a second one
        // of the same type.
        AppFixture::click(dialog, tile->objectName());

        // The same type twice: two sensors with consecutive ids.
        m_fixture->addSensor(sensorType);
        // This is a reference into the holder's detail, read only after both sensors have been
        // added.
        const QList<DeviceSensor> &sensors = holder().setupDetail().sensors;
        QCOMPARE(sensors.size(), 2);
        for (int index = 0; index < 2; ++index) {
            // Ids start at 1 and follow on: the tile's sensor gets 1, the addSensor one gets 2.
            QCOMPARE(sensors.at(index).sensorId, index + 1);
            QCOMPARE(sensors.at(index).sensorType, sensorType);
            // A new sensor of every listed type starts with the same settings text,
            // {"channel_count":5}, whatever its type.
            QCOMPARE(sensors.at(index).sensorSettingsAsJsonstr, QStringLiteral("{\"channel_count\":5}"));
            // The general settings of a new sensor are left unset, so its JSON holds null for
            // sleep_mode_enabled, not false.
            QVERIFY(sensors.at(index).toJson()["sleep_mode_enabled"].is_null());
        }
        // row(1) is the second sensor. Its step cells show its number, 2, and then the same
        // catalogue name the tile had.
        auto *line = m_fixture->row(1);
        QVERIFY(line);
        QCOMPARE(labelTexts(*line, "stepCell"), QStringList({ QStringLiteral("Sensor - 2"), name }));
    }

    // The ids a new physical and a new virtual sensor of a document get: each within its own range,
    // never one that a virtual sensor or a channel still refers to.
    void newSensorIds_data()
    {
        QTest::addColumn<QList<int>>("sensorIds");
        QTest::addColumn<QList<int>>("virtualSensorIds");
        // The physical sensor every virtual sensor reads.
        QTest::addColumn<int>("parentId");
        QTest::addColumn<QList<int>>("channelSources");
        QTest::addColumn<int>("nextPhysical");
        QTest::addColumn<int>("nextVirtual");

        const QList<int> none;
        // With nothing in the document, physical ids start at 1 and virtual ids at 1001.
        QTest::newRow("empty document") << none << none << 1 << none << 1 << 1001;
        // Each next id is one above the highest in its own range (7 gives 8, 1003 gives 1004),
        // even where lower ids are free.
        QTest::newRow("gaps are not filled") << QList { 1, 2, 7 } << QList { 1001, 1003 } << 1 << none << 8 << 1004;
        QTest::newRow("beside a virtual sensor") << QList { 1 } << QList { 1001 } << 1 << none << 2 << 1002;
        // A virtual id below 1001 is continued as it is (5 gives 6), while the physical id still
        // goes past 7 to 8.
        QTest::newRow("a virtual id read from a logger") << QList { 1, 2, 3, 4, 5, 6, 7 } << QList { 5 } << 1 << none
                                                         << 8 << 6;
        // Channel source 3 belongs to no sensor any more, yet it still lifts the next physical id
        // to 4.
        QTest::newRow("a channel of a removed sensor") << QList { 1, 2 } << none << 1 << QList { 3 } << 4 << 1001;
        // Channel source 1002 lifts the next virtual id to 1003. Source 1 changes nothing, because
        // sensor 1 already exists.
        QTest::newRow("a channel of a removed virtual sensor")
            << QList { 1 } << QList { 1001 } << 1 << QList { 1, 1002 } << 2 << 1003;
        // Without any virtual sensor left, channel source 1001 still moves the next virtual id on
        // to 1002.
        QTest::newRow("a channel of the only virtual sensor, removed")
            << QList { 1 } << none << 1 << QList { 1001 } << 2 << 1002;
        // The virtual sensor's parent 4 is not in the document, yet it lifts the next physical id
        // to 5.
        QTest::newRow("the parent of a virtual sensor, removed")
            << QList { 1, 2 } << QList { 1001 } << 4 << QList { 1001 } << 5 << 1002;
        // A source of -1 counts for neither range, so the results are the same as for a document
        // without channels.
        QTest::newRow("channels without a source") << QList { 1 } << none << 1 << QList { -1 } << 2 << 1001;
    }

    void newSensorIds()
    {
        QFETCH(QList<int>, sensorIds);
        QFETCH(QList<int>, virtualSensorIds);
        QFETCH(int, parentId);
        QFETCH(QList<int>, channelSources);
        QFETCH(int, nextPhysical);
        QFETCH(int, nextVirtual);
        // The detail is built directly, without the holder or the screen, because both functions
        // are static and take only the detail.
        DeviceSetupDetail detail;
        for (const int id : sensorIds) {
            detail.sensors.append(makeSensor(id, 6));
        }
        for (const int id : virtualSensorIds) {
            detail.virtualSensors.append(makeVirtualSensor(id, 1, parentId));
        }
        for (const int source : channelSources) {
            DeviceChannel channel;
            channel.sensorId = source;
            detail.channels.append(channel);
        }
        QCOMPARE(Step2_ChooseConnectedSensors::nextSensorId(detail), nextPhysical);
        QCOMPARE(SensorIds::nextVirtualSensorId(detail), nextVirtual);
    }

    void removalInCreateMode()
    {
        // An earlier edit left a snapshot behind; in create mode it is not consulted.
        DeviceSetupDetail edited;
        edited.sensors = { makeSensor(3, 6) };
        holder().setDetailAsEditMode(edited);
        holder().setDetailAsCreateMode();
        // The create-mode sensor list reuses id 3, which also appears in the old edit snapshot.
        holder().setSensors({ makeSensor(3, 6), makeSensor(4, 4) });
        QVERIFY(openStep());

        // Row 0 is sensor 3. Its delete control asks for confirmation first, and the question
        // names the sensor by its id.
        AppFixture::click(m_fixture->row(0), QStringLiteral("deleteSensorButton"));
        QCOMPARE(app().dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupTitle")),
            QStringLiteral("To be removed!"));
        QCOMPARE(app().dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Sensor-3 are you sure you want to delete the sensor"));
        // Cancelling leaves both sensors in place.
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("cancelButton"));
        QCOMPARE(holder().setupDetail().sensors.size(), 2);

        AppFixture::click(m_fixture->row(0), QStringLiteral("deleteSensorButton"));
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        QCOMPARE(holder().setupDetail().sensors.size(), 1);
        // Confirming removes row 0, so sensor 4 becomes the first and only sensor.
        QCOMPARE(holder().setupDetail().sensors.first().sensorId, 4);
    }

    void removalInEditMode()
    {
        DeviceSetupDetail edited;
        edited.setup.setupId = QStringLiteral("setup-1");
        edited.sensors = { makeSensor(1, 6) };
        // The edit snapshot holds only sensor 1. Sensor 2 exists only in the current list, so it
        // counts as added during this edit.
        holder().setDetailAsEditMode(edited);
        holder().setSensors({ makeSensor(1, 6), makeSensor(2, 4) });
        QVERIFY(openStep());

        // The logger's own sensor: a grey icon that only warns.
        AppFixture::click(m_fixture->row(0), QStringLiteral("deleteSensorButton"));
        QCOMPARE(
            app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupTitle")), QStringLiteral("Warning"));
        QCOMPARE(app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Pre-attached sensors cannot be removed.\nThis requires a new installation."));
        // Dismissing the warning removes nothing.
        app().pressDialogButton(QStringLiteral("infoPopup"), QStringLiteral("understandButton"));
        QCOMPARE(holder().setupDetail().sensors.size(), 2);

        // A sensor added during this edit can go.
        AppFixture::click(m_fixture->row(1), QStringLiteral("deleteSensorButton"));
        // Confirming the question removes sensor 2, the one added during the edit.
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        QCOMPARE(holder().setupDetail().sensors.size(), 1);
    }

    void tableLayoutByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        // The rows place the switch to the wide layout above 500; 576 is the narrowest width
        // tested that is still wide.
        QTest::newRow("600 wide") << 600 << true;
        QTest::newRow("576 wide") << 576 << true;
        QTest::newRow("500 wide") << 500 << false;
    }

    void tableLayoutByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        holder().setSensors({ makeSensor(1, 6) });
        // The window is resized before the step opens, so the table is first laid out at the width
        // under test.
        app().navigator()->window()->resize(width, 800);
        QVERIFY(openStep());
        // CHECKED_FOUND ends the row if table() returns null, so sensors can be used without a
        // null check.
        KorvalisResposiveTable *sensors = CHECKED_FOUND(table());
        QCOMPARE(sensors->isWideLayout(), wide);
        if (!wide) {
            // The card's header strip holds the delete control; there is no "Operation" line.
            auto *header = CHECKED_CHILD(sensors, QWidget, "tableCardHeader_0");
            QCOMPARE(labelText(*header, "sensorCardTitle"), QStringLiteral("Sensor - 1"));
            QVERIFY(header->findChild<QWidget *>(QStringLiteral("deleteSensorButton")));
        }
    }

    void expandedContentByType_data()
    {
        QTest::addColumn<int>("sensorType");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("hasApply");
        QTest::newRow("random data") << 1 << QStringLiteral("noSensorSettings") << false;
        // Type 42 is not in the catalogue and falls back to the same "no settings" view as random
        // data.
        QTest::newRow("not in the catalogue") << 42 << QStringLiteral("noSensorSettings") << false;
        QTest::newRow("pelkan-2") << 2 << QStringLiteral("pelkan2") << false;
        QTest::newRow("pelkan-3") << 3 << QStringLiteral("pelkan3") << false;
        QTest::newRow("analog") << 6 << QStringLiteral("analog420mASensor") << true;
    }

    void expandedContentByType()
    {
        QFETCH(int, sensorType);
        QFETCH(QString, shown);
        QFETCH(bool, hasApply);
        holder().setSensors({ makeSensor(1, sensorType) });
        QVERIFY(openStep());
        m_fixture->openRow(0);
        KorvalisResposiveTable *sensors = CHECKED_FOUND(table());
        // The result is not used. CHECKED_CHILD is there only to end the row if the expected
        // widget for this type is missing.
        CHECKED_CHILD(sensors, QWidget, shown);
        // The common frame appears only for types that have a settings view, and only the analog
        // form adds an Apply button.
        QCOMPARE(bool(sensors->findChild<CommonSensorSettings *>()), shown != QStringLiteral("noSensorSettings"));
        QCOMPARE(bool(sensors->findChild<QWidget *>(QStringLiteral("applyButton"))), hasApply);
        if (shown == QStringLiteral("noSensorSettings")) {
            QCOMPARE(labelText(*sensors, "noSensorSettings"), QStringLiteral("No Sensor Setting Avaible"));
        }
    }

    void frameOfAFreshSensor()
    {
        // The sensor id is 3, which the frame's title repeats.
        holder().setSensors({ makeSensor(3, 6) });
        QVERIFY(openStep());
        CommonSensorSettings *frame = CHECKED_FOUND(m_fixture->openRow(0));
        QCOMPARE(labelText(*frame, "generalSettingsTitle"), QStringLiteral("SENSOR - 3 GENERAL SENSOR SETTINGS"));
        // These are the defaults shown for a sensor whose general settings were never set.
        QCOMPARE(CHECKED_CHILD(frame, ChoiceDropdown, "sleepModeDropdown")->currentText(), QStringLiteral("Passive"));
        QCOMPARE(
            CHECKED_CHILD(frame, ChoiceDropdown, "powerOutputDropdown")->currentText(), QStringLiteral("Output - 1"));
        QCOMPARE(CHECKED_CHILD(frame, NumberField, "sleepDurationField")->text(), QStringLiteral("0"));
        QCOMPARE(CHECKED_CHILD(frame, NumberField, "initDurationField")->text(), QStringLiteral("0"));

        // An input is chosen and both values are typed in, so that Apply goes through.
        chooseValue(control<ChoiceDropdown>(frame, "analogInputDropdown"), 0);
        typeInto(control<NumberField>(frame, "value4mAField"), QStringLiteral("0"));
        typeInto(control<NumberField>(frame, "value20mAField"), QStringLiteral("10"));
        // The spy is attached just before Apply, so Apply alone must send exactly one changed
        // signal.
        QSignalSpy changes(&holder(), &DeviceSetupNotifier::changed);
        AppFixture::click(frame, QStringLiteral("applyButton"));
        QCOMPARE(changes.size(), 1);
        const DeviceSensor applied = holder().setupDetail().sensors.first();
        // The shown defaults are written as values, not left null: Passive becomes false, Output -
        // 1 becomes 0, and both durations become 0.
        QVERIFY(applied.sleepModeEnabled == std::optional(false));
        QVERIFY(applied.digitalOutputIndex == std::optional(0));
        QVERIFY(applied.sleepModeDurationSec == std::optional(0));
        QVERIFY(applied.initDurationSec == std::optional(0));
        // Values typed as whole numbers, 0 and 10, are written as reals, 0.0 and 10.0.
        QCOMPARE(applied.sensorSettingsAsJsonstr,
            QStringLiteral("{\"analog_input_channel_index\":0,\"value_of_4_mah\":0.0,\"value_of_20_mah\":10.0}"));
        // Applying closed the row, and every other row.
        QVERIFY(!CHECKED_FOUND(table())->findChild<CommonSensorSettings *>());
    }

    void frameWritesWhatItShows()
    {
        DeviceSensor stored = makeSensor(
            1, 6, QStringLiteral("{\"analog_input_channel_index\":1,\"value_of_4_mah\":4.0,\"value_of_20_mah\":20}"));
        stored.sleepModeEnabled = true;
        // The logger has no output 7. The checks below show that it is displayed as Output - 1 and
        // written back as 0.
        stored.digitalOutputIndex = 7;
        stored.sleepModeDurationSec = 123456;
        stored.initDurationSec = 30;
        holder().setSensors({ stored });
        QVERIFY(openStep());
        CommonSensorSettings *frame = CHECKED_FOUND(m_fixture->openRow(0));
        QCOMPARE(CHECKED_CHILD(frame, ChoiceDropdown, "sleepModeDropdown")->currentText(), QStringLiteral("Active"));
        // An output the logger does not have shows as the first and is written as 0.
        QCOMPARE(
            CHECKED_CHILD(frame, ChoiceDropdown, "powerOutputDropdown")->currentText(), QStringLiteral("Output - 1"));
        // A stored value beyond what can be typed is shown and, untouched, written as it is.
        QCOMPARE(CHECKED_CHILD(frame, NumberField, "sleepDurationField")->text(), QStringLiteral("123456"));
        // A stored number shows in its own form: a real with its fraction, an integer without.
        QCOMPARE(CHECKED_CHILD(frame, NumberField, "value4mAField")->text(), QStringLiteral("4.0"));
        // The integer 20 is shown without a fraction, but on Apply it is written as 20.0, like the
        // typed values.
        QCOMPARE(CHECKED_CHILD(frame, NumberField, "value20mAField")->text(), QStringLiteral("20"));
        AppFixture::click(frame, QStringLiteral("applyButton"));
        const DeviceSensor applied = holder().setupDetail().sensors.first();
        QVERIFY(applied.sleepModeEnabled == std::optional(true));
        QVERIFY(applied.digitalOutputIndex == std::optional(0));
        QVERIFY(applied.sleepModeDurationSec == std::optional(123456));
        QVERIFY(applied.initDurationSec == std::optional(30));
        // Apply rewrites every stored value from what the frame shows. The input index 1 stays 1,
        // and 20 comes back as a real.
        QCOMPARE(applied.sensorSettingsAsJsonstr,
            QStringLiteral("{\"analog_input_channel_index\":1,\"value_of_4_mah\":4.0,\"value_of_20_mah\":20.0}"));
    }

    void durationFields_data()
    {
        QTest::addColumn<QString>("fieldName");
        // stored seeds sleepModeDurationSec before the step opens (empty leaves it unset). typed
        // is entered next. whileTyping is checked before the field is left, afterLeaving after it,
        // and written is what Apply stores.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("whileTyping");
        QTest::addColumn<QString>("afterLeaving");
        QTest::addColumn<int>("written");
        QTest::newRow("leading zeros go") << "sleepDurationField"
                                          << ""
                                          << "00500"
                                          << "500"
                                          << "500" << 500;
        QTest::newRow("letters are dropped") << "initDurationField"
                                             << ""
                                             << "1a2"
                                             << "12"
                                             << "12" << 12;
        QTest::newRow("a sixth digit is not taken") << "initDurationField"
                                                    << ""
                                                    << "123456"
                                                    << "12345"
                                                    << "12345" << 12345;
        // A stored 123456 is shown whole until the field is left, then it becomes 99999 and is
        // written so. In frameWritesWhatItShows the field is never left, so the value is kept as
        // it is.
        QTest::newRow("stored above the limit, left") << "sleepDurationField"
                                                      << "123456"
                                                      << ""
                                                      << "123456"
                                                      << "99999" << 99999;
        // An empty sleep field becomes 0 when left. An empty start-up field stays empty, but both
        // write 0.
        QTest::newRow("sleep left empty") << "sleepDurationField"
                                          << ""
                                          << ""
                                          << ""
                                          << "0" << 0;
        QTest::newRow("start-up left empty") << "initDurationField"
                                             << ""
                                             << ""
                                             << ""
                                             << "" << 0;
    }

    void durationFields()
    {
        QFETCH(QString, fieldName);
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, whileTyping);
        QFETCH(QString, afterLeaving);
        QFETCH(int, written);
        DeviceSensor held = makeSensor(1, 6);
        if (!stored.isEmpty()) {
            // Only the sleep duration is seeded, so start-up rows always begin from a fresh
            // sensor.
            held.sleepModeDurationSec = stored.toInt();
        }
        holder().setSensors({ held });
        QVERIFY(openStep());
        CommonSensorSettings *frame = CHECKED_FOUND(m_fixture->openRow(0));
        auto *duration = CHECKED_CHILD(frame, NumberField, fieldName);
        if (stored.isEmpty()) {
            // Clearing removes the 0 that a fresh sensor shows, so the field holds only the typed
            // text.
            duration->clear();
        }
        typeInto(duration, typed);
        QCOMPARE(duration->text(), whileTyping);
        leaveField(duration);
        QCOMPARE(duration->text(), afterLeaving);

        // The analog fields are filled so that Apply goes through and the duration is actually
        // written.
        chooseValue(control<ChoiceDropdown>(frame, "analogInputDropdown"), 2);
        typeInto(control<NumberField>(frame, "value4mAField"), QStringLiteral("1"));
        typeInto(control<NumberField>(frame, "value20mAField"), QStringLiteral("2"));
        AppFixture::click(frame, QStringLiteral("applyButton"));
        const DeviceSensor applied = holder().setupDetail().sensors.first();
        const std::optional<int> writtenDuration = fieldName == QStringLiteral("sleepDurationField")
            ? applied.sleepModeDurationSec
            : applied.initDurationSec;
        // A duration left null would read as -1 and fail against every row, since every expected
        // written value is 0 or more.
        QCOMPARE(writtenDuration.value_or(-1), written);
    }

    void cancelWritesNothingAndClosesTheRow()
    {
        holder().setSensors({ makeSensor(1, 6) });
        // This copy of the detail is compared after Cancel, to prove that the chosen sleep mode
        // was not written.
        const DeviceSetupDetail before = holder().setupDetail();
        QVERIFY(openStep());
        CommonSensorSettings *frame = CHECKED_FOUND(m_fixture->openRow(0));
        chooseValue(control<ChoiceDropdown>(frame, "sleepModeDropdown"), 1);
        QSignalSpy changes(&holder(), &DeviceSetupNotifier::changed);
        AppFixture::click(frame, QStringLiteral("cancelButton"));
        // Cancel still sends one changed signal, even though the detail stays equal to the copy.
        QCOMPARE(changes.size(), 1);
        QVERIFY(holder().setupDetail() == before);
        QVERIFY(!CHECKED_FOUND(table())->findChild<CommonSensorSettings *>());
    }

    void analogFormChecks_data()
    {
        QTest::addColumn<int>("input");
        QTest::addColumn<QString>("value4mA");
        QTest::addColumn<QString>("value20mA");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("settings");
        // Only the row without an input expects a message. The empty-field and lone-minus rows
        // expect neither a message nor any settings text.
        const QString inputMessage = QStringLiteral("Please select the analog input to which the sensor is connected");
        QTest::newRow("no input") << -1 << "1"
                                  << "2" << inputMessage << QString();
        QTest::newRow("an empty field") << 3 << "1"
                                        << "" << QString() << QString();
        QTest::newRow("a lone minus") << 3 << "-"
                                      << "2" << QString() << QString();
        QTest::newRow("negative and fraction")
            << 5 << "-5"
            << "5.5" << QString()
            << QStringLiteral("{\"analog_input_channel_index\":5,\"value_of_4_mah\":-5.0,\"value_of_20_mah\":5.5}");
        // A 20 mA value below the 4 mA value is accepted and written unchanged; the form does not
        // require them in order.
        QTest::newRow("20 mA below 4 mA")
            << 0 << "10"
            << "2" << QString()
            << QStringLiteral("{\"analog_input_channel_index\":0,\"value_of_4_mah\":10.0,\"value_of_20_mah\":2.0}");
    }

    void analogFormChecks()
    {
        QFETCH(int, input);
        QFETCH(QString, value4mA);
        QFETCH(QString, value20mA);
        QFETCH(QString, message);
        QFETCH(QString, settings);
        // An input already chosen, then "Please Make a Choice!" chosen again, counts as none.
        holder().setSensors({ makeSensor(1, 6, QStringLiteral("{\"analog_input_channel_index\":1}")) });
        QVERIFY(openStep());
        CommonSensorSettings *frame = CHECKED_FOUND(m_fixture->openRow(0));
        auto *inputs = CHECKED_CHILD(frame, ChoiceDropdown, "analogInputDropdown");
        // The stored input index 1 is shown as "Analog Input 2".
        QCOMPARE(inputs->currentText(), QStringLiteral("Analog Input 2"));
        chooseValue(inputs, input);
        typeInto(control<NumberField>(frame, "value4mAField"), value4mA);
        typeInto(control<NumberField>(frame, "value20mAField"), value20mA);
        m_fixture->applyAndExpect(frame, message, settings);
    }

    void analogValueFieldsFilterTyping_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Typing is limited to ten integer digits, six decimals and one point, with a minus only
        // as the first character; anything else is dropped as it is typed.
        QTest::newRow("an eleventh digit") << "12345678901"
                                           << "1234567890";
        QTest::newRow("a seventh decimal") << "1.1234567"
                                           << "1.123456";
        QTest::newRow("a second point") << "1.2.3"
                                        << "1.23";
        QTest::newRow("a minus after the first character") << "1-2"
                                                           << "12";
        QTest::newRow("letters") << "-4x5"
                                 << "-45";
    }

    void analogValueFieldsFilterTyping()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        holder().setSensors({ makeSensor(1, 6) });
        QVERIFY(openStep());
        auto *value = CHECKED_CHILD(CHECKED_FOUND(m_fixture->openRow(0)), NumberField, "value4mAField");
        // A fresh analog sensor's value field starts empty, whereas a fresh sensor's duration
        // fields show 0.
        QCOMPARE(value->text(), QString());
        typeInto(value, typed);
        QCOMPARE(value->text(), shown);
    }

    void applyFindsItsSensorAgain()
    {
        holder().setSensors({ makeSensor(1, 6), makeSensor(2, 6) });
        // A frame that still believes its sensor is the first one, while it is now the second.
        CommonSensorSettings frame(0, makeSensor(2, 6), {});
        // Sensor 2 now sits at index 1, and index 0 holds sensor 5.
        holder().setSensors({ makeSensor(5, 6), makeSensor(2, 6) });
        frame.applySettings(QStringLiteral("{\"analog_input_channel_index\":4}"));
        // The settings land on sensor 2 at index 1, not at the frame's index 0, so sensor 5 keeps
        // its initial text.
        QCOMPARE(holder().setupDetail().sensors.at(0).sensorSettingsAsJsonstr, QStringLiteral("{\"channel_count\":5}"));
        QCOMPARE(holder().setupDetail().sensors.at(1).sensorSettingsAsJsonstr,
            QStringLiteral("{\"analog_input_channel_index\":4}"));
        // Its sensor gone, Apply writes nothing.
        holder().setSensors({ makeSensor(5, 6) });
        // With no sensor 2 left, Apply changes nothing, and sensor 5, now at index 0, keeps its
        // text.
        frame.applySettings(QStringLiteral("{}"));
        QCOMPARE(holder().setupDetail().sensors.at(0).sensorSettingsAsJsonstr, QStringLiteral("{\"channel_count\":5}"));
    }

    void createdSetupCarriesTheSensors()
    {
        QVERIFY(openStep());
        // The analog sensor gets id 1 and the second sensor, of type 2, gets id 2. Only row 0, the
        // analog sensor, has its frame applied.
        m_fixture->addSensor(6);
        m_fixture->addSensor(2);
        CommonSensorSettings *frame = CHECKED_FOUND(m_fixture->openRow(0));
        chooseValue(control<ChoiceDropdown>(frame, "sleepModeDropdown"), 1);
        // Choice 2 of the output dropdown is written below as digital_output_index 2.
        chooseValue(control<ChoiceDropdown>(frame, "powerOutputDropdown"), 2);
        // The field is cleared first, because a fresh sensor's field holds 0.
        CHECKED_CHILD(frame, NumberField, "sleepDurationField")->clear();
        typeInto(control<NumberField>(frame, "sleepDurationField"), QStringLiteral("60"));
        chooseValue(control<ChoiceDropdown>(frame, "analogInputDropdown"), 3);
        typeInto(control<NumberField>(frame, "value4mAField"), QStringLiteral("0"));
        typeInto(control<NumberField>(frame, "value20mAField"), QStringLiteral("12.5"));
        AppFixture::click(frame, QStringLiteral("applyButton"));

        // The setups are counted before saving, so exactly one new setup must appear and it is the
        // last one.
        const int before = int(logger().state().area<FakeSetupState>().setups.size());
        QVERIFY(m_fixture->save());

        const QList<Json> &setups = logger().state().area<FakeSetupState>().setups;
        QCOMPARE(int(setups.size()), before + 1);
        // ordered_json keeps keys in the order they are inserted, and the two dumps are compared
        // as text, so the order of keys here must match the order the save writes.
        Json analog = Json::object();
        analog["sensor_id"] = 1;
        analog["sensor_settings_as_jsonstr"]
            = "{\"analog_input_channel_index\":3,\"value_of_4_mah\":0.0,\"value_of_20_mah\":12.5}";
        analog["sensor_type"] = 6;
        analog["sleep_mode_enabled"] = true;
        analog["digital_output_index"] = 2;
        analog["sleep_mode_duration_sec"] = 60;
        // The start-up duration was never touched, and Apply wrote it as 0, not null.
        analog["init_duration_sec"] = 0;
        Json probe = Json::object();
        probe["sensor_id"] = 2;
        probe["sensor_settings_as_jsonstr"] = "{\"channel_count\":5}";
        probe["sensor_type"] = 2;
        // The second sensor's frame was never applied, so its four general fields are saved as
        // null.
        for (const char *key :
            { "sleep_mode_enabled", "digital_output_index", "sleep_mode_duration_sec", "init_duration_sec" }) {
            probe[key] = nullptr;
        }
        const Json expected = Json::array({ analog, probe });
        QCOMPARE(QString::fromStdString(setups.last()["sensors"].dump()), QString::fromStdString(expected.dump()));
    }
};

QTEST_MAIN(TestConnectedSensors)
#include "tst_connected_sensors.moc"
