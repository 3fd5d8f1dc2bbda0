// The scenes of the setup wizard: the general settings step, the end-of-day time picker, the sensors
// and virtual sensors steps with a row's settings open (among them a Modbus sensor with a parameter in
// its editor) and their add dialogs, the channels step with a channel's form open, and the summary of a
// document with sensors and channels, read against a fake logger.

#include "scene_waits.h"
#include "screenshot_registry.h"

#include "components/korvalis_resposive_table.h"
#include "components/navigator.h"
#include "fake_logger.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/device_manager_notifier.h"
#include "providers/device_setup_notifier.h"
#include "screens/choose_function_screen.h"
#include "screens/edit_create_setup_screen.h"

#include <QAbstractButton>
#include <QPointer>

#include <memory>

namespace {

// A single fake logger for every wizard scene, started on first use; the wizard's document comes
// from holdDocument, not from the logger's setups.
FakeLogger &logger()
{
    static std::unique_ptr<FakeLogger> instance = [] {
        auto created = std::make_unique<FakeLogger>();
        created->start();
        created->addUser(QStringLiteral("sistem.admin"), QStringLiteral("secret"), 1);
        return created;
    }();
    return *instance;
}

// A dam's level and temperature from an analog sensor and a radar, with the reservoir's fill rate, the
// outflow from a pulse reader and a flowmeter, and a probe.
void holdDocument(DeviceSetupNotifier &setup, const QString &description)
{
    // Create mode comes first; the header, sensors, virtual sensors and channels are then
    // replaced, so each scene starts from the same lists whatever the previous scene left.
    setup.setDetailAsCreateMode();
    DeviceSetup header = setup.setupDetail().setup;
    // An empty description, the default, gives the standard text; showLongDescription passes its
    // 40,000-character one here instead.
    header.description = description.isEmpty() ? QStringLiteral("Baraj gövdesi seviye ölçümü") : description;
    setup.setSetup(header);
    // Sensor ids run from 1 to 5 in the order they are passed to setSensors below, which is also
    // the order of SensorRow.
    DeviceSensor analog;
    analog.sensorId = 1;
    analog.sensorType = 6;
    analog.sensorSettingsAsJsonstr
        = QStringLiteral("{\"analog_input_channel_index\":2,\"value_of_4_mah\":0.0,\"value_of_20_mah\":10.0}");
    // The analog sensor is the only one here with sleep-mode and init values set.
    analog.sleepModeEnabled = true;
    analog.digitalOutputIndex = 1;
    analog.sleepModeDurationSec = 60;
    analog.initDurationSec = 5;
    // The radar is sensor 2, the id that the level channel and the held virtual sensor point at.
    DeviceSensor radar;
    radar.sensorId = 2;
    radar.sensorType = 4;
    radar.sensorSettingsAsJsonstr
        = QStringLiteral("{\"analog_input_channel_index\":0,\"max_measuremenet_level_as_meter\":15.0}");
    DeviceSensor pulse;
    pulse.sensorId = 3;
    pulse.sensorType = 8;
    pulse.sensorSettingsAsJsonstr
        = QStringLiteral("{\"digital_input_channel_index\":1,\"factor_per_pulse\":0.5,\"unit_id\":18}");
    DeviceSensor flowmeter;
    flowmeter.sensorId = 4;
    flowmeter.sensorType = 5;
    flowmeter.sensorSettingsAsJsonstr
        = QStringLiteral("{\"target_rs485_interface\":1,\"modbus_slave_address\":17,\"timeout_ms\":1000}");
    DeviceSensor probe;
    probe.sensorId = 5;
    probe.sensorType = 2;
    probe.sensorSettingsAsJsonstr = QStringLiteral("{\"channel_count\":5}");
    DeviceVirtualSensor fill;
    // Parent id 2 ties this virtual sensor to the radar.
    fill.sensorId = 1001;
    fill.sensorType = 3;
    fill.parentSensorId = 2;
    DeviceChannel level;
    level.name = QStringLiteral("Seviye");
    // The level channel reads the radar's first channel.
    level.sensorId = 2;
    level.sensorChannelId = 1;
    level.measurementCodeId = 17;
    level.unitId = 16;
    level.interval = 15;
    level.recordMethod = 2;
    level.minMaxEndOfDayMethod = 1;
    level.maxValue = 9999999.0;
    level.categoryId = 3;
    level.subCategoryId = 1;
    // A copy of the level channel pointed at sensor 7, which no sensor in this document has, so
    // the channels step holds a channel whose sensor is absent.
    DeviceChannel orphan = level;
    orphan.name = QStringLiteral("Eski kanal");
    orphan.sensorId = 7;
    // setSensors replaces the whole list, so these five are all the sensors and row indices 0 to 4
    // line up with SensorRow.
    setup.setSensors({ analog, radar, pulse, flowmeter, probe });
    setup.setVirtualSensors({ fill });
    setup.setChannels({ level, orphan });
}

// Steps forward until currentStep() reaches step; the scenes below use 0 for general, 1 for
// sensors, 2 for virtual sensors, 3 for channels and 4 for the summary.
EditCreateSetupScreen *showWizard(AppContext &context, int step, const QString &description = {})
{
    // Signs in as the admin the fake logger was given, with that user's token, so the wizard reads
    // against this logger.
    context.deviceManagerNotifier().makeAuthentication(
        logger().address(), logger().tokenFor(QStringLiteral("sistem.admin")), QStringLiteral("sistem.admin"), 1);
    // The document is in the notifier before the wizard is made, so the wizard is created with it
    // already held.
    holdDocument(context.deviceSetupNotifier(), description);
    // replaceAll drops whatever the previous scene left on the stack; the wizard is then pushed
    // over home.
    context.navigator()->replaceAll(new Choose_Function_Screen);
    auto *wizard = new EditCreateSetupScreen(
        trEn(QStringLiteral("Yeni Kurulum Oluştur"), QStringLiteral("Create New Setup Parameters")));
    context.navigator()->push(wizard);
    // The wizard starts its read with its first frame: let that come before waiting for the read.
    SceneWaits::settle();
    // isBusy() must be false before stepping, since goForward() is called only once the table
    // files are read.
    SceneWaits::waitUntil([wizard] { return !wizard->isBusy(); }, QStringLiteral("the wizard's table files read"));
    // A step of 0 skips the loop and leaves the wizard on its first step.
    while (wizard->currentStep() < step) {
        wizard->goForward();
    }
    // The step's table makes its rows once it shows.
    SceneWaits::settle();
    return wizard;
}

// A description far longer than its field holds: the field shows its beginning, with the note that
// the description is kept whole and how to replace it.
void showLongDescription(AppContext &context)
{
    QString description;
    // Appends the sentence until the text has at least 40,000 characters, so the last append can
    // take it slightly past that.
    while (description.size() < 40'000) {
        description += QStringLiteral("Baraj gövdesi seviye ölçümü, kış dönemi. ");
    }
    // Step 0 is the general settings step, where the description field shows.
    showWizard(context, 0, description);
}

void showTimePicker(AppContext &context)
{
    EditCreateSetupScreen *wizard = showWizard(context, 0);
    // If no endOfDayTimeButton is found, the scene pictures the plain general step.
    if (auto *pick = wizard->findChild<QAbstractButton *>(QStringLiteral("endOfDayTimeButton"))) {
        pick->click();
    }
}

// The rows of the sensors step, in the order of the held document.
enum SensorRow { AnalogRow, RadarRow, PulseRow, FlowmeterRow, ProbeRow };

// The sensors step with a sensor's row open in its frame; the radar's level typed in, if asked.
void showSensorForm(AppContext &context, SensorRow row, bool typedLevel = false)
{
    // Step 1 is the sensors step.
    EditCreateSetupScreen *wizard = showWizard(context, 1);
    // The table builds its rows when it first shows; a row can be opened only after that.
    QPointer<KorvalisResposiveTable> table
        = wizard->findChild<KorvalisResposiveTable *>(QStringLiteral("connectedSensorsTable"));
    // A QPointer, so the wait also ends if the table is destroyed meanwhile; a table that was
    // never found ends it at once.
    SceneWaits::waitUntil([&table] { return !table || table->isVisible(); }, QStringLiteral("the sensors table shown"));
    if (table) {
        // The SensorRow value is used as the row index, so the enum's order must match the order
        // passed to setSensors in holdDocument.
        table->toggleRow(row);
    }
    // Without typedLevel the scene stops here, with the row open.
    if (!typedLevel) {
        return;
    }
    // The step may lay its rows out again meanwhile: the pencil is looked up once they have settled.
    SceneWaits::settle();
    // The button is looked up across the whole wizard; if none is found, the row stays open
    // without the level typed in.
    if (auto *edit = wizard->findChild<QAbstractButton *>(QStringLiteral("meterEditButton"))) {
        edit->click();
    }
}

// The channels step with the level channel's row open in its form.
void showChannelForm(AppContext &context)
{
    // Step 3 is the channels step; row 0 is the level channel, the first one passed to
    // setChannels.
    EditCreateSetupScreen *wizard = showWizard(context, 3);
    // If the table is not found, the scene pictures the step with no row open.
    if (auto *table = wizard->findChild<KorvalisResposiveTable *>(QStringLiteral("channelsTable"))) {
        table->toggleRow(0);
    }
}

// A Modbus sensor added to the document and its row open, with the first parameter in its editor.
void showModbusForm(AppContext &context, int sensorType)
{
    // The Modbus sensor is added through the notifier after the wizard already shows step 1, and
    // settle() lets the step react before the table is looked up.
    EditCreateSetupScreen *wizard = showWizard(context, 1);
    DeviceSetupNotifier &setup = context.deviceSetupNotifier();
    DeviceSensor modbus;
    // Id 6 comes after the five sensors of the held document.
    modbus.sensorId = 6;
    // The caller gives the type: the scenes pass 7 for the RTU pictures and 9 for the TCP one.
    modbus.sensorType = sensorType;
    // Two parameters, so the parameter table has a second row below the one opened.
    modbus.sensorSettingsAsJsonstr = QStringLiteral(
        "{\"sensor_interface\":1,\"slave_ip\":\"192.168.1.40\",\"parameters\":["
        "{\"slave_id\":1,\"register_address\":0,\"quantity\":2,\"data_type\":7,\"endian_type\":1,"
        "\"timeout_milliseconds\":1000,\"try_count\":3,\"measurement_code_id\":17,\"unit_id\":16,\"function_code\":3},"
        "{\"slave_id\":1,\"register_address\":2,\"quantity\":2,\"data_type\":7,\"endian_type\":1,"
        "\"timeout_milliseconds\":1000,\"try_count\":3,\"measurement_code_id\":19,\"unit_id\":5,\"function_code\":4}]}");
    // Reads the current list and sets it again with the new sensor appended, so the five held
    // sensors stay in place.
    QList<DeviceSensor> sensors = setup.setupDetail().sensors;
    sensors.append(modbus);
    setup.setSensors(sensors);
    SceneWaits::settle();
    auto *table = wizard->findChild<KorvalisResposiveTable *>(QStringLiteral("connectedSensorsTable"));
    if (!table) {
        return;
    }
    // The new sensor is the last row: with the five held sensors before it, that is index 5.
    table->toggleRow(int(sensors.size()) - 1);
    SceneWaits::settle();
    // The parameter table is searched for inside the sensors table, after a settle() that follows
    // opening the row; if it is missing, only the sensor's row is open.
    if (auto *parameters = table->findChild<KorvalisResposiveTable *>(QStringLiteral("modbusParameterTable"))) {
        parameters->toggleRow(0);
    }
}

void showAddSensor(AppContext &context)
{
    EditCreateSetupScreen *wizard = showWizard(context, 1);
    // Clicks the sensors step's add button; if it is not found, the scene pictures the step
    // without a dialog.
    if (auto *add = wizard->findChild<QAbstractButton *>(QStringLiteral("addSensorButton"))) {
        add->click();
    }
}

// The virtual sensors step with a level/capacity sensor's form open on a stored table file.
void showVirtualSensorForm(AppContext &context)
{
    // Step 2 is the virtual sensors step.
    EditCreateSetupScreen *wizard = showWizard(context, 2);
    DeviceSetupNotifier &setup = context.deviceSetupNotifier();
    DeviceVirtualSensor capacity;
    // Id 1002 follows the held virtual sensor's 1001.
    capacity.sensorId = 1002;
    capacity.sensorType = 2;
    // Like the held virtual sensor, it hangs off the radar, sensor 2.
    capacity.parentSensorId = 2;
    capacity.sensorSettingsAsJsonstr
        = QStringLiteral("{\"referense_sensor_channel_index\":0,\"key_value_table_file_name\":\"kv_baraj_hacim.db\","
                         "\"reservoir_max_capacity\":1250.5,\"reservoir_dead_capacity\":85.0}");
    // Appends to the held list rather than replacing it, so the new sensor is the second row.
    setup.setVirtualSensors(setup.setupDetail().virtualSensors + QList<DeviceVirtualSensor> { capacity });
    if (auto *table = wizard->findChild<KorvalisResposiveTable *>(QStringLiteral("virtualSensorsTable"))) {
        // Row 1 is the sensor just added, after the held one at row 0.
        table->toggleRow(1);
    }
}

void showAddVirtualSensor(AppContext &context)
{
    EditCreateSetupScreen *wizard = showWizard(context, 2);
    // If the button is not found, the scene pictures the virtual sensors step with no dialog.
    if (auto *add = wizard->findChild<QAbstractButton *>(QStringLiteral("addVirtualSensorButton"))) {
        add->click();
    }
}

// Scenes given no size use 1280 by 800; the heights here grow with what a scene opens, for example
// 3400 for the narrow summary and 3600 for the narrow Modbus RTU form.
const ScreenshotRegistration scenes[] = {
    ScreenshotRegistration({ QStringLiteral("setup_wizard_general"),
        [](AppContext &context) { showWizard(context, 0); }, QSize(1280, 800) }),
    ScreenshotRegistration({ QStringLiteral("setup_wizard_general_narrow"),
        [](AppContext &context) { showWizard(context, 0); }, narrowWindow(1100) }),
    ScreenshotRegistration({ QStringLiteral("setup_wizard_general_wide"),
        [](AppContext &context) { showWizard(context, 0); }, wideWindow() }),
    ScreenshotRegistration({ QStringLiteral("setup_wizard_general_long_description"), showLongDescription }),
    ScreenshotRegistration(
        { QStringLiteral("setup_wizard_general_long_description_narrow"), showLongDescription, narrowWindow(1100) }),
    ScreenshotRegistration(
        { QStringLiteral("setup_wizard_time_picker"), [](AppContext &context) { showTimePicker(context); } }),
    ScreenshotRegistration({ QStringLiteral("setup_wizard_time_picker_narrow"),
        [](AppContext &context) { showTimePicker(context); }, narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("setup_wizard_summary"),
        [](AppContext &context) { showWizard(context, 4); }, QSize(1280, 1300) }),
    ScreenshotRegistration({ QStringLiteral("setup_wizard_summary_narrow"),
        [](AppContext &context) { showWizard(context, 4); }, narrowWindow(3400) }),
    ScreenshotRegistration({ QStringLiteral("setup_wizard_summary_wide"),
        [](AppContext &context) { showWizard(context, 4); }, wideWindow(1300) }),
    ScreenshotRegistration({ QStringLiteral("setup_wizard_sensor_form"),
        [](AppContext &context) { showSensorForm(context, AnalogRow); }, QSize(1280, 1100) }),
    ScreenshotRegistration({ QStringLiteral("setup_wizard_sensor_form_narrow"),
        [](AppContext &context) { showSensorForm(context, AnalogRow); }, narrowWindow(2200) }),
    ScreenshotRegistration({ QStringLiteral("setup_wizard_sensor_form_wide"),
        [](AppContext &context) { showSensorForm(context, AnalogRow); }, wideWindow() }),
    ScreenshotRegistration({ QStringLiteral("setup_wizard_radar_form"),
        [](AppContext &context) { showSensorForm(context, RadarRow); }, QSize(1280, 1100) }),
    ScreenshotRegistration({ QStringLiteral("setup_wizard_radar_form_narrow"),
        [](AppContext &context) { showSensorForm(context, RadarRow); }, narrowWindow(2200) }),
    ScreenshotRegistration({ QStringLiteral("setup_wizard_radar_form_typed_level"),
        [](AppContext &context) { showSensorForm(context, RadarRow, true); }, QSize(1280, 1100) }),
    ScreenshotRegistration({ QStringLiteral("setup_wizard_radar_form_typed_level_narrow"),
        [](AppContext &context) { showSensorForm(context, RadarRow, true); }, narrowWindow(2200) }),
    ScreenshotRegistration({ QStringLiteral("setup_wizard_pulse_form"),
        [](AppContext &context) { showSensorForm(context, PulseRow); }, QSize(1280, 1100) }),
    ScreenshotRegistration({ QStringLiteral("setup_wizard_pulse_form_narrow"),
        [](AppContext &context) { showSensorForm(context, PulseRow); }, narrowWindow(2200) }),
    ScreenshotRegistration({ QStringLiteral("setup_wizard_pulse_form_wide"),
        [](AppContext &context) { showSensorForm(context, PulseRow); }, wideWindow() }),
    ScreenshotRegistration({ QStringLiteral("setup_wizard_flowmeter_form"),
        [](AppContext &context) { showSensorForm(context, FlowmeterRow); }, QSize(1280, 1100) }),
    ScreenshotRegistration({ QStringLiteral("setup_wizard_flowmeter_form_narrow"),
        [](AppContext &context) { showSensorForm(context, FlowmeterRow); }, narrowWindow(2200) }),
    ScreenshotRegistration({ QStringLiteral("setup_wizard_flowmeter_form_wide"),
        [](AppContext &context) { showSensorForm(context, FlowmeterRow); }, wideWindow() }),
    ScreenshotRegistration({ QStringLiteral("setup_wizard_probe_row"),
        [](AppContext &context) { showSensorForm(context, ProbeRow); }, QSize(1280, 1100) }),
    ScreenshotRegistration({ QStringLiteral("setup_wizard_probe_row_narrow"),
        [](AppContext &context) { showSensorForm(context, ProbeRow); }, narrowWindow(2200) }),
    ScreenshotRegistration({ QStringLiteral("setup_wizard_channels"),
        [](AppContext &context) { showWizard(context, 3); }, QSize(1280, 800) }),
    ScreenshotRegistration({ QStringLiteral("setup_wizard_channels_narrow"),
        [](AppContext &context) { showWizard(context, 3); }, narrowWindow(1400) }),
    ScreenshotRegistration({ QStringLiteral("setup_wizard_channel_form"),
        [](AppContext &context) { showChannelForm(context); }, QSize(1280, 1100) }),
    ScreenshotRegistration({ QStringLiteral("setup_wizard_channel_form_narrow"),
        [](AppContext &context) { showChannelForm(context); }, narrowWindow(2600) }),
    ScreenshotRegistration({ QStringLiteral("setup_wizard_channel_form_wide"),
        [](AppContext &context) { showChannelForm(context); }, wideWindow() }),
    ScreenshotRegistration({ QStringLiteral("setup_wizard_modbus_rtu_form"),
        [](AppContext &context) { showModbusForm(context, 7); }, QSize(1280, 1900) }),
    ScreenshotRegistration({ QStringLiteral("setup_wizard_modbus_rtu_form_narrow"),
        [](AppContext &context) { showModbusForm(context, 7); }, narrowWindow(3600) }),
    ScreenshotRegistration({ QStringLiteral("setup_wizard_modbus_tcp_form_wide"),
        [](AppContext &context) { showModbusForm(context, 9); }, wideWindow(1800) }),
    ScreenshotRegistration(
        { QStringLiteral("setup_wizard_add_sensor"), [](AppContext &context) { showAddSensor(context); } }),
    ScreenshotRegistration({ QStringLiteral("setup_wizard_add_sensor_narrow"),
        [](AppContext &context) { showAddSensor(context); }, narrowWindow(1000) }),
    ScreenshotRegistration({ QStringLiteral("setup_wizard_virtual_sensor_form"),
        [](AppContext &context) { showVirtualSensorForm(context); }, QSize(1280, 1000) }),
    ScreenshotRegistration({ QStringLiteral("setup_wizard_virtual_sensor_form_narrow"),
        [](AppContext &context) { showVirtualSensorForm(context); }, narrowWindow(1800) }),
    ScreenshotRegistration({ QStringLiteral("setup_wizard_virtual_sensor_form_wide"),
        [](AppContext &context) { showVirtualSensorForm(context); }, wideWindow() }),
    ScreenshotRegistration({ QStringLiteral("setup_wizard_add_virtual_sensor"),
        [](AppContext &context) { showAddVirtualSensor(context); } }),
    ScreenshotRegistration({ QStringLiteral("setup_wizard_add_virtual_sensor_narrow"),
        [](AppContext &context) { showAddVirtualSensor(context); }, narrowWindow() }),
};

} // namespace
