// The two Modbus sensor forms and their parameter editor, opened in the connected sensors step of the
// setup wizard against the fake logger: what they read from stored settings, the interface fields'
// clamps, adding, deleting and editing parameters, Apply's checks and the exact settings text, and a
// created setup carrying a Modbus sensor to the logger.

#include "support/checked_child.h"
#include "support/label_lookup.h"
#include "support/setup_wizard_fixture.h"
#include "support/table_parts.h"
#include "support/texts.h"

#include "components/choice_dropdown.h"
#include "components/device_setup_steps/channel_edit_form.h"
#include "components/korvalis_resposive_table.h"
#include "components/number_field.h"
#include "components/popup_dialog.h"
#include "components/sensor_settings/common_sensor_settings.h"
#include "components/sensor_settings/multiple_modbus_sensor_form.h"
#include "components/sensor_settings/parameter_edit_form.h"
#include "providers/device_setup_notifier.h"
#include "routes/fake_setup_state.h"
#include "screens/edit_create_setup_screen.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using Json = nlohmann::ordered_json;

// Registers QList<DeviceChannel> with Qt's meta-type system, so that deletion_data can declare it
// as a column type and deletion can take it with QFETCH.
Q_DECLARE_METATYPE(QList<DeviceChannel>)

namespace {

// The sensor type passed to makeSensor and addSensor. createdSetupCarriesTheModbusSensor checks
// that the logger receives this same value as sensor_type. In opening_data, the rtu form shows a
// serial-port dropdown and a buffer time field, and the tcp form shows slave host and port fields
// instead.
constexpr int rtu = 7;
constexpr int tcp = 9;

// The settings of a sensor that was just added hold only a channel count. Every interface field
// therefore opens at its default, as in the two "a new … sensor" rows of opening_data, and the
// parameter list starts empty.
const QString freshSettings = QStringLiteral("{\"channel_count\":5}");

// A stored record: the given slave id, every other value distinct from a new record's.
Json record(int slaveId)
{
    // Each value differs from the record the form creates (slave 1, register 1, quantity 4,
    // timeout 1000, function code 3 and so on, see createdSetupCarriesTheModbusSensor), so a test
    // can tell a stored record from a new one. Key order matters: ordered_json keeps insertion
    // order, and settingsText expects the form to write the keys in this same order.
    return Json { { "slave_id", slaveId }, { "register_address", 100 }, { "quantity", 2 }, { "data_type", 7 },
        { "endian_type", 2 }, { "timeout_milliseconds", 500 }, { "try_count", 3 }, { "measurement_code_id", 17 },
        { "unit_id", 16 }, { "function_code", 4 } };
}

QString recordText(int slaveId)
{
    // dump() without an indent gives compact text with no blanks, the same form as the expected
    // strings written out in settingsText_data.
    return QString::fromStdString(record(slaveId).dump());
}

// Builds a stored serial setup on port 1 holding count records.
QString storedWithRecords(int count)
{
    Json stored = Json::object();
    stored["sensor_interface"] = 1;
    stored["parameters"] = Json::array();
    for (int index = 0; index < count; ++index) {
        // Slave ids wrap at 256, so any count can be stored. Record 299, for example, gets slave
        // id 299 % 256 = 43, which moreThan255StoredOpenAndApplyWhole checks after Apply.
        stored["parameters"].push_back(record(index % 256));
    }
    return QString::fromStdString(stored.dump());
}

// In deletion_data, sensorChannelId is matched against the 1-based position of a parameter of the
// sensor with id sensorId. Deleting the second row (parameter 2) warns about channels of sensor 1
// numbered 2 or higher.
DeviceChannel channel(const QString &name, int sensorId, int sensorChannelId)
{
    DeviceChannel made;
    made.name = name;
    made.sensorId = sensorId;
    made.sensorChannelId = sensorChannelId;
    return made;
}

// The texts a table line shows, cell by cell (the delete button has none).
QStringList rowTexts(const QWidget &table, int row)
{
    // Rows are found by the object name tableRow_<row>. A missing row returns a marker text
    // instead of a null pointer, so QCOMPARE reports a readable mismatch.
    const auto *line = table.findChild<QWidget *>(QStringLiteral("tableRow_%1").arg(row));
    if (!line) {
        return { QStringLiteral("<no row %1>").arg(row) };
    }
    return drawnTexts(line);
}

} // namespace

// Drives the Modbus sensor form through a fresh SetupWizardFixture for each test function and each
// data row. That fixture holds the setup (holder), the app window and the fake logger.
class TestModbusSensorForms : public QObject
{
    Q_OBJECT

    std::unique_ptr<SetupWizardFixture> m_fixture;

    AppFixture &app() { return m_fixture->app(); }
    DeviceSetupNotifier &holder() { return m_fixture->holder(); }

    // The held sensor (of id 1) opened in the wizard's sensors step: its Modbus form.
    MultipleModbusSensorForm *openForm(int type, const QString &settings, const QList<DeviceChannel> &channels = {})
    {
        // The channels are set before the form opens. The deletion tests rely on this: the form's
        // delete question names channels from this list.
        holder().setChannels(channels);
        // The sensor gets id 1, the sensorId that deletion_data gives its channels of "this"
        // sensor.
        return m_fixture->openSensor<MultipleModbusSensorForm>(makeSensor(1, type, settings));
    }

    // The form's table of parameters; a missing one fails the test and gives nullptr.
    KorvalisResposiveTable *parameterTable(QWidget *form)
    {
        // The table's object name is the only way it is looked up, both here and in openEditor.
        return CheckedChild::find<KorvalisResposiveTable>(form, "modbusParameterTable");
    }

    // Opens the row's parameter in its editor; nullptr, and the test has failed, when the table or the
    // editor is missing.
    ParameterEditForm *openEditor(MultipleModbusSensorForm *form, int row)
    {
        KorvalisResposiveTable *table = parameterTable(form);
        if (!table) {
            return nullptr;
        }
        // toggleRow opens the row's expansion. settle() lets the expansion be built before the
        // editor is looked up by its object name tableExpanded_<row>.
        table->toggleRow(row);
        AppFixture::settle();
        return CheckedChild::find<ParameterEditForm>(table, QStringLiteral("tableExpanded_%1").arg(row));
    }

    // Reads the first sensor's settings text back from the holder. Until Apply succeeds this is
    // still the stored text, which applyRefuses and incompleteSettingsAreNotOverwrittenUnasked
    // compare against.
    QString appliedSettings() { return holder().setupDetail().sensors.first().sensorSettingsAsJsonstr; }

private Q_SLOTS:
    // A new fixture for every test function and data row, so popups, resized windows and edits
    // never carry over; cleanup destroys it.
    void init() { m_fixture = std::make_unique<SetupWizardFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void opening_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("stored");
        // objectName=text of each interface field, and "interface=<value>" for the serial port.
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<int>("parameterCount");
        // readWhole is the expected storedSettingsReadCompletely() result. The notice label should
        // appear exactly when it is false.
        QTest::addColumn<bool>("readWhole");

        // An interface value of -1 means no serial port is chosen yet.
        QTest::newRow("a new serial sensor")
            << rtu << freshSettings
            << texts({ "interface=-1", "waitTimeField=50", "baseAddressField=1", "bufferTimeField=250" }) << 0
            << true;
        QTest::newRow("a new TCP sensor")
            << tcp << freshSettings
            << texts({ "slaveHostField=127.0.0.1", "slavePortField=502", "baseAddressField=1", "waitTimeField=50" })
            << 0 << true;
        // Stored values are shown as they are, even outside a field's range. Here 9999 is above
        // the wait time maximum of 2500 that interfaceFields shows; it is clamped only once the
        // field is left.
        QTest::newRow("serial, stored whole")
            << rtu
            << QStringLiteral("{\"sensor_interface\":3,\"wait_time_between_parameters\":9999,"
                              "\"modbus_base_address\":0,\"modbus_serial_buffer_processing_time\":10,\"parameters\":[")
                + recordText(5) + QStringLiteral("]}")
            << texts({ "interface=3", "waitTimeField=9999", "baseAddressField=0", "bufferTimeField=10" }) << 1
            << true;
        QTest::newRow("TCP, stored whole")
            << tcp
            << QStringLiteral("{\"slave_ip\":\"plc.local\",\"slave_port\":1502,\"wait_time_between_parameters\":20,"
                              "\"modbus_base_address\":0,\"parameters\":[")
                + recordText(5) + QStringLiteral(",") + recordText(6) + QStringLiteral("]}")
            << texts({ "slaveHostField=plc.local", "slavePortField=1502", "baseAddressField=0", "waitTimeField=20" })
            << 2 << true;
        // Port 7 is shown although the logger does not offer it.
        QTest::newRow("a port the logger does not list is kept")
            << rtu << QStringLiteral("{\"sensor_interface\":7}")
            << texts({ "interface=7", "waitTimeField=50", "baseAddressField=1", "bufferTimeField=250" }) << 0
            << true;
        // A port given as text ends the reading. The wait time shows its default 50 instead of the
        // stored 20, and the valid record is not taken, so nothing after the bad value is read.
        QTest::newRow("a serial port that is no number stops the reading")
            << rtu
            << QStringLiteral("{\"sensor_interface\":\"1\",\"wait_time_between_parameters\":20,\"parameters\":[")
                + recordText(5) + QStringLiteral("]}")
            << texts({ "interface=-1", "waitTimeField=50", "baseAddressField=1", "bufferTimeField=250" }) << 0
            << false;
        // One incomplete record empties the whole list, while the host, read outside the list, is
        // still shown.
        QTest::newRow("a record lacking a key leaves the list empty")
            << tcp
            << QStringLiteral("{\"slave_ip\":\"10.0.0.9\",\"parameters\":[") + recordText(5)
                + QStringLiteral(",{\"slave_id\":1}]}")
            << texts({ "slaveHostField=10.0.0.9", "slavePortField=502", "baseAddressField=1", "waitTimeField=50" })
            << 0 << false;
        // 2.0 is a JSON real, not an integer. A quantity written that way counts as unreadable,
        // just like a missing key.
        QTest::newRow("a record with a real") << rtu
                                              << QStringLiteral("{\"sensor_interface\":2,\"parameters\":[")
                + recordText(5).replace(QStringLiteral("\"quantity\":2"), QStringLiteral("\"quantity\":2.0"))
                + QStringLiteral("]}")
                                              << texts({ "interface=2" }) << 0 << false;
        // A parameters value that is an object, not an array, is refused, and the host falls back
        // to its default.
        QTest::newRow("parameters that are no list")
            << tcp << QStringLiteral("{\"parameters\":{}}") << texts({ "slaveHostField=127.0.0.1" }) << 0
            << false;
        // Truncated JSON leaves every field at its default and raises the notice.
        QTest::newRow("a text that is not JSON")
            << tcp << QStringLiteral("{\"slave_ip\":") << texts({ "slaveHostField=127.0.0.1" }) << 0 << false;
        // An empty settings text is treated as a new sensor, read completely and with no notice.
        QTest::newRow("nothing stored") << rtu << QString() << texts({ "interface=-1" }) << 0 << true;
    }

    void opening()
    {
        QFETCH(int, type);
        QFETCH(QString, stored);
        QFETCH(QStringList, fields);
        QFETCH(int, parameterCount);
        QFETCH(bool, readWhole);
        // CHECKED_FOUND stops the test when openForm found no form.
        MultipleModbusSensorForm *form = CHECKED_FOUND(openForm(type, stored));
        for (const QString &field : fields) {
            // section(…, 1) keeps everything after the first '=', so an expected value may itself
            // contain '='.
            const QString name = field.section(QLatin1Char('='), 0, 0);
            const QString expected = field.section(QLatin1Char('='), 1);
            // The interface is a dropdown, so its chosen value is compared as a number rather than
            // as field text.
            if (name == QStringLiteral("interface")) {
                auto *interface = CHECKED_CHILD(form, ChoiceDropdown, "sensorInterfaceDropdown");
                QCOMPARE(interface->intValue(), expected.toInt());
                continue;
            }
            auto *edit = CHECKED_CHILD(form, QLineEdit, name);
            QCOMPARE(edit->text(), expected);
        }
        QCOMPARE(form->parameters().size(), parameterCount);
        QCOMPARE(form->storedSettingsReadCompletely(), readWhole);
        const auto *notice = form->findChild<QLabel *>(QStringLiteral("sensorFormNotice"));
        // The notice is looked up without CHECKED_CHILD because its absence is the expected result
        // when reading succeeded.
        QCOMPARE(bool(notice), !readWhole);
        if (notice) {
            QVERIFY(notice->text().startsWith(QStringLiteral("The stored settings of this sensor could not be read")));
        }
    }

    // A slave host longer than its field holds is written back whole, whatever keys its field refused.
    void longSlaveHostIsKeptWhole()
    {
        // 40,000 characters is far more than the field accepts.
        const std::string host(40'000, 'h');
        Json stored = Json::parse(storedWithRecords(1).toStdString());
        stored["slave_ip"] = host;
        MultipleModbusSensorForm *form = CHECKED_FOUND(openForm(tcp, QString::fromStdString(stored.dump())));
        auto *field = CHECKED_CHILD(form, QLineEdit, "slaveHostField");
        // The field shows the host cut short and ending in an ellipsis (U+2026), not the stored
        // text.
        QVERIFY(field->text().endsWith(QChar(0x2026)));
        // Pressing End and then Backspace is an edit the shortened field handles on its own. Apply
        // must still write the stored host whole, not the field's text.
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClick(field, Qt::Key_Backspace);
        AppFixture::click(form, QStringLiteral("applyButton"));
        QVERIFY(!app().dialog(QStringLiteral("errorPopup")));
        QCOMPARE(Json::parse(appliedSettings().toStdString())["slave_ip"].get<std::string>(), host);
    }

    void aRecordWithoutFunctionCodeReadsAsThree()
    {
        // Two ways of lacking a function code: the key removed entirely, and the key present with
        // a null value.
        Json stored = record(5);
        stored.erase("function_code");
        Json nullCode = record(6);
        nullCode["function_code"] = nullptr;
        MultipleModbusSensorForm *form = CHECKED_FOUND(openForm(rtu,
            QStringLiteral("{\"sensor_interface\":1,\"parameters\":[%1,%2]}")
                .arg(QString::fromStdString(stored.dump()), QString::fromStdString(nullCode.dump()))));
        QCOMPARE(form->parameters().size(), 2);
        QCOMPARE(form->parameters().at(0).functionCode, 3);
        QCOMPARE(form->parameters().at(1).functionCode, 3);
        // Neither the missing nor the null function code counts as an unreadable record.
        QVERIFY(form->storedSettingsReadCompletely());
    }

    void interfaceFields_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("whileTyping");
        // whileTyping is the text right after the keystrokes; afterLeaving is the text once focus
        // has moved away.
        QTest::addColumn<QString>("afterLeaving");

        // In these rows the base address takes 0 or 1. Typing 7 becomes 1 at once.
        QTest::newRow("base address 7") << rtu << "baseAddressField"
                                        << "7"
                                        << "1"
                                        << "1";
        QTest::newRow("base address 0") << tcp << "baseAddressField"
                                        << "0"
                                        << "0"
                                        << "0";
        QTest::newRow("wait time above the maximum") << rtu << "waitTimeField"
                                                     << "3000"
                                                     << "2500"
                                                     << "2500";
        QTest::newRow("wait time with leading zeros") << tcp << "waitTimeField"
                                                      << "0050"
                                                      << "50"
                                                      << "50";
        // Unlike the wait time, the buffer time is not raised on leaving: 5 stays 5.
        QTest::newRow("buffer time below its hinted minimum") << rtu << "bufferTimeField"
                                                              << "5"
                                                              << "5"
                                                              << "5";
        QTest::newRow("letters are not entered") << rtu << "bufferTimeField"
                                                 << "1x2"
                                                 << "12"
                                                 << "12";
        QTest::newRow("port above the maximum") << tcp << "slavePortField"
                                                << "70000"
                                                << "65535"
                                                << "65535";
        QTest::newRow("port 0") << tcp << "slavePortField"
                                << "0"
                                << "0"
                                << "0";
        // The sixth digit is refused, leaving 12345. This is not clamped to 65535, the way 70000
        // is in the row above.
        QTest::newRow("port, a sixth digit") << tcp << "slavePortField"
                                             << "123456"
                                             << "12345"
                                             << "12345";
        // The host field takes any text, including blanks, colons and underscores, without
        // trimming.
        QTest::newRow("host, anything") << tcp << "slaveHostField"
                                        << " a-b_c:1 "
                                        << " a-b_c:1 "
                                        << " a-b_c:1 ";
    }

    void interfaceFields()
    {
        QFETCH(int, type);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, whileTyping);
        QFETCH(QString, afterLeaving);
        MultipleModbusSensorForm *form = CHECKED_FOUND(openForm(type, freshSettings));
        auto *edit = CHECKED_CHILD(form, QLineEdit, field);
        retype(edit, typed);
        QCOMPARE(edit->text(), whileTyping);
        // The cursor must stay at the end after a correction, or the next typed digit would land
        // in the middle.
        QCOMPARE(edit->cursorPosition(), int(whileTyping.size()));
        leaveField(edit);
        QCOMPARE(edit->text(), afterLeaving);
    }

    void storedValueAboveTheMaximumStaysUntilLeft()
    {
        MultipleModbusSensorForm *form = CHECKED_FOUND(
            openForm(rtu, QStringLiteral("{\"sensor_interface\":1,\"wait_time_between_parameters\":9999}")));
        auto *wait = CHECKED_CHILD(form, QLineEdit, "waitTimeField");
        QCOMPARE(wait->text(), QStringLiteral("9999"));
        // The clamp to 2500 happens only when focus leaves, not when the stored value is first
        // shown.
        leaveField(wait);
        QCOMPARE(wait->text(), QStringLiteral("2500"));
    }

    void applyRefuses_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("emptied");
        QTest::addColumn<QString>("message");
        // The text expected whenever Apply finds no parameter.
        const QString noParameter = QStringLiteral("You have not added a parameter, try adding one");
        // One stored record, so the parameter check passes and the host and port checks are
        // reached.
        const QString oneRecord = QStringLiteral("[") + recordText(1) + QStringLiteral("]");

        // A fresh serial form has neither a port nor a parameter; the port message comes first.
        QTest::newRow("serial, no port before no parameter")
            << rtu << freshSettings << QString() << QStringLiteral("Please select sensor interface");
        QTest::newRow("serial, no parameter")
            << rtu << QStringLiteral("{\"sensor_interface\":2}") << QString() << noParameter;
        QTest::newRow("TCP, no parameter") << tcp << freshSettings << QString() << noParameter;
        // No host is stored, but the field opens with its default, so the row empties the field
        // before Apply.
        QTest::newRow("TCP, no host") << tcp << QStringLiteral("{\"parameters\":") + oneRecord + QStringLiteral("}")
                                      << QStringLiteral("slaveHostField")
                                      << QStringLiteral("Please enter a slave ip/host address!");
        QTest::newRow("TCP, no port") << tcp << QStringLiteral("{\"parameters\":") + oneRecord + QStringLiteral("}")
                                      << QStringLiteral("slavePortField")
                                      << QStringLiteral("Please enter a slave port!");
    }

    void applyRefuses()
    {
        QFETCH(int, type);
        QFETCH(QString, stored);
        QFETCH(QString, emptied);
        QFETCH(QString, message);
        MultipleModbusSensorForm *form = CHECKED_FOUND(openForm(type, stored));
        // An empty emptied means no field is cleared before Apply.
        if (!emptied.isEmpty()) {
            CHECKED_CHILD(form, QLineEdit, emptied)->clear();
        }
        QSignalSpy changes(&holder(), &DeviceSetupNotifier::changed);
        AppFixture::click(form, QStringLiteral("applyButton"));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), QStringLiteral("Warning"));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")), message);
        // A refused Apply emits no changed signal and leaves the stored text untouched.
        QCOMPARE(changes.size(), 0);
        QCOMPARE(appliedSettings(), stored);
    }

    void choosingNoPortAgainRefuses()
    {
        MultipleModbusSensorForm *form = CHECKED_FOUND(openForm(
            rtu, QStringLiteral("{\"sensor_interface\":1,\"parameters\":[") + recordText(1) + QStringLiteral("]}")));
        // Choosing -1 after a stored port brings back the "no port" refusal, even though a
        // parameter exists.
        chooseValue(control<ChoiceDropdown>(form, QStringLiteral("sensorInterfaceDropdown")), -1);
        AppFixture::click(form, QStringLiteral("applyButton"));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Please select sensor interface"));
    }

    void settingsText_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("written");
        // The expected text of record 9 as the form writes it: the same keys in the same order as
        // record().
        const QString one = recordText(9);
        const QString oneWritten = QStringLiteral(
            "{\"slave_id\":9,\"register_address\":100,\"quantity\":2,\"data_type\":7,\"endian_type\":2,"
            "\"timeout_milliseconds\":500,\"try_count\":3,\"measurement_code_id\":17,\"unit_id\":16,"
            "\"function_code\":4}");

        // For serial, slave_ip is dropped, and channel_count is rewritten from the number of
        // parameters (7 becomes 1). The keys come out in a fixed order whatever the stored order
        // was. The unedited wait time of 9999 is written as stored, since clamping happens only
        // when a field is left.
        QTest::newRow("serial, keys of the other type dropped, count recomputed")
            << rtu
            << QStringLiteral("{\"channel_count\":7,\"slave_ip\":\"1.2.3.4\",\"parameters\":[") + one
                + QStringLiteral("],\"sensor_interface\":2,\"wait_time_between_parameters\":9999}")
            << QStringList()
            << QStringLiteral("{\"channel_count\":1,\"sensor_interface\":2,\"wait_time_between_parameters\":9999,"
                              "\"modbus_base_address\":1,\"modbus_serial_buffer_processing_time\":250,\"parameters\":[")
                + oneWritten + QStringLiteral("]}");
        // Emptied fields write their defaults, wait time 50 and base address 1. A buffer time of
        // 5, below the hint, is written as typed.
        QTest::newRow("serial, emptied fields write their defaults")
            << rtu << QStringLiteral("{\"sensor_interface\":3,\"parameters\":[") + one + QStringLiteral("]}")
            << texts({ "waitTimeField=", "baseAddressField=", "bufferTimeField=5" })
            << QStringLiteral("{\"channel_count\":1,\"sensor_interface\":3,\"wait_time_between_parameters\":50,"
                              "\"modbus_base_address\":1,\"modbus_serial_buffer_processing_time\":5,\"parameters\":[")
                + oneWritten + QStringLiteral("]}");
        // A wait time stored as text does not make Apply ask first: the default 50 is written and
        // the changed signal fires once.
        QTest::newRow("serial, a stored text that is no number")
            << rtu
            << QStringLiteral("{\"sensor_interface\":1,\"wait_time_between_parameters\":\"soon\",\"parameters\":[")
                + one + QStringLiteral("]}")
            << QStringList()
            << QStringLiteral("{\"channel_count\":1,\"sensor_interface\":1,\"wait_time_between_parameters\":50,"
                              "\"modbus_base_address\":1,\"modbus_serial_buffer_processing_time\":250,\"parameters\":[")
                + oneWritten + QStringLiteral("]}");
        // For TCP, sensor_interface is dropped. A host of one blank and port 0 are written as
        // typed, and channel_count becomes 2 for the two records.
        QTest::newRow("TCP, a host of one blank and port 0")
            << tcp << QStringLiteral("{\"sensor_interface\":1,\"parameters\":[") + one + QStringLiteral(",") + one
                + QStringLiteral("]}")
            << texts({ "slaveHostField= ", "slavePortField=0", "baseAddressField=0", "waitTimeField=" })
            << QStringLiteral("{\"channel_count\":2,\"slave_ip\":\" \",\"slave_port\":0,"
                              "\"wait_time_between_parameters\":50,\"modbus_base_address\":0,\"parameters\":[")
                + oneWritten + QStringLiteral(",") + oneWritten + QStringLiteral("]}");
    }

    void settingsText()
    {
        QFETCH(int, type);
        QFETCH(QString, stored);
        QFETCH(QStringList, typed);
        QFETCH(QString, written);
        MultipleModbusSensorForm *form = CHECKED_FOUND(openForm(type, stored));
        // Each entry is "objectName=text"; an empty text after '=' clears the field.
        for (const QString &entry : typed) {
            auto *edit = CHECKED_CHILD(form, QLineEdit, entry.section(QLatin1Char('='), 0, 0));
            retype(edit, entry.section(QLatin1Char('='), 1));
        }
        QSignalSpy changes(&holder(), &DeviceSetupNotifier::changed);
        AppFixture::click(form, QStringLiteral("applyButton"));
        QVERIFY(!app().dialog(QStringLiteral("errorPopup")));
        // Exactly one changed signal per successful Apply.
        QCOMPARE(changes.size(), 1);
        QCOMPARE(appliedSettings(), written);
    }

    void incompleteSettingsAreNotOverwrittenUnasked()
    {
        // The only record lacks every key but slave_id, so reading is incomplete and the parameter
        // list opens empty.
        const QString stored = QStringLiteral("{\"sensor_interface\":2,\"parameters\":[{\"slave_id\":1}]}");
        MultipleModbusSensorForm *form = CHECKED_FOUND(openForm(rtu, stored));
        // A parameter is added so that Apply passes the no-parameter check and reaches the
        // question about replacing the stored settings.
        AppFixture::click(form, QStringLiteral("addParameterButton"));
        AppFixture::click(form, QStringLiteral("applyButton"));
        QCOMPARE(app().dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("The stored settings of this sensor could not be read completely. Replace them with "
                           "this form's settings?"));
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("cancelButton"));
        // Cancelling writes nothing; the stored text stays exactly as it was.
        QCOMPARE(appliedSettings(), stored);

        AppFixture::click(form, QStringLiteral("applyButton"));
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        // After confirming, only the added parameter is written (channel_count 1); the unreadable
        // record is replaced.
        QVERIFY(appliedSettings().startsWith(QStringLiteral("{\"channel_count\":1,\"sensor_interface\":2,")));
    }

    void addingStopsAt255()
    {
        // With 254 stored records, one more add reaches the limit of 255.
        MultipleModbusSensorForm *form = CHECKED_FOUND(openForm(rtu, storedWithRecords(254)));
        AppFixture::click(form, QStringLiteral("addParameterButton"));
        QCOMPARE(form->parameters().size(), 255);
        // The added parameter equals a default-constructed ModbusParameter.
        QCOMPARE(form->parameters().last(), ModbusParameter());
        QVERIFY(!app().dialog(QStringLiteral("infoPopup")));

        // Adding at 255 opens a warning and changes nothing.
        AppFixture::click(form, QStringLiteral("addParameterButton"));
        QCOMPARE(app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupTitle")), QStringLiteral("Warning"));
        QCOMPARE(app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Number of parameters cannot be greater than 255"));
        QCOMPARE(form->parameters().size(), 255);
    }

    void moreThan255StoredOpenAndApplyWhole()
    {
        // A list larger than the limit still opens whole; the limit applies only to adding.
        MultipleModbusSensorForm *form = CHECKED_FOUND(openForm(rtu, storedWithRecords(300)));
        QCOMPARE(form->parameters().size(), 300);
        AppFixture::click(form, QStringLiteral("addParameterButton"));
        QCOMPARE(form->parameters().size(), 300);
        // The limit warning must be dismissed before Apply can be clicked.
        app().pressDialogButton(QStringLiteral("infoPopup"), QStringLiteral("understandButton"));
        AppFixture::click(form, QStringLiteral("applyButton"));
        const Json written = Json::parse(appliedSettings().toStdString());
        // Apply writes all 300 records and counts all of them, not just 255.
        QCOMPARE(written["channel_count"].get<int>(), 300);
        QCOMPARE(int(written["parameters"].size()), 300);
        QCOMPARE(written["parameters"][299]["slave_id"].get<int>(), 299 % 256);
    }

    void tableShowsNames()
    {
        Json unnamed = record(2);
        // Data type 9, function code 6 and unit 99 have no entry in the form's lists, so their
        // cells show N/A in the second row.
        unnamed["data_type"] = 9;
        unnamed["function_code"] = 6;
        unnamed["unit_id"] = 99;
        MultipleModbusSensorForm *form = CHECKED_FOUND(openForm(tcp,
            QStringLiteral("{\"parameters\":[%1,%2]}").arg(recordText(1), QString::fromStdString(unnamed.dump()))));
        // Cells in order: slave id, function code, register address, quantity, data type, endian
        // type, timeout, measurement code, unit, try count.
        QCOMPARE(rowTexts(*CHECKED_FOUND(parameterTable(form)), 0),
            texts({ "1", "Read Input Regs. (0x04)", "100", "2", "32 Bit Float", "Little-endian", "500", "Water Level",
                "m", "3" }));
        QCOMPARE(rowTexts(*CHECKED_FOUND(parameterTable(form)), 1),
            texts({ "2", "N/A", "100", "2", "N/A", "Little-endian", "500", "Water Level", "N/A", "3" }));
    }

    void narrowCards()
    {
        // A 600-pixel window is narrow enough for the table to lay rows out as cards, each with a
        // header strip.
        app().navigator()->window()->resize(600, 900);
        MultipleModbusSensorForm *form = CHECKED_FOUND(
            openForm(tcp, QStringLiteral("{\"parameters\":[%1,%2]}").arg(recordText(1), recordText(2))));
        KorvalisResposiveTable *parameters = CHECKED_FOUND(parameterTable(form));
        QVERIFY(!parameters->isWideLayout());
        // The header of the second card; card names count from 1.
        auto *header = CHECKED_CHILD(parameters, QWidget, "tableCardHeader_1");
        // The strip draws the card's name; assistive technology reads it there, before the button.
        QCOMPARE(drawnTexts(header), QStringList { QStringLiteral("Parameter: 2") });
        QCOMPARE(
            QAccessible::queryAccessibleInterface(header)->text(QAccessible::Name), QStringLiteral("Parameter: 2"));
        // The delete button in a card's header removes that card's parameter, here slave 2,
        // leaving slave 1.
        AppFixture::click(header, QStringLiteral("deleteParameterButton"));
        QCOMPARE(form->parameters().size(), 1);
        QCOMPARE(form->parameters().first().slaveId, 1);
    }

    void deletion_data()
    {
        QTest::addColumn<QList<DeviceChannel>>("channels");
        // deleted is the 0-based row whose delete button is pressed. asked lists the channel names
        // the warning names, and an empty value means no question is expected.
        QTest::addColumn<int>("deleted");
        QTest::addColumn<QString>("asked");

        QTest::newRow("no channels") << QList<DeviceChannel>() << 1 << QString();
        // Channel number 1 belongs to the first parameter. Deleting the second leaves it in place,
        // so nothing is asked.
        QTest::newRow("a channel of an earlier parameter")
            << QList<DeviceChannel> { channel(QStringLiteral("Level"), 1, 1) } << 1 << QString();
        // Only channels of sensor 1 count; a channel of sensor 2 is ignored even at number 3.
        QTest::newRow("a channel of another sensor")
            << QList<DeviceChannel> { channel(QStringLiteral("Flow"), 2, 3) } << 0 << QString();
        QTest::newRow("a channel of the parameter")
            << QList<DeviceChannel> { channel(QStringLiteral("Level"), 1, 2) } << 1 << QStringLiteral("Level");
        // Names follow the order of the channel list, not their numbers: Flow (3) before Speed
        // (2). Level, at number 1, is left out.
        QTest::newRow("channels of later parameters")
            << QList<DeviceChannel> { channel(QStringLiteral("Level"), 1, 1), channel(QStringLiteral("Flow"), 1, 3),
                   channel(QStringLiteral("Speed"), 1, 2) }
            << 1 << QStringLiteral("Flow, Speed");
    }

    void deletion()
    {
        QFETCH(QList<DeviceChannel>, channels);
        QFETCH(int, deleted);
        QFETCH(QString, asked);
        // Tall enough that the table's rows are on screen for the clicks.
        app().navigator()->window()->resize(1280, 2000);
        MultipleModbusSensorForm *form = CHECKED_FOUND(openForm(rtu,
            QStringLiteral("{\"sensor_interface\":1,\"parameters\":[%1,%2,%3]}")
                .arg(recordText(1), recordText(2), recordText(3)),
            channels));
        // The slave ids expected after the deletion, since record(n) carries slave id n.
        QList<int> left { 1, 2, 3 };
        left.removeAt(deleted);
        const auto slaves = [form] {
            QList<int> ids;
            for (const ModbusParameter &parameter : form->parameters()) {
                ids.append(int(parameter.slaveId));
            }
            return ids;
        };
        // The row is looked up again on each press, because the test presses delete a second time
        // after cancelling.
        const auto pressDelete = [this, form, deleted] {
            AppFixture::click(
                CheckedChild::find<QWidget>(parameterTable(form), QStringLiteral("tableRow_%1").arg(deleted)),
                QStringLiteral("deleteParameterButton"));
        };
        pressDelete();
        // With no channel affected, the row goes at once and two table rows remain.
        if (asked.isEmpty()) {
            QVERIFY(!app().dialog(QStringLiteral("questionPopup")));
            QCOMPARE(slaves(), left);
            QCOMPARE(CHECKED_FOUND(parameterTable(form))
                         ->findChildren<QWidget *>(QRegularExpression(QStringLiteral("^tableRow_")))
                         .size(),
                2);
            return;
        }
        QCOMPARE(app().dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupTitle")),
            QStringLiteral("Warning"));
        QVERIFY(app()
                    .dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupMessage"))
                    .startsWith(QStringLiteral("These channels of the setup read this parameter or a later one: ")
                        + asked + QStringLiteral(". ")));
        // Cancelling keeps all three parameters; pressing delete again and confirming then removes
        // the row.
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("cancelButton"));
        QCOMPARE(slaves(), QList<int>({ 1, 2, 3 }));
        pressDelete();
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        QCOMPARE(slaves(), left);
        // The channels keep their numbers: nothing of the setup changes before Apply.
        QVERIFY(holder().setupDetail().channels == channels);
    }

    void deletingTheOnlyParameterLeavesNoneToApply()
    {
        MultipleModbusSensorForm *form = CHECKED_FOUND(
            openForm(rtu, QStringLiteral("{\"sensor_interface\":1,\"parameters\":[%1]}").arg(recordText(1))));
        // With one row there is only one delete button, so it is found directly in the table.
        AppFixture::click(parameterTable(form), QStringLiteral("deleteParameterButton"));
        AppFixture::click(form, QStringLiteral("applyButton"));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("You have not added a parameter, try adding one"));
    }

    void editorOpensWithTheRecord()
    {
        Json unlisted = record(4);
        // No data type entry is 0, so the editor has nothing to show for it.
        unlisted["data_type"] = 0;
        MultipleModbusSensorForm *form = CHECKED_FOUND(openForm(rtu,
            QStringLiteral("{\"sensor_interface\":1,\"parameters\":[%1,%2]}")
                .arg(recordText(1), QString::fromStdString(unlisted.dump()))));
        ParameterEditForm *editor = CHECKED_FOUND(openEditor(form, 1));
        QVERIFY(editor);
        // The second row's record, slave 4, fills the editor's fields.
        QCOMPARE(CHECKED_CHILD(editor, QLineEdit, "slaveIdField")->text(), QStringLiteral("4"));
        QCOMPARE(CHECKED_CHILD(editor, QLineEdit, "registerAddressField")->text(), QStringLiteral("100"));
        QCOMPARE(CHECKED_CHILD(editor, QLineEdit, "timeoutField")->text(), QStringLiteral("500"));
        QCOMPARE(CHECKED_CHILD(editor, ChoiceDropdown, "functionCodeDropdown")->currentText(),
            QStringLiteral("Read Input Regs. (0x04)"));
        // A data type no entry carries shows none and is handed back as it is.
        QCOMPARE(CHECKED_CHILD(editor, ChoiceDropdown, "dataTypeDropdown")->currentIndex(), -1);
        // The unlisted data type comes back unchanged: the editor's parameter still equals the
        // stored record.
        QCOMPARE(editor->parameter(), form->parameters().at(1));
        // Every unit whatever the code, after the placeholder; choosing a code keeps the unit.
        auto *units = CHECKED_CHILD(editor, ChoiceDropdown, "unitDropdown");
        // 54 entries: the placeholder plus every unit. The list does not shrink when a measurement
        // code is chosen, and the chosen unit 16 is kept.
        QCOMPARE(units->count(), 54);
        chooseValue(control<ChoiceDropdown>(editor, QStringLiteral("measurementCodeDropdown")), 3);
        QCOMPARE(units->count(), 54);
        QCOMPARE(units->intValue(), 16);
    }

    void editorCorrections_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("whileTyping");
        QTest::addColumn<QString>("afterLeaving");

        // Slave id: at most 255 and three digits. A fourth digit is refused rather than clamped.
        QTest::newRow("slave id above 255") << "slaveIdField"
                                            << "300"
                                            << "255"
                                            << "255";
        QTest::newRow("slave id with leading zeros") << "slaveIdField"
                                                     << "007"
                                                     << "7"
                                                     << "7";
        QTest::newRow("slave id, a fourth digit") << "slaveIdField"
                                                  << "1234"
                                                  << "123"
                                                  << "123";
        // Quantity and try count are raised from 0 to 1 while typing.
        QTest::newRow("quantity 0") << "quantityField"
                                    << "0"
                                    << "1"
                                    << "1";
        QTest::newRow("quantity above 65535") << "quantityField"
                                              << "99999"
                                              << "65535"
                                              << "65535";
        QTest::newRow("register address 0") << "registerAddressField"
                                            << "0"
                                            << "0"
                                            << "0";
        QTest::newRow("register address above 65535") << "registerAddressField"
                                                      << "99999"
                                                      << "65535"
                                                      << "65535";
        // The timeout minimum of 250 is applied only when the field is left, unlike the quantity
        // minimum.
        QTest::newRow("timeout below 250 until left") << "timeoutField"
                                                      << "100"
                                                      << "100"
                                                      << "250";
        QTest::newRow("timeout above 65535") << "timeoutField"
                                             << "99999"
                                             << "65535"
                                             << "65535";
        QTest::newRow("try count 0") << "tryCountField"
                                     << "0"
                                     << "1"
                                     << "1";
        // The try count takes a single digit, so a second digit is refused.
        QTest::newRow("try count, one digit") << "tryCountField"
                                              << "34"
                                              << "3"
                                              << "3";
        QTest::newRow("letters") << "registerAddressField"
                                 << "1a2"
                                 << "12"
                                 << "12";
    }

    void editorCorrections()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, whileTyping);
        QFETCH(QString, afterLeaving);
        MultipleModbusSensorForm *form
            = CHECKED_FOUND(openForm(tcp, QStringLiteral("{\"parameters\":[%1]}").arg(recordText(1))));
        // Corrections are checked in the first row's editor of a TCP form; the interface type does
        // not change the editor.
        auto *edit = CHECKED_CHILD(CHECKED_FOUND(openEditor(form, 0)), QLineEdit, field);
        retype(edit, typed);
        QCOMPARE(edit->text(), whileTyping);
        QCOMPARE(edit->cursorPosition(), int(whileTyping.size()));
        leaveField(edit);
        QCOMPARE(edit->text(), afterLeaving);
    }

    void editorApplyFallsBack()
    {
        MultipleModbusSensorForm *form
            = CHECKED_FOUND(openForm(tcp, QStringLiteral("{\"parameters\":[%1]}").arg(recordText(1))));
        ParameterEditForm *editor = CHECKED_FOUND(openEditor(form, 0));
        for (const char *field : { "slaveIdField", "registerAddressField", "quantityField", "timeoutField", "tryCountField" }) {
            // Every numeric field is emptied, and every dropdown set to no choice below.
            CHECKED_CHILD(editor, QLineEdit, field)->clear();
        }
        for (const char *dropdown :
            { "dataTypeDropdown", "endianTypeDropdown", "measurementCodeDropdown", "unitDropdown", "functionCodeDropdown" }) {
            chooseValue(control<ChoiceDropdown>(editor, QString::fromLatin1(dropdown)), -1);
        }
        // What the editor writes from empty input: slave 0, register 0, quantity 10, timeout 1000,
        // try count 1, dropdowns -1. The function code falls back to 3 instead of -1.
        ModbusParameter expected;
        expected.slaveId = 0;
        expected.registerAddress = 0;
        expected.quantity = 10;
        expected.timeoutMilliseconds = 1000;
        expected.tryCount = 1;
        expected.dataType = -1;
        expected.endianType = -1;
        expected.measurementCodeId = -1;
        expected.unitId = -1;
        expected.functionCode = 3;
        AppFixture::click(editor, QStringLiteral("parameterApplyButton"));
        QCOMPARE(form->parameters().first(), expected);
    }

    void editorSaveReplacesTheRowAndClosesIt()
    {
        MultipleModbusSensorForm *form = CHECKED_FOUND(openForm(
            rtu, QStringLiteral("{\"sensor_interface\":1,\"parameters\":[%1,%2]}").arg(recordText(1), recordText(2))));
        // Two rows open, one edited and applied: both close, and the other record is untouched.
        CHECKED_FOUND(parameterTable(form))->toggleRow(0);
        // Row 0 is already open, so opening row 1 leaves two editors in the table.
        ParameterEditForm *editor = CHECKED_FOUND(openEditor(form, 1));
        QCOMPARE(CHECKED_FOUND(parameterTable(form))->findChildren<ParameterEditForm *>().size(), 2);
        auto *slave = CHECKED_CHILD(editor, QLineEdit, "slaveIdField");
        retype(slave, QStringLiteral("42"));
        // Endian value 4 shows in the table as "Little-endian byte swap", checked in cell 5 below.
        chooseValue(control<ChoiceDropdown>(editor, QStringLiteral("endianTypeDropdown")), 4);
        AppFixture::click(editor, QStringLiteral("parameterApplyButton"));
        // Applying one editor closes both open rows.
        QVERIFY(CHECKED_FOUND(parameterTable(form))->findChildren<ParameterEditForm *>().isEmpty());
        QCOMPARE(rowTexts(*CHECKED_FOUND(parameterTable(form)), 1).value(0), QStringLiteral("42"));
        QCOMPARE(rowTexts(*CHECKED_FOUND(parameterTable(form)), 1).value(5), QStringLiteral("Little-endian byte swap"));
        QCOMPARE(form->parameters().at(0).slaveId, 1);
        // Nothing reaches the setup before the form's own Apply.
        QCOMPARE(appliedSettings().count(QStringLiteral("\"slave_id\":42")), 0);
        AppFixture::click(form, QStringLiteral("applyButton"));
        QCOMPARE(appliedSettings().count(QStringLiteral("\"slave_id\":42")), 1);
    }

    void editorClosedUnappliedKeepsTheRecord()
    {
        MultipleModbusSensorForm *form
            = CHECKED_FOUND(openForm(tcp, QStringLiteral("{\"parameters\":[%1]}").arg(recordText(1))));
        auto *slave = CHECKED_CHILD(CHECKED_FOUND(openEditor(form, 0)), QLineEdit, "slaveIdField");
        retype(slave, QStringLiteral("42"));
        // Closing the row without the editor's Apply discards the typed 42.
        CHECKED_FOUND(parameterTable(form))->toggleRow(0);
        AppFixture::settle();
        // Reopening builds the editor from the record again, so it shows slave 1.
        QCOMPARE(
            CHECKED_CHILD(CHECKED_FOUND(openEditor(form, 0)), QLineEdit, "slaveIdField")->text(), QStringLiteral("1"));
        QCOMPARE(form->parameters().first().slaveId, 1);
    }

    // The channel form offers one source per parameter the Modbus form applied, numbered in list order.
    void channelFormListsOneSourcePerParameter()
    {
        // Three records, then a fourth added and the first deleted: the list becomes records 2 and
        // 3 followed by the new parameter.
        MultipleModbusSensorForm *form = CHECKED_FOUND(openForm(
            tcp, QStringLiteral("{\"parameters\":[%1,%2,%3]}").arg(recordText(1), recordText(2), recordText(3))));
        AppFixture::click(form, QStringLiteral("addParameterButton"));
        AppFixture::click(CHECKED_CHILD(CHECKED_FOUND(parameterTable(form)), QWidget, "tableRow_0"),
            QStringLiteral("deleteParameterButton"));
        AppFixture::click(form, QStringLiteral("applyButton"));

        // The channel refers to sensor 1, parameter number 3.
        holder().setChannels({ channel(QStringLiteral("Level"), 1, 3) });
        // The channels step is entered only after the Modbus form has applied its list.
        m_fixture->walkTo(SetupWizardFixture::ChannelsStep);
        auto *sources = CHECKED_CHILD(
            CHECKED_FOUND(m_fixture->openRow<ChannelEditForm>(0)), ChoiceDropdown, "dataSourceDropdown");
        // A placeholder first, then one entry per applied parameter, numbered from 1 in list
        // order.
        QCOMPARE(entries(sources),
            texts({ "Please Make a Choice!", "Sensör - 1 / Parametre - 1", "Sensör - 1 / Parametre - 2",
                "Sensör - 1 / Parametre - 3" }));
        // The channel still refers to the third number, which is now the new parameter.
        QCOMPARE(sources->currentText(), QStringLiteral("Sensör - 1 / Parametre - 3"));
    }

    void createdSetupCarriesTheModbusSensor_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("settings");
        // %1 is filled twice with the form's new record. channel_count is 2 for the two added
        // parameters.
        QTest::newRow("serial") << rtu
                                << QStringLiteral(
                                       "{\"channel_count\":2,\"sensor_interface\":3,\"wait_time_between_parameters\":50,"
                                       "\"modbus_base_address\":1,\"modbus_serial_buffer_processing_time\":250,"
                                       "\"parameters\":[%1,%1]}");
        QTest::newRow("TCP") << tcp
                             << QStringLiteral("{\"channel_count\":2,\"slave_ip\":\"127.0.0.1\",\"slave_port\":502,"
                                               "\"wait_time_between_parameters\":50,\"modbus_base_address\":1,"
                                               "\"parameters\":[%1,%1]}");
    }

    void createdSetupCarriesTheModbusSensor()
    {
        QFETCH(int, type);
        QFETCH(QString, settings);
        // Opens the sensors step of a setup being created, not an edit of a stored one.
        QVERIFY(m_fixture->openStep());
        m_fixture->addSensor(type);
        auto *form = m_fixture->openRow<MultipleModbusSensorForm>(0);
        QVERIFY(form);
        // Only the serial form has a port dropdown; without a port, Apply would refuse.
        if (type == rtu) {
            chooseValue(control<ChoiceDropdown>(form, QStringLiteral("sensorInterfaceDropdown")), 3);
        }
        AppFixture::click(form, QStringLiteral("addParameterButton"));
        AppFixture::click(form, QStringLiteral("addParameterButton"));
        // Two default parameters are added, then applied into the setup before saving.
        AppFixture::click(form, QStringLiteral("applyButton"));

        QVERIFY(m_fixture->save());
        // The fake logger keeps every setup it received. The sensor sent with the last one is
        // checked.
        const Json &sent = m_fixture->logger().state().area<FakeSetupState>().setups.last()["sensors"][0];
        // The text of the record the form creates on Add.
        const QString newRecord = QStringLiteral(
            "{\"slave_id\":1,\"register_address\":1,\"quantity\":4,\"data_type\":1,\"endian_type\":1,"
            "\"timeout_milliseconds\":1000,\"try_count\":1,\"measurement_code_id\":1,\"unit_id\":1,"
            "\"function_code\":3}");
        QCOMPARE(sent["sensor_type"].get<int>(), type);
        // arg() replaces both %1 markers with the same record.
        QCOMPARE(QString::fromStdString(sent["sensor_settings_as_jsonstr"].get<std::string>()), settings.arg(newRecord));
    }
};

// QTEST_MAIN supplies main(). The .moc include below is needed because this Q_OBJECT class is
// declared in a .cpp file.
QTEST_MAIN(TestModbusSensorForms)
#include "tst_modbus_sensor_forms.moc"
