// The virtual sensors step of the setup wizard and the virtual sensor form, against the fake logger:
// new ids, adding and removing virtual sensors, the table's cells, the form's checks in order, the
// settings texts it writes, reopening a stored virtual sensor, and the logger's table files in its
// dropdown and in a created setup.

#include "support/checked_child.h"
#include "support/label_lookup.h"
#include "support/setup_wizard_fixture.h"
#include "support/texts.h"

#include "components/choice_dropdown.h"
#include "components/device_setup_steps/virtual_sensor_edit_form.h"
#include "components/korvalis_resposive_table.h"
#include "components/number_field.h"
#include "components/popup_dialog.h"
#include "constants/avaiable_sensor_manager.h"
#include "constants/measurement_manager.h"
#include "providers/device_setup_notifier.h"
#include "routes/fake_key_value_table_state.h"
#include "routes/fake_setup_state.h"
#include "screens/edit_create_setup_screen.h"

#include <QAbstractButton>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using Json = nlohmann::ordered_json;

namespace {

// The route the fake logger serves the key-value table file list on; tableFilesComeFromTheLogger
// sets a fault on it so that the read made while the wizard opens fails.
const QString tablesPath = QStringLiteral("/api/v1/key-value-table-file");

// Builds a table file record with only its file name and table name set, so
// tableFilesComeFromTheLogger can seed the notifier with one record that the logger's own list
// does not contain and tell the two lists apart.
DeviceKeyValueTableFile tableFile(const QString &fileName, const QString &tableName)
{
    DeviceKeyValueTableFile file;
    file.fileName = fileName;
    file.tableName = tableName;
    return file;
}

// An analog sensor (one channel) and a Pelkan-3 probe (level, temperature, conductivity): the form
// offers four sources, the probe's third channel last.
QList<DeviceSensor> twoSensors()
{
    // Sensor ids 1 and 5 are what the apply tests' parent checks expect: source 0 is sensor 1's
    // only channel, and sources 1 to 3 are sensor 5's three channels in order.
    return { makeSensor(1, 6), makeSensor(5, 3) };
}

} // namespace

// Every test function, and every data row of a data-driven one, gets a new fixture from init() and
// loses it in cleanup(), so notifier contents, fake logger state and open dialogs never carry over
// from one row to the next.
class TestVirtualSensors : public QObject
{
    Q_OBJECT

    std::unique_ptr<SetupWizardFixture> m_fixture;

    // These accessors forward to the fixture and are only usable between init() and cleanup(),
    // while m_fixture is set.
    AppFixture &app() { return m_fixture->app(); }
    FakeLogger &logger() { return m_fixture->logger(); }
    DeviceSetupNotifier &holder() { return m_fixture->holder(); }
    KorvalisResposiveTable *table() { return m_fixture->table(); }

    // The wizard on its virtual sensors step; the logger's table files are read as it opens.
    EditCreateSetupScreen *openStep() { return m_fixture->openStep(SetupWizardFixture::VirtualSensorsStep); }
    VirtualSensorEditForm *openRow(int index) { return m_fixture->openRow<VirtualSensorEditForm>(index); }

    // The wizard's step with the form of the document's only virtual sensor open; the logger has the
    // two table files of init().
    VirtualSensorEditForm *openForm(const DeviceVirtualSensor &stored)
    {
        // Sensors and virtual sensors go into the notifier before the step opens, so the table and
        // the form are built from them.
        holder().setSensors(twoSensors());
        holder().setVirtualSensors({ stored });
        // A step that fails to open yields null instead of a form, which the callers'
        // CHECKED_FOUND turns into a test failure.
        return openStep() ? openRow(0) : nullptr;
    }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<SetupWizardFixture>();
        // Each entry is an array of file name, table name and a number, in that order; the
        // dropdown shows them as the table name followed by the file name in parentheses, as
        // tableFilesComeFromTheLogger checks.
        logger().state().area<FakeKeyValueTableState>().files = Json::array({
            Json::array({ "kv_koprubasi.db", "Köprübaşı debi", 16 }),
            Json::array({ "kv_baraj_hacim.db", "Baraj hacim", 20 }),
        });
    }
    // Resetting destroys the fixture and with it the wizard, the notifier and the fake logger
    // after every row.
    void cleanup() { m_fixture.reset(); }

    void addingEachType_data()
    {
        QTest::addColumn<int>("sensorType");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tileLine");
        // Types 1 and 2 are table based, and their forms show a key-value table dropdown; type 3
        // has none, as newSensorOpensWithTheStartValues checks.
        QTest::newRow("level/flow table")
            << 1 << QStringLiteral("Table Level/Flow") << QStringLiteral("Water Flow, Water Amount");
        QTest::newRow("level/capacity table")
            << 2 << QStringLiteral("Table Level/Capacity") << QStringLiteral("Water Capacity, Water Flow");
        QTest::newRow("reservoir fullness") << 3 << QStringLiteral("Reservoir Occupancy Rate Calculator with Level")
                                            << QStringLiteral("Reservoir Fill Rate");
    }

    void addingEachType()
    {
        QFETCH(int, sensorType);
        QFETCH(QString, name);
        QFETCH(QString, tileLine);
        // The parent is the first physical sensor, whatever it measures.
        holder().setSensors({ makeSensor(4, 8), makeSensor(2, 4) });
        EditCreateSetupScreen *wizard = openStep();
        QVERIFY(table());
        // Adding twice shows that new ids count up from 1001: the first added sensor gets 1001,
        // the second 1002, and the second table row is checked below.
        for (int added = 0; added < 2; ++added) {
            AppFixture::click(wizard, QStringLiteral("addVirtualSensorButton"));
            PopupDialog *dialog = app().dialog(QStringLiteral("addVirtualSensorDialog"));
            QVERIFY(dialog);
            // The dialog offers exactly three tiles whatever type the row picks.
            QCOMPARE(dialog->findChildren<QAbstractButton *>(QRegularExpression(QStringLiteral("^virtualSensorTile_")))
                         .size(),
                3);
            auto *tile = CHECKED_CHILD(dialog, QAbstractButton, QStringLiteral("virtualSensorTile_%1").arg(sensorType));
            QCOMPARE(tile->accessibleName(), name);
            QCOMPARE(tile->accessibleDescription(), tileLine);
            AppFixture::click(dialog, tile->objectName());
            // Picking a tile closes the add dialog at once, so the next pass finds it newly
            // opened.
            QVERIFY(!app().dialog(QStringLiteral("addVirtualSensorDialog")));
        }

        const QList<DeviceVirtualSensor> &sensors = holder().setupDetail().virtualSensors;
        QCOMPARE(sensors.size(), 2);
        for (int index = 0; index < 2; ++index) {
            // Both new sensors take the picked type and sensor 4 as parent, because it is listed
            // first, even though sensor 2 has a lower id and a different type.
            QVERIFY(sensors.at(index) == makeVirtualSensor(1001 + index, sensorType, 4));
        }
        QWidget *line = m_fixture->row(1);
        QVERIFY(line);
        // Row 1's cells are its id 1002, the tile's name and the parent's id with its sensor
        // type's name.
        QCOMPARE(labelTexts(*line, "stepCell"),
            QStringList(
                { QStringLiteral("Virtual Sensor - 1002"), name, QStringLiteral("Sensor - 4 / Pulse Reader") }));
    }

    void addingNeedsAPhysicalSensor()
    {
        // One virtual sensor exists beforehand, so the test can show that a refused add leaves the
        // list at one.
        holder().setVirtualSensors({ makeVirtualSensor(1001, 1) });
        EditCreateSetupScreen *wizard = openStep();
        // The physical sensors are removed after the step is built, so the refusal comes from a
        // check made when the add button is pressed.
        holder().setSensors({});
        AppFixture::click(wizard, QStringLiteral("addVirtualSensorButton"));
        // No tile dialog opens; an error popup with the message shows instead.
        QVERIFY(!app().dialog(QStringLiteral("addVirtualSensorDialog")));
        m_fixture->expectError(QStringLiteral("To add a virtual sensor, add at least one sensor!"));
        QCOMPARE(holder().setupDetail().virtualSensors.size(), 1);
    }

    void sourceAndTypeCells_data()
    {
        QTest::addColumn<int>("virtualType");
        QTest::addColumn<int>("parentId");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<bool>("sourceFound");
        // Sensors 1, 5 and 7 are set in the test; 9 is absent, and sensor 7 has type 42, which the
        // catalogue lacks, so a parent of unknown type reads as not found just like a missing one.
        QTest::newRow("a catalogue parent")
            << 2 << 5
            << QStringList({ QStringLiteral("Virtual Sensor - 1001"), QStringLiteral("Table Level/Capacity"),
                   QStringLiteral("Sensor - 5 / Korvalis Pelkan-3") })
            << true;
        QTest::newRow("a parent the setup lacks")
            << 3 << 9
            << QStringList({ QStringLiteral("Virtual Sensor - 1001"),
                   QStringLiteral("Reservoir Occupancy Rate Calculator with Level"),
                   QStringLiteral("Source sensor not found!") })
            << false;
        QTest::newRow("a parent of unknown type")
            << 1 << 7
            << QStringList({ QStringLiteral("Virtual Sensor - 1001"), QStringLiteral("Table Level/Flow"),
                   QStringLiteral("Source sensor not found!") })
            << false;
        // Virtual type 4 has no catalogue entry, so its type cell reads Unknown, while its parent,
        // sensor 1, is still found and named.
        QTest::newRow("a type the catalogue lacks")
            << 4 << 1
            << QStringList({ QStringLiteral("Virtual Sensor - 1001"), QStringLiteral("Unknown"),
                   QStringLiteral("Sensor - 1 / Analog 4-20 mA Sensor") })
            << true;
    }

    void sourceAndTypeCells()
    {
        QFETCH(int, virtualType);
        QFETCH(int, parentId);
        QFETCH(QStringList, cells);
        QFETCH(bool, sourceFound);
        holder().setSensors({ makeSensor(1, 6), makeSensor(5, 3), makeSensor(7, 42) });
        holder().setVirtualSensors({ makeVirtualSensor(1001, virtualType, parentId) });
        QVERIFY(openStep());
        QWidget *line = m_fixture->row(0);
        QVERIFY(line);
        // A found source is the third stepCell label, a missing one is a separate
        // sourceSensorMissing label; joining both lists lets one expected list cover either case.
        QCOMPARE(labelTexts(*line, "stepCell") + labelTexts(*line, "sourceSensorMissing"), cells);
        if (!sourceFound) {
            // The missing-source label must be drawn in exactly this colour.
            QCOMPARE(labelColor(*line, "sourceSensorMissing"), QColor(0xF4, 0x43, 0x36).rgb());
        }
    }

    void removal_data()
    {
        QTest::addColumn<bool>("editMode");
        QTest::addColumn<int>("rowIndex");
        QTest::addColumn<bool>("removable");
        // The setup is first loaded in edit mode and then switched to create mode, so virtual
        // sensor 1001, which the edited setup had, is removable again.
        QTest::newRow("create mode, after an earlier edit") << false << 0 << true;
        // In edit mode, 1001 came with the edited setup, so deleting it only shows a warning and
        // nothing is removed.
        QTest::newRow("edit mode, the logger's own") << true << 0 << false;
        // In edit mode, 1002 was not in the edited setup, so it can be removed like any new
        // sensor.
        QTest::newRow("edit mode, added during the edit") << true << 1 << true;
    }

    void removal()
    {
        QFETCH(bool, editMode);
        QFETCH(int, rowIndex);
        QFETCH(bool, removable);
        DeviceSetupDetail edited;
        edited.setup.setupId = QStringLiteral("setup-1");
        edited.sensors = { makeSensor(1, 6) };
        edited.virtualSensors = { makeVirtualSensor(1001, 1) };
        holder().setDetailAsEditMode(edited);
        if (!editMode) {
            // Create mode sets sensor 1 again after the switch, so both modes end up with the same
            // physical sensor.
            holder().setDetailAsCreateMode();
            holder().setSensors({ makeSensor(1, 6) });
        }
        // Both modes then hold 1001 at row 0 and 1002 at row 1.
        holder().setVirtualSensors({ makeVirtualSensor(1001, 1), makeVirtualSensor(1002, 3) });
        QVERIFY(openStep());
        // The row index picks the id: row 1 is sensor 1002.
        const int sensorId = 1001 + rowIndex;

        QWidget *line = m_fixture->row(rowIndex);
        QVERIFY(line);
        AppFixture::click(line, QStringLiteral("deleteVirtualSensorButton"));
        if (!removable) {
            QCOMPARE(
                app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupTitle")), QStringLiteral("Warning"));
            QCOMPARE(app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupMessage")),
                QStringLiteral("Pre-attached sensors cannot be removed.\nThis requires a new installation."));
            // Dismissing the warning leaves both virtual sensors in place.
            app().pressDialogButton(QStringLiteral("infoPopup"), QStringLiteral("understandButton"));
            QCOMPARE(holder().setupDetail().virtualSensors.size(), 2);
            return;
        }
        QCOMPARE(app().dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupTitle")),
            QStringLiteral("To be removed!"));
        QCOMPARE(app().dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Virtual Sensor-%1 are you sure you want to delete the sensor").arg(sensorId));
        // Cancelling the question first shows it changes nothing; the delete is then pressed again
        // and confirmed.
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("cancelButton"));
        QCOMPARE(holder().setupDetail().virtualSensors.size(), 2);

        // The row is looked up again rather than reusing line.
        AppFixture::click(m_fixture->row(rowIndex), QStringLiteral("deleteVirtualSensorButton"));
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        QCOMPARE(holder().setupDetail().virtualSensors.size(), 1);
        // Only the other virtual sensor remains.
        QVERIFY(holder().setupDetail().virtualSensors.first().sensorId != sensorId);
    }

    void tableLayoutByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        // The two rows sit on either side of the layout switch: 576 pixels gives the wide table,
        // 575 the card layout.
        QTest::newRow("576 wide") << 576 << true;
        QTest::newRow("575 wide") << 575 << false;
    }

    void tableLayoutByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        holder().setSensors({ makeSensor(1, 6) });
        holder().setVirtualSensors({ makeVirtualSensor(1001, 3) });
        // The window gets its width before the step opens.
        app().navigator()->window()->resize(width, 800);
        QVERIFY(openStep());
        KorvalisResposiveTable *virtualSensors = CHECKED_FOUND(table());
        QCOMPARE(virtualSensors->isWideLayout(), wide);
        if (!wide) {
            // The card's header strip names the virtual sensor as a sensor and holds the delete control.
            auto *header = CHECKED_CHILD(virtualSensors, QWidget, "tableCardHeader_0");
            // The card title reads "Sensor - 1001", not the row cell's "Virtual Sensor - 1001".
            QCOMPARE(labelText(*header, "virtualSensorCardTitle"), QStringLiteral("Sensor - 1001"));
            QVERIFY(header->findChild<QWidget *>(QStringLiteral("deleteVirtualSensorButton")));
        }
    }

    void newSensorOpensWithTheStartValues_data()
    {
        QTest::addColumn<int>("sensorType");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("texts");
        // Start values by type: type 1's interval field shows 3600, type 2's capacities 0.0 each,
        // and type 3's maximum is empty.
        QTest::newRow("level/flow table")
            << 1 << QStringList({ QStringLiteral("recordPeriodField") }) << QStringList({ QStringLiteral("3600") });
        QTest::newRow("level/capacity table")
            << 2 << QStringList({ QStringLiteral("maxCapacityField"), QStringLiteral("deadCapacityField") })
            << QStringList({ QStringLiteral("0.0"), QStringLiteral("0.0") });
        QTest::newRow("reservoir fullness")
            << 3 << QStringList({ QStringLiteral("maxValueField") }) << QStringList({ QString() });
    }

    void newSensorOpensWithTheStartValues()
    {
        QFETCH(int, sensorType);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, texts);
        VirtualSensorEditForm *form = CHECKED_FOUND(openForm(makeVirtualSensor(1001, sensorType)));
        auto *source = CHECKED_CHILD(form, ChoiceDropdown, "sourceSensorDropdown");
        // Value -1 together with the placeholder text means no source is chosen yet.
        QCOMPARE(source->intValue(), -1);
        QCOMPARE(source->currentText(), QStringLiteral("Please Make a Choice!"));
        if (auto *file = control<ChoiceDropdown>(form, "keyValueTableDropdown")) {
            QCOMPARE(file->currentText(), QStringLiteral("Please Make a Choice!"));
        }
        // The file dropdown exists for types 1 and 2 only.
        QCOMPARE(bool(control<ChoiceDropdown>(form, "keyValueTableDropdown")), sensorType != 3);
        QStringList shown;
        for (const QString &name : fields) {
            auto *number = CHECKED_CHILD(form, NumberField, name);
            shown.append(number->text());
        }
        QCOMPARE(shown, texts);
        // Applying the start values fails first on the missing source, whatever the type.
        AppFixture::click(form, QStringLiteral("applyButton"));
        m_fixture->expectError(QStringLiteral("You have not selected a source sensor"));
    }

    void sourcesOfThePhysicalSensors()
    {
        holder().setSensors({ makeSensor(1, 6), makeSensor(2, 42), makeSensor(5, 3) });
        // Row 0 is the type 3 sensor, which has no file dropdown, so only its source list is
        // checked.
        holder().setVirtualSensors({ makeVirtualSensor(1001, 3), makeVirtualSensor(1002, 1) });
        QVERIFY(openStep());
        VirtualSensorEditForm *form = CHECKED_FOUND(openRow(0));
        // Virtual sensors and sensors of unknown type offer nothing.
        QCOMPARE(entries(CHECKED_CHILD(form, ChoiceDropdown, "sourceSensorDropdown")),
            QStringList({ QStringLiteral("Please Make a Choice!"), QStringLiteral("Sensor - 1 / Channel - 1 [Unknown]"),
                QStringLiteral("Sensor - 5 / Channel - 1 [Water Level]"),
                QStringLiteral("Sensor - 5 / Channel - 2 [Water Temperature]"),
                QStringLiteral("Sensor - 5 / Channel - 3 [Electrical Conductivity]") }));
    }

    void modbusSensorOffersEveryChannel()
    {
        // Sensor type 7 offers 255 channels, each measuring Unknown, numbered 1 to 255 after the
        // placeholder: 1 + 255 gives the 256 entries.
        holder().setSensors({ makeSensor(3, 7) });
        holder().setVirtualSensors({ makeVirtualSensor(1001, 3, 3) });
        QVERIFY(openStep());
        VirtualSensorEditForm *form = CHECKED_FOUND(openRow(0));
        const QStringList offered = entries(CHECKED_CHILD(form, ChoiceDropdown, "sourceSensorDropdown"));
        QCOMPARE(offered.size(), 256);
        QCOMPARE(offered.at(1), QStringLiteral("Sensor - 3 / Channel - 1 [Unknown]"));
        QCOMPARE(offered.last(), QStringLiteral("Sensor - 3 / Channel - 255 [Unknown]"));
    }

    void applyChecksAndSettings_data()
    {
        QTest::addColumn<int>("sensorType");
        // The source is the dropdown value chosen, with -1 for none.
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("settings");
        const QString noSource = QStringLiteral("You have not selected a source sensor");
        const QString noTable = QStringLiteral("You have not selected a key value table");
        const QString noRange = QStringLiteral("Record range cannot be empty/zero");
        const QString noMaximum = QStringLiteral("Maximum capacity cannot be empty");
        const QString file = QStringLiteral("kv_koprubasi.db");
        // Sources: 0 the analog sensor's channel, 1 to 3 the probe's (sensor 5) three channels.
        QTest::newRow("1: no source, before the table")
            << 1 << -1 << QString() << texts({ "" }) << noSource << QString();
        // With a source but no file, the table is reported even though 3600 is a valid interval;
        // together with the row above this fixes the order of checks as source, then table file,
        // then the number fields.
        QTest::newRow("1: no table file") << 1 << 3 << QString() << texts({ "3600" }) << noTable << QString();
        // An empty text, "0" and "00" all give the same empty-or-zero message.
        QTest::newRow("1: an empty interval") << 1 << 3 << file << texts({ "" }) << noRange << QString();
        QTest::newRow("1: interval 0") << 1 << 3 << file << texts({ "0" }) << noRange << QString();
        QTest::newRow("1: interval 00") << 1 << 3 << file << texts({ "00" }) << noRange << QString();
        // Twenty nines exceed the largest signed 64-bit integer, about 9.22e18, so the text is
        // rejected as not a whole number rather than as zero.
        QTest::newRow("1: an interval beyond 64 bits")
            << 1 << 3 << file << texts({ "99999999999999999999" })
            << QStringLiteral("Record range is not a valid whole number") << QString();
        // "0600" is read as 600; source 3 is sensor 5's third channel, written as channel index 2,
        // and the keys appear in this order.
        QTest::newRow("1: leading zeros")
            << 1 << 3 << file << texts({ "0600" }) << QString()
            << QStringLiteral("{\"referense_sensor_channel_index\":2,\"key_value_table_file_name\":\"kv_koprubasi.db\","
                              "\"key_channel_record_period_as_second\":600}");
        // Source 0 is sensor 1's only channel: channel index 0, parent 1.
        QTest::newRow("2: no table file") << 2 << 0 << QString() << texts({ "1", "1" }) << noTable << QString();
        QTest::newRow("2: no maximum") << 2 << 0 << file << texts({ "", "1" }) << noMaximum << QString();
        QTest::newRow("2: no dead capacity")
            << 2 << 0 << file << texts({ "1", "" }) << QStringLiteral("Dead capacity cannot be empty") << QString();
        // A lone minus or a lone point passes the empty check but fails as a number, and each
        // message names its own field.
        QTest::newRow("2: a lone minus") << 2 << 0 << file << texts({ "-", "1" })
                                         << QStringLiteral("Maximum capacity is not a number") << QString();
        QTest::newRow("2: a lone point") << 2 << 0 << file << texts({ "1", "." })
                                         << QStringLiteral("Dead capacity is not a number") << QString();
        // Capacities are written as doubles with a decimal point, so the start values give 0.0 and
        // a typed 100 gives 100.0.
        QTest::newRow("2: the start values")
            << 2 << 0 << file << texts({ "0.0", "0.0" }) << QString()
            << QStringLiteral("{\"referense_sensor_channel_index\":0,\"key_value_table_file_name\":\"kv_koprubasi.db\","
                              "\"reservoir_max_capacity\":0.0,\"reservoir_dead_capacity\":0.0}");
        // Neither the order of the capacities nor their signs are checked.
        QTest::newRow("2: four decimals, dead above maximum")
            << 2 << 1 << file << texts({ "-12.3456", "100" }) << QString()
            << QStringLiteral("{\"referense_sensor_channel_index\":0,\"key_value_table_file_name\":\"kv_koprubasi.db\","
                              "\"reservoir_max_capacity\":-12.3456,\"reservoir_dead_capacity\":100.0}");
        // Type 3 has no table file, yet a missing source is still the first thing reported.
        QTest::newRow("3: no source") << 3 << -1 << QString() << texts({ "12.5" }) << noSource << QString();
        // Type 3's empty maximum uses the same message as type 2's empty maximum capacity.
        QTest::newRow("3: no maximum") << 3 << 2 << QString() << texts({ "" }) << noMaximum << QString();
        // Source 2 is sensor 5's second channel, written as channel index 1 with parent 5.
        QTest::newRow("3: second channel")
            << 3 << 2 << QString() << texts({ "12.5" }) << QString()
            << QStringLiteral("{\"referense_sensor_channel_index\":1,\"reservoir_max_value\":12.5}");
        QTest::newRow("3: a whole number")
            << 3 << 0 << QString() << texts({ "100" }) << QString()
            << QStringLiteral("{\"referense_sensor_channel_index\":0,\"reservoir_max_value\":100.0}");
    }

    void applyChecksAndSettings()
    {
        QFETCH(int, sensorType);
        QFETCH(int, source);
        QFETCH(QString, fileName);
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        QFETCH(QString, settings);
        VirtualSensorEditForm *form = CHECKED_FOUND(openForm(makeVirtualSensor(1001, sensorType)));
        chooseValue(control<ChoiceDropdown>(form, "sourceSensorDropdown"), source);
        if (!fileName.isEmpty()) {
            chooseValue(control<ChoiceDropdown>(form, "keyValueTableDropdown"), fileName);
        }
        // Field names by type: one interval for type 1, the two capacities for type 2, one maximum
        // for type 3; typed holds one text per field in this order.
        const QStringList fieldNames = sensorType == 1 ? QStringList({ QStringLiteral("recordPeriodField") })
            : sensorType == 2 ? QStringList({ QStringLiteral("maxCapacityField"), QStringLiteral("deadCapacityField") })
                              : QStringList({ QStringLiteral("maxValueField") });
        for (qsizetype index = 0; index < fieldNames.size(); ++index) {
            auto *number = CHECKED_CHILD(form, NumberField, fieldNames.at(index));
            retype(number, typed.at(index));
            // The text is checked right after typing, so input the field filters would fail here
            // instead of at apply.
            QCOMPARE(number->text(), typed.at(index));
        }
        // A copy of the setup taken before apply lets a failed check prove that nothing at all
        // changed, not just the count.
        const DeviceSetupDetail before = holder().setupDetail();
        // The spy counts changed emissions: none after a failed check, exactly one after a
        // successful apply.
        QSignalSpy changes(&holder(), &DeviceSetupNotifier::changed);
        AppFixture::click(form, QStringLiteral("applyButton"));

        if (!message.isEmpty()) {
            m_fixture->expectError(message);
            QCOMPARE(changes.size(), 0);
            QVERIFY(holder().setupDetail() == before);
            return;
        }
        QVERIFY(!app().dialog(QStringLiteral("errorPopup")));
        QCOMPARE(changes.size(), 1);
        // The only virtual sensor keeps id 1001 and its type after apply, so it is replaced in
        // place.
        const DeviceVirtualSensor applied = holder().setupDetail().virtualSensors.first();
        QCOMPARE(applied.sensorSettingsAsJsonstr, settings);
        // The parent follows from the source: source 0 belongs to sensor 1, sources 1 to 3 to
        // sensor 5, and the written channel index is the position within that sensor, so source 3
        // gives index 2.
        QCOMPARE(applied.parentSensorId, source == 0 ? 1 : 5);
        QCOMPARE(applied.sensorId, 1001);
        QCOMPARE(applied.sensorType, sensorType);
    }

    void numberFieldsFilterTyping_data()
    {
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Capacity fields keep at most four decimals; the fifth typed digit is dropped.
        QTest::newRow("a fifth decimal") << "maxCapacityField"
                                         << "-12.34567"
                                         << "-12.3456";
        // Letters are dropped and only the first point is kept: "1a.2.3" shows as "1.23".
        QTest::newRow("letters and a second point") << "deadCapacityField"
                                                    << "1a.2.3"
                                                    << "1.23";
        // A minus is kept only as the first character, so "5-1" shows as "51".
        QTest::newRow("a minus after the first character") << "maxCapacityField"
                                                           << "5-1"
                                                           << "51";
        // The interval field drops minus, letters and point alike, keeping only digits.
        QTest::newRow("the interval takes digits only") << "recordPeriodField"
                                                        << "-12a3.5"
                                                        << "1235";
    }

    void numberFieldsFilterTyping()
    {
        QFETCH(QString, fieldName);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        VirtualSensorEditForm *form = CHECKED_FOUND(
            openForm(makeVirtualSensor(1001, fieldName == QStringLiteral("recordPeriodField") ? 1 : 2)));
        auto *number = CHECKED_CHILD(form, NumberField, fieldName);
        retype(number, typed);
        QCOMPARE(number->text(), shown);
    }

    void withoutTableFilesOnTheLogger_data()
    {
        QTest::addColumn<int>("sensorType");
        QTest::addColumn<bool>("applyEnabled");
        // With no files on the logger, type 1's apply is disabled, while type 2's stays enabled
        // and reports the missing table when pressed.
        QTest::newRow("level/flow table") << 1 << false;
        QTest::newRow("level/capacity table") << 2 << true;
    }

    void withoutTableFilesOnTheLogger()
    {
        QFETCH(int, sensorType);
        QFETCH(bool, applyEnabled);
        // The logger reports an empty list, replacing the two files from init() before the wizard
        // opens.
        logger().state().area<FakeKeyValueTableState>().files = Json::array();
        VirtualSensorEditForm *form = CHECKED_FOUND(openForm(makeVirtualSensor(1001, sensorType)));
        QVERIFY(!control<ChoiceDropdown>(form, "keyValueTableDropdown"));
        QCOMPARE(labelText(*form, "keyValueTableMissing"),
            QStringLiteral("Key Value table is not installed on the device, please install the key value table to "
                           "create a virtual sensor"));
        QCOMPARE(CHECKED_CHILD(form, QAbstractButton, "applyButton")->isEnabled(), applyEnabled);
        if (applyEnabled) {
            // Source 1 is sensor 5's first channel, so the source check passes and the table check
            // is the one that fails.
            chooseValue(control<ChoiceDropdown>(form, "sourceSensorDropdown"), 1);
            AppFixture::click(form, QStringLiteral("applyButton"));
            m_fixture->expectError(QStringLiteral("You have not selected a key value table"));
        }
    }

    void reopeningAStoredSensor_data()
    {
        QTest::addColumn<int>("sensorType");
        QTest::addColumn<int>("parentId");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QStringList>("texts");
        const QString probeLevel = QStringLiteral("Sensor - 5 / Channel - 1 [Water Level]");
        const QString probeConductivity = QStringLiteral("Sensor - 5 / Channel - 3 [Electrical Conductivity]");
        const QString none = QStringLiteral("Please Make a Choice!");
        // A stored file the logger has is selected again, and the stored interval 1800 is shown.
        QTest::newRow("1: a file the logger has")
            << 1 << 5
            << "{\"referense_sensor_channel_index\":2,\"key_value_table_file_name\":\"kv_baraj_hacim.db\","
               "\"key_channel_record_period_as_second\":1800}"
            << probeConductivity << "kv_baraj_hacim.db" << texts({ "1800" });
        // An unknown file leaves the file dropdown empty, and the interval falls back to 3600
        // although 1800 was stored.
        QTest::newRow("1: a file no longer on the logger")
            << 1 << 5
            << "{\"referense_sensor_channel_index\":0,\"key_value_table_file_name\":\"gone.db\","
               "\"key_channel_record_period_as_second\":1800}"
            << probeLevel << "" << texts({ "3600" });
        // A known file with no stored interval shows an empty field, not the 3600 start value.
        QTest::newRow("1: no interval stored")
            << 1 << 5 << "{\"referense_sensor_channel_index\":0,\"key_value_table_file_name\":\"kv_koprubasi.db\"}"
            << probeLevel << "kv_koprubasi.db" << texts({ "" });
        // A file name that is a number selects no file and shows 3600, while the source from index
        // 0 is still selected.
        QTest::newRow("1: a file name that is no text")
            << 1 << 5 << "{\"referense_sensor_channel_index\":0,\"key_value_table_file_name\":42}" << probeLevel << ""
            << texts({ "3600" });
        QTest::newRow("2: a file the logger has")
            << 2 << 1
            << "{\"referense_sensor_channel_index\":0,\"key_value_table_file_name\":\"kv_koprubasi.db\","
               "\"reservoir_max_capacity\":100.0,\"reservoir_dead_capacity\":12.5}"
            << "Sensor - 1 / Channel - 1 [Unknown]"
            << "kv_koprubasi.db" << texts({ "100.0", "12.5" });
        // For type 2, an unknown file also drops the stored capacities, which fall back to 0.0
        // each.
        QTest::newRow("2: a file no longer on the logger")
            << 2 << 1
            << "{\"referense_sensor_channel_index\":0,\"key_value_table_file_name\":\"gone.db\","
               "\"reservoir_max_capacity\":100.0,\"reservoir_dead_capacity\":12.5}"
            << "Sensor - 1 / Channel - 1 [Unknown]"
            << "" << texts({ "0.0", "0.0" });
        QTest::newRow("3: stored maximum")
            << 3 << 5 << "{\"referense_sensor_channel_index\":2,\"reservoir_max_value\":12.5}" << probeConductivity
            << "" << texts({ "12.5" });
        // Channel index 8 is beyond sensor 5's three channels, so no source is selected, while the
        // maximum shows the stored 7 as written.
        QTest::newRow("3: a channel the parent does not have")
            << 3 << 5 << "{\"referense_sensor_channel_index\":8,\"reservoir_max_value\":7}" << none << ""
            << texts({ "7" });
        // Parent 9 is not in the setup, so no source is selected; the maximum still shows its
        // stored text "7.0".
        QTest::newRow("3: a parent the setup lacks")
            << 3 << 9 << "{\"referense_sensor_channel_index\":0,\"reservoir_max_value\":7.0}" << none << ""
            << texts({ "7.0" });
        // Settings that are no object show no source and 0.0 for the maximum, unlike a new type 3
        // sensor, whose field starts empty.
        QTest::newRow("not an object") << 3 << 5 << "[1,2]" << none << "" << texts({ "0.0" });
        // A channel index of 1.0 drops all stored settings: no source, no file although the file
        // is known, and 3600 instead of the stored 60.
        QTest::newRow("a channel index that is no integer")
            << 1 << 5
            << "{\"referense_sensor_channel_index\":1.0,\"key_value_table_file_name\":\"kv_koprubasi.db\","
               "\"key_channel_record_period_as_second\":60}"
            << none << "" << texts({ "3600" });
    }

    void reopeningAStoredSensor()
    {
        QFETCH(int, sensorType);
        QFETCH(int, parentId);
        QFETCH(QString, stored);
        QFETCH(QString, source);
        QFETCH(QString, fileName);
        QFETCH(QStringList, texts);
        VirtualSensorEditForm *form = CHECKED_FOUND(openForm(makeVirtualSensor(1001, sensorType, parentId, stored)));
        // The source is compared by its shown text, the file dropdown by its value, where an empty
        // value means no file is selected.
        QCOMPARE(CHECKED_CHILD(form, ChoiceDropdown, "sourceSensorDropdown")->currentText(), source);
        if (sensorType != 3) {
            QCOMPARE(CHECKED_CHILD(form, ChoiceDropdown, "keyValueTableDropdown")->textValue(), fileName);
        }
        const QStringList fieldNames = sensorType == 1 ? QStringList({ QStringLiteral("recordPeriodField") })
            : sensorType == 2 ? QStringList({ QStringLiteral("maxCapacityField"), QStringLiteral("deadCapacityField") })
                              : QStringList({ QStringLiteral("maxValueField") });
        QStringList shown;
        for (const QString &name : fieldNames) {
            shown.append(CHECKED_CHILD(form, NumberField, name)->text());
        }
        QCOMPARE(shown, texts);
    }

    void applyClosesTheRowAndReopensWithWhatItWrote()
    {
        holder().setSensors(twoSensors());
        holder().setVirtualSensors({ makeVirtualSensor(1001, 1), makeVirtualSensor(1002, 3) });
        QVERIFY(openStep());
        VirtualSensorEditForm *form = CHECKED_FOUND(openRow(0));
        // Source 3 is sensor 5's third channel; the interval is left at its start value 3600.
        chooseValue(control<ChoiceDropdown>(form, "sourceSensorDropdown"), 3);
        chooseValue(control<ChoiceDropdown>(form, "keyValueTableDropdown"), QStringLiteral("kv_baraj_hacim.db"));
        AppFixture::click(form, QStringLiteral("applyButton"));
        AppFixture::settle();
        // After apply, no form remains open in the table, and row 0's last cell shows the new
        // parent, sensor 5.
        QVERIFY(!CHECKED_FOUND(table())->findChild<VirtualSensorEditForm *>());
        const QStringList cells = labelTexts(*CHECKED_FOUND(m_fixture->row(0)), "stepCell");
        QVERIFY(!cells.isEmpty());
        QCOMPARE(cells.last(), QStringLiteral("Sensor - 5 / Korvalis Pelkan-3"));

        // Reopening the row shows what apply wrote: the same channel, the chosen file and the
        // untouched interval 3600.
        form = CHECKED_FOUND(openRow(0));
        QCOMPARE(CHECKED_CHILD(form, ChoiceDropdown, "sourceSensorDropdown")->currentText(),
            QStringLiteral("Sensor - 5 / Channel - 3 [Electrical Conductivity]"));
        QCOMPARE(CHECKED_CHILD(form, ChoiceDropdown, "keyValueTableDropdown")->currentText(),
            QStringLiteral("Baraj hacim (kv_baraj_hacim.db)"));
        QCOMPARE(CHECKED_CHILD(form, NumberField, "recordPeriodField")->text(), QStringLiteral("3600"));
    }

    void unknownTypeShowsOnlyItsError()
    {
        // Type 4 has no catalogue entry, so its form shows only an error label, with no apply
        // button and no source dropdown.
        VirtualSensorEditForm *form = CHECKED_FOUND(openForm(makeVirtualSensor(1001, 4)));
        QCOMPARE(labelText(*form, "impossibleError"), QStringLiteral("Imposible error"));
        QVERIFY(!control<QWidget>(form, "applyButton"));
        QVERIFY(!control<QWidget>(form, "sourceSensorDropdown"));
    }

    void tableFilesComeFromTheLogger_data()
    {
        QTest::addColumn<bool>("readFails");
        QTest::addColumn<QStringList>("offered");
        // A successful read replaces the list set on the notifier with the logger's two files.
        QTest::newRow("the logger's files") << false
                                            << QStringList({ QStringLiteral("Please Make a Choice!"),
                                                   QStringLiteral("Köprübaşı debi (kv_koprubasi.db)"),
                                                   QStringLiteral("Baraj hacim (kv_baraj_hacim.db)") });
        // A failed read leaves the list set on the notifier beforehand in place.
        QTest::newRow("a failed read keeps the last list")
            << true << QStringList({ QStringLiteral("Please Make a Choice!"), QStringLiteral("Kept (kept.db)") });
    }

    void tableFilesComeFromTheLogger()
    {
        QFETCH(bool, readFails);
        QFETCH(QStringList, offered);
        // The notifier starts with kept.db so the test can tell a kept list from a freshly read
        // one.
        holder().setKeyValueTableFiles({ tableFile(QStringLiteral("kept.db"), QStringLiteral("Kept")) });
        if (readFails) {
            // The fault answers with status 500 and a msg field, whose text the error popup then
            // shows.
            logger().setFault(tablesPath, FakeFault::status(500, { { "msg", "Tablolar okunamadı" } }));
        }
        holder().setSensors(twoSensors());
        holder().setVirtualSensors({ makeVirtualSensor(1001, 2) });
        // The wizard is opened and walked to the step instead of using openStep, so the read error
        // raised on opening can be checked before moving on.
        QVERIFY(m_fixture->openWizard());
        if (readFails) {
            m_fixture->expectError(QStringLiteral("Tablolar okunamadı"));
        }
        m_fixture->walkTo(SetupWizardFixture::VirtualSensorsStep);
        VirtualSensorEditForm *form = CHECKED_FOUND(openRow(0));
        QCOMPARE(entries(CHECKED_CHILD(form, ChoiceDropdown, "keyValueTableDropdown")), offered);
    }

    void createdSetupCarriesTheVirtualSensors()
    {
        holder().setSensors(twoSensors());
        EditCreateSetupScreen *wizard = openStep();
        QVERIFY(wizard);
        // A type 2 tile is added, and its form is then filled and applied before the setup is
        // saved to the fake logger.
        AppFixture::click(wizard, QStringLiteral("addVirtualSensorButton"));
        AppFixture::click(
            app().dialog(QStringLiteral("addVirtualSensorDialog")), QStringLiteral("virtualSensorTile_2"));
        VirtualSensorEditForm *form = CHECKED_FOUND(openRow(0));
        chooseValue(control<ChoiceDropdown>(form, "sourceSensorDropdown"), 1);
        chooseValue(control<ChoiceDropdown>(form, "keyValueTableDropdown"), QStringLiteral("kv_baraj_hacim.db"));
        retype(control<NumberField>(form, "maxCapacityField"), QStringLiteral("250.5"));
        retype(control<NumberField>(form, "deadCapacityField"), QStringLiteral("20"));
        AppFixture::click(form, QStringLiteral("applyButton"));

        QVERIFY(m_fixture->save());

        Json expected = Json::object();
        // Parent 5 because source 1 is sensor 5's first channel, written as index 0.
        expected["parent_sensor_id"] = 5;
        expected["sensor_id"] = 1001;
        // The dead capacity typed as "20" is written as 20.0.
        expected["sensor_settings_as_jsonstr"]
            = "{\"referense_sensor_channel_index\":0,\"key_value_table_file_name\":\"kv_baraj_hacim.db\","
              "\"reservoir_max_capacity\":250.5,\"reservoir_dead_capacity\":20.0}";
        expected["sensor_type"] = 2;
        const QList<Json> &setups = logger().state().area<FakeSetupState>().setups;
        // Comparing dumps of ordered_json also checks key order, since ordered_json keeps keys in
        // insertion order.
        QCOMPARE(QString::fromStdString(setups.last()["virtual_sensors"].dump()),
            QString::fromStdString(Json::array({ expected }).dump()));
    }

    void turkishTexts()
    {
        // The two managers are loaded after the locale change, so the sensor and measurement names
        // they supply follow it.
        app().context().setLocale(QStringLiteral("tr"));
        MeasurementManager::loadMeasurement();
        AvaiableSensorManager::loadMeasurement();
        // Sensor type 4 has one channel measuring water level.
        holder().setSensors({ makeSensor(1, 4) });
        holder().setVirtualSensors({ makeVirtualSensor(1001, 1) });
        EditCreateSetupScreen *wizard = openStep();
        QVERIFY(wizard);
        QCOMPARE(labelTexts(*CHECKED_FOUND(m_fixture->row(0)), "stepCell"),
            QStringList({ QStringLiteral("Sanal Sensör - 1001"), QStringLiteral("ABAK Tablosu Seviye/Debi"),
                QStringLiteral("Sensör - 1 / Vega Analog Radar Sensor") }));
        VirtualSensorEditForm *form = CHECKED_FOUND(openRow(0));
        QCOMPARE(entries(CHECKED_CHILD(form, ChoiceDropdown, "sourceSensorDropdown")),
            QStringList(
                { QStringLiteral("Lütfen Seçim Yapınız!"), QStringLiteral("Sensör - 1 / Kanal - 1 [Su Seviyesi]") }));
        // The interval placeholder states the minimum 1 and the default 3600.
        QCOMPARE(CHECKED_CHILD(form, NumberField, "recordPeriodField")->placeholderText(),
            QStringLiteral("(min: 1, varsayılan: 3600)"));
        chooseValue(control<ChoiceDropdown>(form, "sourceSensorDropdown"), 0);
        AppFixture::click(form, QStringLiteral("applyButton"));
        // The error is checked with the popup's title in the new locale as well.
        m_fixture->expectError(QStringLiteral("Anahtar değer tablosu seçmediniz"), QStringLiteral("Hata"));
    }
};

// QTEST_MAIN gives the test a main that creates the application and runs every private slot,
// calling init() and cleanup() around each test function and data row.
QTEST_MAIN(TestVirtualSensors)
#include "tst_virtual_sensors.moc"
