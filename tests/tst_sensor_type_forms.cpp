// The settings forms of the pulse reader, the analog radar and the RS485 flowmeter, and the probe
// placeholders, in their sensor rows of the setup wizard against the fake logger: what each form shows
// of a stored settings text, its checks and messages in order, its settings text byte for byte, and
// every form's settings as the logger receives them in a created setup.

#include "support/checked_child.h"
#include "support/label_lookup.h"
#include "support/setup_wizard_fixture.h"

#include "components/choice_dropdown.h"
#include "components/number_field.h"
#include "components/sensor_settings/common_sensor_settings.h"
#include "components/sensor_settings/vega_analog_radar_sensor.h"

#include <QTest>

namespace {

// The stored text of a freshly added sensor. It holds none of the keys the forms below read, so
// each form opens on its defaults: placeholder choices, empty fields, and the radar's 8.0 metre
// preset.
const QString fresh = QStringLiteral("{\"channel_count\":5}");
// The text a dropdown shows while nothing is chosen. In the unit list this is entry 0, ahead of
// unit 0 at entry 1.
const QString placeholder = QStringLiteral("Please Make a Choice!");
// The messages that follow are what applyAndExpect compares against. Each apply row expects at
// most one message, namely the first check that fails in the form's order.
const QString pulseInputMessage = QStringLiteral("Please Select Digital Input");
const QString pulseUnitMessage = QStringLiteral("Please Select Unit");
const QString analogInputMessage = QStringLiteral("Please select the analog input to which the sensor is connected");
const QString portMessage = QStringLiteral("Please select the RS485 input to which the sensor is connected");
const QString slaveAddressMessage = QStringLiteral("Please enter the slave address value between 0 and 255");
const QString timeoutMessage = QStringLiteral("Please enter the timeout value between 50 and 5000");

// The sensor-type numbers that makeSensor takes. settingsReachTheLogger checks that the same
// number comes back as sensor_type in the request body. Types 2 and 3 are passed as plain ints by
// probePlaceholders.
enum SensorType { Radar = 4, Flowmeter = 5, Analog = 6, ModbusRtu = 7, Pulse = 8, ModbusTcp = 9 };

} // namespace

// Each test opens one sensor row of the setup wizard through the fixture, acts on the form's named
// child controls, and checks what the form shows or what Apply produces. Data-driven tests pair a
// _data slot that lists the rows with a slot of the same name that runs one row.
class TestSensorTypeForms : public QObject
{
    Q_OBJECT

    std::unique_ptr<SetupWizardFixture> m_fixture;

    AppFixture &app() { return m_fixture->app(); }

    // Every test uses sensor number 1, which is why the placeholder title reads "SENSOR - 1". The
    // frame that comes back is wrapped in CHECKED_FOUND by each caller before any child is looked
    // up.
    CommonSensorSettings *open(int type, const QString &settings)
    {
        return m_fixture->openSensor(makeSensor(1, type, settings));
    }

private Q_SLOTS:
    // A new fixture is made before each test function, and before each data row, and it is dropped
    // after. This keeps a choice or a typed value from one row out of the next.
    void init() { m_fixture = std::make_unique<SetupWizardFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void pulseReaderOpens_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("factor");
        QTest::addColumn<QString>("unit");
        // With no keys stored, both dropdowns show the placeholder and the factor field stays
        // empty.
        QTest::newRow("freshly added") << fresh << placeholder << QString() << placeholder;
        // Input entries are labelled one above their stored index, so channel index 2 shows as
        // "Digital Input 3". Unit 17 is looked up in the unit list by its number.
        QTest::newRow("stored settings") << QStringLiteral(
            R"({"digital_input_channel_index":2,"factor_per_pulse":0.25,"unit_id":17})")
                                         << QStringLiteral("Digital Input 3") << QStringLiteral("0.25")
                                         << QStringLiteral("l");
        // The factor keeps the form it had in the stored text, so 5 shows as "5". Unit 0 is a real
        // choice that shows "N/A", not the placeholder.
        QTest::newRow("an integer factor")
            << QStringLiteral(R"({"digital_input_channel_index":0,"factor_per_pulse":5,"unit_id":0})")
            << QStringLiteral("Digital Input 1") << QStringLiteral("5") << QStringLiteral("N/A");
        // unit_id is a string here, so the unit dropdown stays on the placeholder. The input and
        // factor read before it are still shown.
        QTest::newRow("a unit of the wrong type keeps what came before")
            << QStringLiteral(R"({"digital_input_channel_index":5,"factor_per_pulse":1.5,"unit_id":"17"})")
            << QStringLiteral("Digital Input 6") << QStringLiteral("1.5") << placeholder;
        // Index 6 and unit 53 lie outside the lists: inputs go 0–5 and units 0–52. Both dropdowns
        // therefore show an empty text rather than the placeholder, while the factor "1.0" is
        // still shown as stored.
        QTest::newRow("numbers without a choice")
            << QStringLiteral(R"({"digital_input_channel_index":6,"factor_per_pulse":1.0,"unit_id":53})") << QString()
            << QStringLiteral("1.0") << QString();
    }

    void pulseReaderOpens()
    {
        QFETCH(QString, stored);
        QFETCH(QString, input);
        QFETCH(QString, factor);
        QFETCH(QString, unit);
        CommonSensorSettings *frame = CHECKED_FOUND(open(Pulse, stored));
        // Looked up only to prove that the pulse form, and not another type's form, was built in
        // the row.
        QVERIFY(control<QWidget>(frame, "pulseReaderSensor"));
        QCOMPARE(CHECKED_CHILD(frame, ChoiceDropdown, "digitalInputDropdown")->currentText(), input);
        QCOMPARE(CHECKED_CHILD(frame, NumberField, "factorPerPulseField")->text(), factor);
        QCOMPARE(CHECKED_CHILD(frame, ChoiceDropdown, "unitDropdown")->currentText(), unit);
    }

    void pulseReaderChoices()
    {
        CommonSensorSettings *frame = CHECKED_FOUND(open(Pulse, fresh));
        auto *units = CHECKED_CHILD(frame, ChoiceDropdown, "unitDropdown");
        // The red entry, then all 53 units by their number.
        QCOMPARE(units->count(), 54);
        // The unit list holds 54 entries: the placeholder, then units 0–52 in order, so a unit's
        // entry index is its number plus one. For example, entry 1 holds unit 0 ("N/A") and entry
        // 53 holds unit 52 ("RFU").
        QCOMPARE(units->itemData(1).toInt(), 0);
        QCOMPARE(units->itemText(1), QStringLiteral("N/A"));
        QCOMPARE(units->itemText(53), QStringLiteral("RFU"));
        auto *inputs = CHECKED_CHILD(frame, ChoiceDropdown, "digitalInputDropdown");
        // Seven input entries: the placeholder and six inputs. Each entry's data is its label
        // number minus one, so entry 6 shows "Digital Input 6" and carries 5.
        QCOMPARE(inputs->count(), 7);
        QCOMPARE(inputs->itemText(6), QStringLiteral("Digital Input 6"));
        QCOMPARE(inputs->itemData(6).toInt(), 5);
    }

    void pulseReaderApply_data()
    {
        // input and unit are the values handed to chooseValue; -1 rows are the ones named "nothing
        // chosen". message and settings are what Apply is expected to show and write, and an empty
        // string means none.
        QTest::addColumn<int>("input");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("factor");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("settings");
        // The input is checked before the unit. With neither chosen, only the input message
        // appears; once the input is chosen, the unit message comes next.
        QTest::newRow("nothing chosen: the input first") << -1 << -1 << "1" << pulseInputMessage << QString();
        QTest::newRow("the input chosen: the unit") << 2 << -1 << "1" << pulseUnitMessage << QString();
        // An empty factor, a lone minus and a lone point are not numbers. These rows expect
        // neither a message nor a settings text, so the factor has no message of its own.
        QTest::newRow("an empty factor") << 3 << 17 << "" << QString() << QString();
        QTest::newRow("a lone minus") << 3 << 17 << "-" << QString() << QString();
        QTest::newRow("a lone point") << 3 << 17 << "." << QString() << QString();
        // The written text orders its keys as input index, factor, unit, and carries the chosen
        // item data, not the entry labels.
        QTest::newRow("half a litre a pulse")
            << 3 << 17 << "0.5" << QString()
            << QStringLiteral(R"({"digital_input_channel_index":3,"factor_per_pulse":0.5,"unit_id":17})");
        // A typed "2" is written as 2.0, so Apply always writes the factor as a real. Opening, by
        // contrast, showed a stored 5 as "5". Unit 0 is accepted as a choice.
        QTest::newRow("the unit N/A, a whole factor")
            << 0 << 0 << "2" << QString()
            << QStringLiteral(R"({"digital_input_channel_index":0,"factor_per_pulse":2.0,"unit_id":0})");
        // Negative and zero factors are written as they are, so the factor has no range check.
        // Unit 52 is the last in the list.
        QTest::newRow("a negative factor")
            << 5 << 52 << "-0.125" << QString()
            << QStringLiteral(R"({"digital_input_channel_index":5,"factor_per_pulse":-0.125,"unit_id":52})");
        QTest::newRow("a zero factor")
            << 1 << 19 << "0" << QString()
            << QStringLiteral(R"({"digital_input_channel_index":1,"factor_per_pulse":0.0,"unit_id":19})");
    }

    void pulseReaderApply()
    {
        QFETCH(int, input);
        QFETCH(int, unit);
        QFETCH(QString, factor);
        QFETCH(QString, message);
        QFETCH(QString, settings);
        CommonSensorSettings *frame = CHECKED_FOUND(open(Pulse, fresh));
        // Each row starts from the fresh form, so the order of choosing here does not affect which
        // message comes first; only the form's check order does.
        chooseValue(control<ChoiceDropdown>(frame, "digitalInputDropdown"), input);
        chooseValue(control<ChoiceDropdown>(frame, "unitDropdown"), unit);
        typeInto(control<NumberField>(frame, "factorPerPulseField"), factor);
        m_fixture->applyAndExpect(frame, message, settings);
    }

    void radarOpens_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("input");
        // freeEntry tells whether the typed level field is in use instead of the preset list.
        // Exactly one of the two is visible at a time.
        QTest::addColumn<bool>("freeEntry");
        QTest::addColumn<QString>("shown");
        // With no stored level, the form opens on the list at its first preset, 8.0 metre.
        QTest::newRow("freshly added") << fresh << placeholder << false << QStringLiteral("8.0 metre");
        // 15.0 equals a preset, so the list stays in use and shows the preset's label with its
        // unit.
        QTest::newRow("a preset") << QStringLiteral(
            R"({"analog_input_channel_index":1,"max_measuremenet_level_as_meter":15.0})")
                                  << QStringLiteral("Analog Input 2") << false << QStringLiteral("15.0 metre");
        // 12.5 matches no preset, so the form opens in free entry and the field shows the number
        // without a unit.
        QTest::newRow("a level between the presets")
            << QStringLiteral(R"({"analog_input_channel_index":1,"max_measuremenet_level_as_meter":12.5})")
            << QStringLiteral("Analog Input 2") << true << QStringLiteral("12.5");
        // A level stored as a JSON integer is read like a real.
        QTest::newRow("a whole-number level")
            << QStringLiteral(R"({"analog_input_channel_index":4,"max_measuremenet_level_as_meter":20})")
            << QStringLiteral("Analog Input 5") << true << QStringLiteral("20.0");
        // The integer 30 is compared as 30.0, matches the preset, and opens on the list.
        QTest::newRow("a whole-number preset")
            << QStringLiteral(R"({"analog_input_channel_index":4,"max_measuremenet_level_as_meter":30})")
            << QStringLiteral("Analog Input 5") << false << QStringLiteral("30.0 metre");
        // A string level is ignored: the input is still read and the list falls back to 8.0 metre.
        QTest::newRow("a level of the wrong type keeps the input")
            << QStringLiteral(R"({"analog_input_channel_index":3,"max_measuremenet_level_as_meter":"20"})")
            << QStringLiteral("Analog Input 4") << false << QStringLiteral("8.0 metre");
        // A negative level is not rejected on opening; as it matches no preset, it opens in free
        // entry.
        QTest::newRow("a negative level")
            << QStringLiteral(R"({"analog_input_channel_index":0,"max_measuremenet_level_as_meter":-2.5})")
            << QStringLiteral("Analog Input 1") << true << QStringLiteral("-2.5");
    }

    void radarOpens()
    {
        QFETCH(QString, stored);
        QFETCH(QString, input);
        QFETCH(bool, freeEntry);
        QFETCH(QString, shown);
        CommonSensorSettings *frame = CHECKED_FOUND(open(Radar, stored));
        auto *form = CHECKED_CHILD(frame, VegaAnalogRadarSensor, "vegaAnalogRadarSensor");
        QCOMPARE(CHECKED_CHILD(frame, ChoiceDropdown, "analogInputDropdown")->currentText(), input);
        QCOMPARE(form->isFreeEntry(), freeEntry);
        auto *presets = CHECKED_CHILD(frame, ChoiceDropdown, "meterPresetDropdown");
        auto *level = CHECKED_CHILD(frame, NumberField, "meterField");
        QCOMPARE(presets->isVisible(), !freeEntry);
        QCOMPARE(level->isVisible(), freeEntry);
        // The expected text is read from whichever control is visible: the field in free entry,
        // the list otherwise.
        QCOMPARE(freeEntry ? level->text() : presets->currentText(), shown);
    }

    // Typed levels through the pencil to the list and back.
    void radarTypedLevelToList_data()
    {
        // typed is put into the field of a form opened at 12.5 in free entry. listShown says
        // whether the pencil switched to the list. inList is the preset then shown, and typedAgain
        // is the field after switching back.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("listShown");
        QTest::addColumn<QString>("inList");
        QTest::addColumn<QString>("typedAgain");
        // "30" matches a preset, so the list shows it. Switching back then writes the preset's
        // value as "30.0", not the "30" that was typed.
        QTest::newRow("a preset") << "30" << true << QStringLiteral("30.0 metre") << QStringLiteral("30.0");
        // "31" matches no preset, so the list falls to its first preset. The typed value is lost
        // and comes back as "8.0".
        QTest::newRow("between presets: lost") << "31" << true << QStringLiteral("8.0 metre") << QStringLiteral("8.0");
        QTest::newRow("cleared") << "" << true << QStringLiteral("8.0 metre") << QStringLiteral("8.0");
        // A lone minus or point is not a number, so the pencil leaves free entry on and keeps the
        // text as typed.
        QTest::newRow("a lone minus: nothing changes") << "-" << false << QString() << QStringLiteral("-");
        QTest::newRow("a lone point: nothing changes") << "." << false << QString() << QStringLiteral(".");
    }

    void radarTypedLevelToList()
    {
        QFETCH(QString, typed);
        QFETCH(bool, listShown);
        QFETCH(QString, inList);
        QFETCH(QString, typedAgain);
        CommonSensorSettings *frame = CHECKED_FOUND(
            open(Radar, QStringLiteral(R"({"analog_input_channel_index":0,"max_measuremenet_level_as_meter":12.5})")));
        auto *form = CHECKED_CHILD(frame, VegaAnalogRadarSensor, "vegaAnalogRadarSensor");
        QVERIFY(form->isFreeEntry());
        retype(control<NumberField>(frame, "meterField"), typed);
        AppFixture::click(frame, QStringLiteral("meterEditButton"));
        // The pencil switches in place: the row stays open.
        QCOMPARE(CHECKED_FOUND(m_fixture->table())->findChild<VegaAnalogRadarSensor *>(), form);
        QCOMPARE(form->isFreeEntry(), !listShown);
        if (listShown) {
            QCOMPARE(CHECKED_CHILD(frame, ChoiceDropdown, "meterPresetDropdown")->currentText(), inList);
            // The second click returns to free entry. The field then carries the list's current
            // preset, which is what typedAgain compares.
            AppFixture::click(frame, QStringLiteral("meterEditButton"));
            QVERIFY(form->isFreeEntry());
        }
        QCOMPARE(CHECKED_CHILD(frame, NumberField, "meterField")->text(), typedAgain);
    }

    void radarListToTypedLevel_data()
    {
        QTest::addColumn<int>("preset");
        QTest::addColumn<bool>("freeEntry");
        QTest::addColumn<QString>("typed");
        // From the list, the pencil writes the chosen preset into the field with one decimal.
        // Preset 0 gives "8.0" and preset 1 gives "15.0".
        QTest::newRow("the first preset") << 0 << true << QStringLiteral("8.0");
        QTest::newRow("15 metres") << 1 << true << QStringLiteral("15.0");
        // With the preset choice cleared, the pencil does nothing: the list stays in use and the
        // field stays empty.
        QTest::newRow("no choice: nothing changes") << -1 << false << QString();
    }

    void radarListToTypedLevel()
    {
        QFETCH(int, preset);
        QFETCH(bool, freeEntry);
        QFETCH(QString, typed);
        CommonSensorSettings *frame = CHECKED_FOUND(open(Radar, fresh));
        chooseValue(control<ChoiceDropdown>(frame, "meterPresetDropdown"), preset);
        AppFixture::click(frame, QStringLiteral("meterEditButton"));
        QCOMPARE(CHECKED_CHILD(frame, VegaAnalogRadarSensor, "vegaAnalogRadarSensor")->isFreeEntry(), freeEntry);
        QCOMPARE(CHECKED_CHILD(frame, NumberField, "meterField")->text(), typed);
    }

    void radarApply_data()
    {
        // freeEntry chooses which stored text the row opens with, and so whether the typed field
        // or the list is used. Both open with input index 3 already chosen.
        QTest::addColumn<bool>("freeEntry");
        QTest::addColumn<int>("input");
        QTest::addColumn<int>("preset");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("settings");
        // Chosing -1 clears the stored input, and the input message then comes first, whether a
        // preset or a typed level is set.
        QTest::newRow("no input") << false << -1 << 2 << QString() << analogInputMessage << QString();
        QTest::newRow("no input, typed level") << true << -1 << 0 << "12.5" << analogInputMessage << QString();
        // In this table preset 2 is 30.0. The level is written as a real, after the input index.
        QTest::newRow("the preset 30")
            << false << 2 << 2 << QString() << QString()
            << QStringLiteral(R"({"analog_input_channel_index":2,"max_measuremenet_level_as_meter":30.0})");
        // An input with no preset chosen yields neither a message nor a settings text.
        QTest::newRow("no preset chosen") << false << 2 << -1 << QString() << QString() << QString();
        QTest::newRow("a typed level")
            << true << 5 << 0 << "12.5" << QString()
            << QStringLiteral(R"({"analog_input_channel_index":5,"max_measuremenet_level_as_meter":12.5})");
        // A typed whole number "40" is written as 40.0.
        QTest::newRow("a typed whole level")
            << true << 0 << 0 << "40" << QString()
            << QStringLiteral(R"({"analog_input_channel_index":0,"max_measuremenet_level_as_meter":40.0})");
        // A level below zero is written as it is, so Apply has no range check on the level either.
        QTest::newRow("a level below zero")
            << true << 0 << 0 << "-1.5" << QString()
            << QStringLiteral(R"({"analog_input_channel_index":0,"max_measuremenet_level_as_meter":-1.5})");
        // An empty field or a lone minus yields neither a message nor a settings text, as with the
        // pulse factor.
        QTest::newRow("an empty level") << true << 1 << 0 << "" << QString() << QString();
        QTest::newRow("a lone minus") << true << 1 << 0 << "-" << QString() << QString();
    }

    void radarApply()
    {
        QFETCH(bool, freeEntry);
        QFETCH(int, input);
        QFETCH(int, preset);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, settings);
        // A stored 1.5 matches no preset, so that text opens in free entry. The text without a
        // level opens on the list.
        CommonSensorSettings *frame = CHECKED_FOUND(open(Radar,
            freeEntry ? QStringLiteral(R"({"analog_input_channel_index":3,"max_measuremenet_level_as_meter":1.5})")
                      : QStringLiteral(R"({"analog_input_channel_index":3})")));
        chooseValue(control<ChoiceDropdown>(frame, "analogInputDropdown"), input);
        if (freeEntry) {
            retype(control<NumberField>(frame, "meterField"), typed);
        } else {
            chooseValue(control<ChoiceDropdown>(frame, "meterPresetDropdown"), preset);
        }
        m_fixture->applyAndExpect(frame, message, settings);
    }

    void flowmeterOpens_data()
    {
        QTest::addColumn<QString>("stored");
        // The port dropdown labels interface n as "RS485_n". Interfaces 1 and 2 are the ones these
        // rows show.
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("slaveAddress");
        QTest::addColumn<QString>("timeout");
        QTest::newRow("freshly added") << fresh << placeholder << QString() << QString();
        QTest::newRow("stored settings") << QStringLiteral(
            R"({"target_rs485_interface":2,"modbus_slave_address":17,"timeout_ms":1000})")
                                         << QStringLiteral("RS485_2") << QStringLiteral("17") << QStringLiteral("1000");
        // 255 and 50 are the inclusive limits for address and timeout, and both are shown when
        // opening.
        QTest::newRow("the limits") << QStringLiteral(
            R"({"target_rs485_interface":1,"modbus_slave_address":255,"timeout_ms":50})")
                                    << QStringLiteral("RS485_1") << QStringLiteral("255") << QStringLiteral("50");
        // Interface 3, address 0 and timeout 5001 are each left empty. Address 0 counts as out of
        // range when opening, although Apply accepts it.
        QTest::newRow("out of range: left empty")
            << QStringLiteral(R"({"target_rs485_interface":3,"modbus_slave_address":0,"timeout_ms":5001})")
            << placeholder << QString() << QString();
        // A string port is skipped and the later keys are still read: address 9 shows, while
        // timeout 49 is below 50 and stays empty.
        QTest::newRow("a port that is no number is passed over")
            << QStringLiteral(R"({"target_rs485_interface":"1","modbus_slave_address":9,"timeout_ms":49})")
            << placeholder << QStringLiteral("9") << QString();
        // A string address stops the reading. The valid timeout 100 after it is not shown, while
        // the port read before it is.
        QTest::newRow("an address that is no number ends the reading")
            << QStringLiteral(R"({"target_rs485_interface":1,"modbus_slave_address":"9","timeout_ms":100})")
            << QStringLiteral("RS485_1") << QString() << QString();
    }

    void flowmeterOpens()
    {
        QFETCH(QString, stored);
        QFETCH(QString, port);
        QFETCH(QString, slaveAddress);
        QFETCH(QString, timeout);
        CommonSensorSettings *frame = CHECKED_FOUND(open(Flowmeter, stored));
        // Looked up only to prove that the flowmeter's form was built in the row.
        QVERIFY(control<QWidget>(frame, "enelsanETransEMFlowmeterSensor"));
        QCOMPARE(CHECKED_CHILD(frame, ChoiceDropdown, "rs485InputDropdown")->currentText(), port);
        QCOMPARE(CHECKED_CHILD(frame, NumberField, "slaveAddressField")->text(), slaveAddress);
        QCOMPARE(CHECKED_CHILD(frame, NumberField, "timeoutField")->text(), timeout);
    }

    void flowmeterApply_data()
    {
        // port is the value handed to chooseValue, with -1 for none. Address and timeout are typed
        // as text.
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("slaveAddress");
        QTest::addColumn<QString>("timeout");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("settings");
        // Checks run port, then address, then timeout, and each range is inclusive: address 0–255,
        // timeout 50–5000.
        QTest::newRow("no port") << -1 << "1"
                                 << "100" << portMessage << QString();
        QTest::newRow("address 256") << 2 << "256"
                                     << "100" << slaveAddressMessage << QString();
        QTest::newRow("address -1") << 2 << "-1"
                                    << "100" << slaveAddressMessage << QString();
        // An out-of-range address is reported even though the timeout is empty, so the address
        // check comes first.
        QTest::newRow("address 256 before an empty timeout") << 2 << "256"
                                                             << "" << slaveAddressMessage << QString();
        QTest::newRow("timeout 49") << 1 << "1"
                                    << "49" << timeoutMessage << QString();
        QTest::newRow("timeout 5001") << 1 << "1"
                                      << "5001" << timeoutMessage << QString();
        // Fractional, empty or lone-minus values pass the field's typing filter but are not whole
        // numbers. Apply then gives neither a message nor a settings text.
        QTest::newRow("a fractional address") << 1 << "12.5"
                                              << "100" << QString() << QString();
        QTest::newRow("a fractional timeout") << 1 << "12"
                                              << "100.5" << QString() << QString();
        QTest::newRow("an empty address") << 1 << ""
                                          << "100" << QString() << QString();
        QTest::newRow("a lone minus timeout") << 1 << "1"
                                              << "-" << QString() << QString();
        // Both lower limits are accepted and written as integers, with keys ordered port, address,
        // timeout.
        QTest::newRow("timeout 50, address 0")
            << 2 << "0"
            << "50" << QString()
            << QStringLiteral(R"({"target_rs485_interface":2,"modbus_slave_address":0,"timeout_ms":50})");
        QTest::newRow("timeout 5000, address 255")
            << 2 << "255"
            << "5000" << QString()
            << QStringLiteral(R"({"target_rs485_interface":2,"modbus_slave_address":255,"timeout_ms":5000})");
        QTest::newRow("port 1, address 17, a second")
            << 1 << "17"
            << "1000" << QString()
            << QStringLiteral(R"({"target_rs485_interface":1,"modbus_slave_address":17,"timeout_ms":1000})");
    }

    void flowmeterApply()
    {
        QFETCH(int, port);
        QFETCH(QString, slaveAddress);
        QFETCH(QString, timeout);
        QFETCH(QString, message);
        QFETCH(QString, settings);
        // A stored address of 0 opens empty; typed again, it is written.
        CommonSensorSettings *frame = CHECKED_FOUND(open(Flowmeter, QStringLiteral(R"({"modbus_slave_address":0})")));
        chooseValue(control<ChoiceDropdown>(frame, "rs485InputDropdown"), port);
        typeInto(control<NumberField>(frame, "slaveAddressField"), slaveAddress);
        typeInto(control<NumberField>(frame, "timeoutField"), timeout);
        m_fixture->applyAndExpect(frame, message, settings);
    }

    // Each number field keeps only what its form's pattern lets through, as it is typed.
    void numberFieldsFilterTyping_data()
    {
        QTest::addColumn<int>("sensorType");
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // A pulse factor keeps at most 10 integer digits and 6 decimals. For example, the eleventh
        // digit of "12345678901" is dropped.
        QTest::newRow("factor: an eleventh digit") << int(Pulse) << "factorPerPulseField"
                                                   << "12345678901"
                                                   << "1234567890";
        QTest::newRow("factor: a seventh decimal") << int(Pulse) << "factorPerPulseField"
                                                   << "0.1234567"
                                                   << "0.123456";
        // Letters and any point after the first are dropped one key at a time, so "1a.5.2" ends up
        // as "1.52".
        QTest::newRow("factor: letters and a second point") << int(Pulse) << "factorPerPulseField"
                                                            << "1a.5.2"
                                                            << "1.52";
        // A radar level keeps at most 8 integer digits and 2 decimals, and accepts a minus only as
        // the first character.
        QTest::newRow("level: a ninth digit") << int(Radar) << "meterField"
                                              << "123456789"
                                              << "12345678";
        QTest::newRow("level: a third decimal") << int(Radar) << "meterField"
                                                << "1.255"
                                                << "1.25";
        QTest::newRow("level: a minus after the first character") << int(Radar) << "meterField"
                                                                  << "1-2"
                                                                  << "12";
        // The address field accepts a point, which is why the whole-number check falls to Apply in
        // flowmeterApply.
        QTest::newRow("slave address: a fraction passes") << int(Flowmeter) << "slaveAddressField"
                                                          << "12.5"
                                                          << "12.5";
        // The timeout keeps at most 8 digits.
        QTest::newRow("timeout: a ninth digit") << int(Flowmeter) << "timeoutField"
                                                << "123456789"
                                                << "12345678";
    }

    void numberFieldsFilterTyping()
    {
        QFETCH(int, sensorType);
        QFETCH(QString, fieldName);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        // The radar's field shows with a typed level.
        CommonSensorSettings *frame
            = CHECKED_FOUND(open(sensorType, QStringLiteral(R"({"max_measuremenet_level_as_meter":1.5})")));
        // The same stored text serves every row. Only the radar uses the level key, and it is
        // needed there so that its field is visible.
        auto *field = CHECKED_CHILD(frame, NumberField, fieldName);
        retype(field, typed);
        QCOMPARE(field->text(), shown);
    }

    void probePlaceholders_data()
    {
        QTest::addColumn<int>("sensorType");
        QTest::addColumn<QString>("shown");
        // Types 2 and 3 show the general settings with a sleep-mode choice and a label of their
        // own, but no type form and no apply or cancel buttons.
        QTest::newRow("pelkan-2") << 2 << QStringLiteral("Pelkan2");
        QTest::newRow("pelkan-3") << 3 << QStringLiteral("Pelkan3");
    }

    void probePlaceholders()
    {
        QFETCH(int, sensorType);
        QFETCH(QString, shown);
        CommonSensorSettings *frame = CHECKED_FOUND(open(sensorType, fresh));
        QCOMPARE(labelText(*frame, "generalSettingsTitle"), QStringLiteral("SENSOR - 1 GENERAL SENSOR SETTINGS"));
        QVERIFY(control<ChoiceDropdown>(frame, "sleepModeDropdown"));
        // The label's object name is the shown text in lower case, so one data column gives both
        // the lookup name and the expected text.
        QCOMPARE(labelText(*frame, shown.toLower().toLatin1().constData()), shown);
        QVERIFY(!control<QWidget>(frame, "applyButton"));
        QVERIFY(!control<QWidget>(frame, "cancelButton"));
        QVERIFY(!control<QWidget>(frame, "sensorTypeForm"));
    }

    // Each form's Apply, from the settings it opened with to the body of the request that creates the
    // setup on the logger.
    void settingsReachTheLogger_data()
    {
        // Each row opens a form from stored, applies it unchanged, and compares sent with the
        // settings string in the body of the create-setup request.
        QTest::addColumn<int>("sensorType");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("sent");
        // Adds a row whose sent text equals its stored text, for forms that write back exactly
        // what they read.
        const auto unchanged = [](const char *name, int sensorType, const char *settings) {
            QTest::newRow(name) << sensorType << QString::fromUtf8(settings) << QString::fromUtf8(settings);
        };
        unchanged("analog 4-20 mA", Analog,
            R"({"analog_input_channel_index":5,"value_of_4_mah":-5.0,"value_of_20_mah":12.125})");
        unchanged("pulse reader", Pulse, R"({"digital_input_channel_index":3,"factor_per_pulse":0.5,"unit_id":17})");
        // Index 9 and unit 60 are outside the lists and show an empty choice, yet Apply writes
        // them back unchanged.
        unchanged("pulse reader, numbers without a choice", Pulse,
            R"({"digital_input_channel_index":9,"factor_per_pulse":2.25,"unit_id":60})");
        unchanged(
            "radar, a preset", Radar, R"({"analog_input_channel_index":0,"max_measuremenet_level_as_meter":15.0})");
        unchanged("radar, a typed level", Radar,
            R"({"analog_input_channel_index":7,"max_measuremenet_level_as_meter":12.5})");
        // A stored integer level matches no preset. It goes through free entry and is written back
        // as 20.0.
        QTest::newRow("radar, a whole-number level")
            << int(Radar) << QStringLiteral(R"({"analog_input_channel_index":1,"max_measuremenet_level_as_meter":20})")
            << QStringLiteral(R"({"analog_input_channel_index":1,"max_measuremenet_level_as_meter":20.0})");
        unchanged(
            "flowmeter", Flowmeter, R"({"target_rs485_interface":2,"modbus_slave_address":247,"timeout_ms":5000})");
        // The parameter records keep their order and their key order, byte for byte, through the
        // form and Apply.
        unchanged("modbus rtu", ModbusRtu,
            R"({"channel_count":2,"sensor_interface":2,"wait_time_between_parameters":20,"modbus_base_address":0,)"
            R"("modbus_serial_buffer_processing_time":10,"parameters":[)"
            R"({"slave_id":5,"register_address":100,"quantity":2,"data_type":7,"endian_type":2,)"
            R"("timeout_milliseconds":500,"try_count":3,"measurement_code_id":17,"unit_id":16,"function_code":4},)"
            R"({"slave_id":247,"register_address":0,"quantity":1,"data_type":1,"endian_type":1,)"
            R"("timeout_milliseconds":250,"try_count":9,"measurement_code_id":3,"unit_id":0,"function_code":3}]})");
        unchanged("modbus tcp", ModbusTcp,
            R"({"channel_count":1,"slave_ip":"plc.local","slave_port":1502,"wait_time_between_parameters":100,)"
            R"("modbus_base_address":1,"parameters":[)"
            R"({"slave_id":5,"register_address":100,"quantity":2,"data_type":7,"endian_type":2,)"
            R"("timeout_milliseconds":500,"try_count":3,"measurement_code_id":17,"unit_id":16,"function_code":4}]})");
        // A record stored before the function could be chosen reads holding registers, and is written so.
        QTest::newRow("modbus tcp, a record without its function")
            << int(ModbusTcp)
            << QStringLiteral(
                   R"({"channel_count":1,"slave_ip":"10.0.0.9","slave_port":502,"wait_time_between_parameters":50,)"
                   R"("modbus_base_address":1,"parameters":[)"
                   R"({"slave_id":1,"register_address":40,"quantity":2,"data_type":7,"endian_type":1,)"
                   R"("timeout_milliseconds":1000,"try_count":1,"measurement_code_id":17,"unit_id":16}]})")
            << QStringLiteral(
                   R"({"channel_count":1,"slave_ip":"10.0.0.9","slave_port":502,"wait_time_between_parameters":50,)"
                   R"("modbus_base_address":1,"parameters":[)"
                   R"({"slave_id":1,"register_address":40,"quantity":2,"data_type":7,"endian_type":1,)"
                   R"("timeout_milliseconds":1000,"try_count":1,"measurement_code_id":17,"unit_id":16,)"
                   R"("function_code":3}]})");
    }

    void settingsReachTheLogger()
    {
        QFETCH(int, sensorType);
        QFETCH(QString, stored);
        QFETCH(QString, sent);
        CommonSensorSettings *frame = CHECKED_FOUND(open(sensorType, stored));
        // Apply must succeed without an error popup before the setup is confirmed. Otherwise the
        // body below would not contain this sensor.
        AppFixture::click(frame, QStringLiteral("applyButton"));
        QVERIFY(!app().dialog(QStringLiteral("errorPopup")));
        // The body is held as nlohmann::ordered_json, which keeps keys in insertion order, so the
        // setup's key order is preserved in the fields read below.
        const nlohmann::ordered_json body = m_fixture->confirm();
        QVERIFY(body.is_object());
        const nlohmann::ordered_json &sensors = body["sensors"];
        // The setup holds only the one sensor opened in this row, so sensors[0] is the sensor this
        // row applied.
        QCOMPARE(int(sensors.size()), 1);
        QCOMPARE(sensors[0]["sensor_type"].get<int>(), sensorType);
        // The settings travel as a JSON string inside the body. Comparing it as text checks key
        // order and number formatting, such as 20.0 against 20.
        QCOMPARE(QString::fromStdString(sensors[0]["sensor_settings_as_jsonstr"].get<std::string>()), sent);
    }
};

// QTEST_MAIN builds the application object and runs every private slot in order of declaration.
// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSensorTypeForms)
#include "tst_sensor_type_forms.moc"
