// The data channels step of the setup wizard and its channel settings form, against the fake logger:
// adding and removing channels, the table's cells, the sources a channel can take its values from,
// the form's choices, input rules and write-back, and the channels as a created setup carries them.

#include "support/checked_child.h"
#include "support/label_lookup.h"
#include "support/setup_wizard_fixture.h"

#include "components/choice_dropdown.h"
#include "components/device_setup_steps/channel_edit_form.h"
#include "components/korvalis_resposive_table.h"
#include "components/navigator.h"
#include "components/number_field.h"
#include "providers/device_setup_notifier.h"
#include "routes/fake_setup_state.h"
#include "screens/edit_create_setup_screen.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using Json = nlohmann::ordered_json;

namespace {

// A channel as a logger stores it: recording sensor 1's first channel.
DeviceChannel channel(int id, const QString &name)
{
    // Every field is set away from the defaults a newly added channel gets, so a test can tell a
    // kept value from one the form or wizard wrote. For example, offset 100.25 stands against the
    // new channel's 1.0, and extra settings with a kept key against an empty object.
    DeviceChannel made;
    made.categoryId = 3;
    made.channelType = 1;
    made.extraSettingsAsJson = QStringLiteral("{\"kept\":true}");
    made.id = id;
    made.interval = 15;
    made.maxValue = 20.0;
    made.measurementCodeId = 17;
    made.minMaxEndOfDayMethod = 2;
    made.minValue = -0.5;
    made.name = name;
    made.recordMethod = 1;
    made.sensorChannelId = 1;
    made.sensorId = 1;
    made.subCategoryId = 2;
    made.unitId = 16;
    made.gain = 1.0;
    made.multiplier = 2.5;
    made.offsetWorkingMethod = 1;
    made.offset = 100.25;
    made.needCalculateOffsetDiff = false;
    return made;
}

QString dump(const DeviceChannel &channel)
{
    // Compact JSON text with the keys in the order toJson writes them. Two channels then compare
    // equal as text only if every stored field matches; the tests compare whole channels this way.
    return QString::fromStdString(channel.toJson().dump());
}

} // namespace

class TestDataChannels : public QObject
{
    Q_OBJECT

    std::unique_ptr<SetupWizardFixture> m_fixture;

    // Shortcuts into the fixture. init rebuilds the fixture for each test function and data row,
    // so these references hold only within one test.
    AppFixture &app() { return m_fixture->app(); }
    FakeLogger &logger() { return m_fixture->logger(); }
    DeviceSetupNotifier &holder() { return m_fixture->holder(); }
    KorvalisResposiveTable *table() { return m_fixture->table(); }

    // The wizard on its channels step, past a Pelkan-2 probe when the document holds no sensor.
    EditCreateSetupScreen *openStep() { return m_fixture->openStep(SetupWizardFixture::ChannelsStep); }
    // Returns whatever the fixture gives for the row's form, which may be null; callers wrap it in
    // CHECKED_FOUND to fail on null.
    ChannelEditForm *openRow(int index) { return m_fixture->openRow<ChannelEditForm>(index); }

    // The form of a channel held alone in the document, with the given sensors and virtual sensors.
    ChannelEditForm *openForm(const DeviceChannel &held, const QList<DeviceSensor> &sensors = { makeSensor(1, 2) },
        const QList<DeviceVirtualSensor> &virtualSensors = {})
    {
        // Sensors and virtual sensors are set before the step opens, so the form's source list is
        // built from them. The document holds only this channel, so it is row 0.
        holder().setSensors(sensors);
        holder().setVirtualSensors(virtualSensors);
        holder().setChannels({ held });
        // A null wizard gives a null form rather than an attempt to open a row.
        return openStep() ? openRow(0) : nullptr;
    }

private Q_SLOTS:
    // A fresh fixture for each test function and data row; cleanup drops it so nothing carries
    // over into the next test.
    void init() { m_fixture = std::make_unique<SetupWizardFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void aNewChannel()
    {
        EditCreateSetupScreen *wizard = openStep();
        QVERIFY(wizard);
        // Before Add, the table has no first row.
        QVERIFY(!m_fixture->row(0));
        AppFixture::click(wizard, QStringLiteral("addChannelButton"));
        QCOMPARE(holder().setupDetail().channels.size(), 1);
        // The new channel's defaults: id 1 and name Kanal - 1 for the first channel, -1 sensor ids
        // for no source, and need_calculate_offset_diff set.
        QCOMPARE(dump(holder().setupDetail().channels.first()),
            QStringLiteral("{\"category_id\":1,\"channel_type\":1,\"extra_settings_as_json\":\"{}\",\"id\":1,"
                           "\"interval\":60,\"max_value\":9999999.0,\"measurement_code_id\":0,"
                           "\"min_max_end_of_day_method\":1,\"min_value\":0.0,\"name\":\"Kanal - 1\","
                           "\"record_method\":2,\"sensor_channel_id\":-1,\"sensor_id\":-1,\"sub_category_id\":1,"
                           "\"unit_id\":0,\"gain\":1.0,\"multiplier\":1.0,\"offset_working_method\":0,"
                           "\"offset\":1.0,\"need_calculate_offset_diff\":true}"));
        QWidget *line = m_fixture->row(0);
        QVERIFY(line);
        // Nine cells per row; the sixth reads as not found because both sensor ids are -1.
        QCOMPARE(labelTexts(*line, "stepCell"),
            QStringList({ QStringLiteral("Kanal - 1"), QStringLiteral("Unknown"), QStringLiteral("N/A"),
                QStringLiteral("60 dk."), QStringLiteral("Record Average"), QStringLiteral("Source sensor not found!"),
                QStringLiteral("0.0 / 9999999.0"), QStringLiteral("Use Instant Values"), QStringLiteral("1 / 1") }));
        // Index 5 is that source cell, and its style sheet carries the colour the test expects for
        // a missing source.
        QVERIFY(line->findChildren<QLabel *>(QStringLiteral("stepCell"))
                    .at(5)
                    ->styleSheet()
                    .contains(QStringLiteral("#f44336")));
    }

    void newChannelIds_data()
    {
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<int>("expected");
        // Ids 1, 5 and 3 give 6, the largest plus one; the count plus one would give 4.
        QTest::newRow("largest plus one, not count plus one") << QList<int>({ 1, 5, 3 }) << 6;
        // A lone channel with id 40 gives 41, so ids do not restart from 1.
        QTest::newRow("a single channel from a logger") << QList<int>({ 40 }) << 41;
    }

    void newChannelIds()
    {
        QFETCH(QList<int>, ids);
        QFETCH(int, expected);
        QList<DeviceChannel> channels;
        for (const int id : ids) {
            // The names do not matter here; only the ids feed the new id.
            channels.append(channel(id, QStringLiteral("Channel %1").arg(id)));
        }
        holder().setChannels(channels);
        EditCreateSetupScreen *wizard = openStep();
        AppFixture::click(wizard, QStringLiteral("addChannelButton"));
        // The added channel is appended, so it is the last one.
        const DeviceChannel added = holder().setupDetail().channels.last();
        QCOMPARE(added.id, expected);
        // The new channel's name carries its id, not its position: Kanal - 6, not Kanal - 4.
        QCOMPARE(added.name, QStringLiteral("Kanal - %1").arg(expected));
    }

    void removalInCreateMode()
    {
        // Two channels share an id (a logger's document may have them): removal takes both.
        holder().setChannels({ channel(1, QStringLiteral("Level")), channel(2, QStringLiteral("Flow")),
            channel(2, QStringLiteral("Flow copy")), channel(3, QStringLiteral("Rain")) });
        // Row 1 is Flow. The first delete is cancelled to show that a cancelled question changes
        // nothing.
        EditCreateSetupScreen *wizard = openStep();
        AppFixture::click(m_fixture->row(1), QStringLiteral("deleteChannelButton"));
        QCOMPARE(app().dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupTitle")),
            QStringLiteral("To be removed!"));
        QCOMPARE(app().dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Flow are you sure you want to delete the channel"));
        // The spy starts after the question opens, so it counts only what the cancel does: no
        // changed signal, and all four channels are kept.
        QSignalSpy changes(&holder(), &DeviceSetupNotifier::changed);
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("cancelButton"));
        QCOMPARE(changes.size(), 0);
        QCOMPARE(holder().setupDetail().channels.size(), 4);

        AppFixture::click(m_fixture->row(1), QStringLiteral("deleteChannelButton"));
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        // Confirming removes both channels with id 2, leaving Level and Rain, so four become two.
        QCOMPARE(holder().setupDetail().channels.size(), 2);
        QCOMPARE(holder().setupDetail().channels.at(1).name, QStringLiteral("Rain"));

        // The largest id removed, the next channel gets it back.
        AppFixture::click(m_fixture->row(1), QStringLiteral("deleteChannelButton"));
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        AppFixture::click(wizard, QStringLiteral("addChannelButton"));
        // After removing Rain (id 3), only Level (id 1) is left, so the next id is 2, not 4.
        QCOMPARE(holder().setupDetail().channels.last().id, 2);
    }

    void removalInEditMode()
    {
        DeviceSetupDetail edited;
        edited.setup.setupId = QStringLiteral("setup-1");
        edited.sensors = { makeSensor(1, 2) };
        edited.channels = { channel(1, QStringLiteral("Level")) };
        // In edit mode, the channel already in the document is the logger's own; the one added
        // next is not.
        holder().setDetailAsEditMode(edited);
        EditCreateSetupScreen *wizard = openStep();
        AppFixture::click(wizard, QStringLiteral("addChannelButton"));

        // The logger's own channel: a grey icon that only warns.
        auto *locked = CHECKED_CHILD(m_fixture->row(0), QWidget, "deleteChannelButton");
        // The locked property marks the button as the warn-only kind; clicking it opens an info
        // popup instead of the question.
        QVERIFY(locked->property("locked").toBool());
        AppFixture::click(m_fixture->row(0), QStringLiteral("deleteChannelButton"));
        QCOMPARE(
            app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupTitle")), QStringLiteral("Warning"));
        QCOMPARE(app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Previously added channels cannot be removed.\nThis requires a new installation."));
        app().pressDialogButton(QStringLiteral("infoPopup"), QStringLiteral("understandButton"));
        // Still two channels after the warning: the logger's channel and the one just added.
        QCOMPARE(holder().setupDetail().channels.size(), 2);

        // The channel added during this edit can go.
        AppFixture::click(m_fixture->row(1), QStringLiteral("deleteChannelButton"));
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        QCOMPARE(holder().setupDetail().channels.size(), 1);
        // Only the added channel went; the channel with id 1 remains.
        QCOMPARE(holder().setupDetail().channels.first().id, 1);
    }

    void tableLayoutByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        // 768 is the first width with the wide table layout; 767 gives the card layout.
        QTest::newRow("768 wide") << 768 << true;
        QTest::newRow("767 wide") << 767 << false;
    }

    void tableLayoutByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        holder().setChannels({ channel(1, QStringLiteral("Level")) });
        app().navigator()->window()->resize(width, 800);
        QVERIFY(openStep());
        // CHECKED_FOUND fails the test if the table is null.
        KorvalisResposiveTable *channels = CHECKED_FOUND(table());
        QCOMPARE(channels->isWideLayout(), wide);
        if (!wide) {
            // The card's header strip holds the name and the delete control; there is no "Operation" line.
            auto *header = CHECKED_CHILD(channels, QWidget, "tableCardHeader_0");
            QCOMPARE(labelText(*header, "channelCardTitle"), QStringLiteral("Level"));
            QVERIFY(header->findChild<QWidget *>(QStringLiteral("deleteChannelButton")));
        }
        // The source cell reads the same in both layouts, naming sensor 1 and its channel's
        // quantity.
        QCOMPARE(labelTexts(*channels, "stepCell").value(5), QStringLiteral("Sensor - 1 / Water Level"));
    }

    void pairedFieldsLineUp_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("stacked");
        QTest::newRow("360 wide") << 360 << true;
        QTest::newRow("1280 wide") << 1280 << false;
    }

    // The min and max fields, and the two category lists, share the place of one control: one
    // above the other they line up with each other and with the form's other fields, side by side
    // they stand apart and end where the other fields end.
    void pairedFieldsLineUp()
    {
        QFETCH(int, width);
        QFETCH(bool, stacked);
        // The height is large enough for the whole form; the width alone picks stacked or side by
        // side.
        app().navigator()->window()->resize(width, 2600);
        ChannelEditForm *form = CHECKED_FOUND(openForm(channel(1, QStringLiteral("Level"))));
        // Settling lets layout run, so the geometry read below is final.
        AppFixture::settle();
        // Where the control stands in the form; a missing one fails the test and stands nowhere.
        const auto place = [form](const char *objectName) {
            auto *control = CheckedChild::find<QWidget>(form, objectName);
            // mapTo gives the control's position in form coordinates, so controls in different
            // nested layouts can be compared.
            return control ? QRect(control->mapTo(form, QPoint(0, 0)), control->size()) : QRect();
        };
        for (const auto &[first, second] : { std::pair { "minValueField", "maxValueField" },
                 std::pair { "categoryDropdown", "subCategoryDropdown" } }) {
            const QRect one = place(first);
            const QRect other = place(second);
            // The gain field spans a single control's full width; the pair's outer edges must
            // match its left and right.
            const QRect single = place("gainField");
            if (stacked) {
                QCOMPARE(other.left(), one.left());
                QCOMPARE(other.width(), one.width());
                // Stacked: same left edge and width, with the second strictly below the first.
                QVERIFY(other.top() > one.bottom());
            } else {
                QCOMPARE(other.top(), one.top());
                // Side by side: same top, and a gap between them.
                QVERIFY(other.left() > one.right());
            }
            QCOMPARE(one.left(), single.left());
            QCOMPARE(other.right(), single.right());
        }
    }

    void captionsLineUpWithTheirFields_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("held");
        for (const int width : { 360, 768, 1000, 1280, 1920 }) {
            for (const bool held : { false, true }) {
                // Ten rows: five widths, each with a short name and with a name long enough to
                // show the held-text note.
                QTest::addRow("%d wide%s", width, held ? ", the name with its note" : "") << width << held;
            }
        }
    }

    // Every caption stands level with its field, whatever shares the line: beside it on a wide window,
    // its centre within a pixel of the field's, where a dropdown is shorter than the number field
    // beside it and the name's field may show its note under it; above it on a narrow one, the name's
    // caption as tall as the caption of a plain field.
    void captionsLineUpWithTheirFields()
    {
        QFETCH(int, width);
        QFETCH(bool, held);
        app().navigator()->window()->resize(width, 2600);
        // Longer than any line edit holds.
        const QString name = held ? QStringLiteral("Seviye ").repeated(6000) : QStringLiteral("Level");
        ChannelEditForm *form = CHECKED_FOUND(openForm(channel(1, name)));
        const auto *note = CHECKED_CHILD(CHECKED_CHILD(form, QWidget, "channelNameFieldPlace"), QLabel, "heldTextNote");
        // The note is visible only for the long name. Waiting for it here lets the layout settle
        // before any caption is measured.
        QTRY_COMPARE_WITH_TIMEOUT(note->isVisible(), held, 5000);

        // Each caption with the field (or pair of fields) named by its text.
        QList<std::pair<QLabel *, QWidget *>> captioned;
        const QList<QWidget *> children = form->findChildren<QWidget *>();
        // Each caption is matched to the first other widget whose accessible name equals the
        // caption's text; a caption with no match fails with its text.
        for (QLabel *caption : form->findChildren<QLabel *>(QStringLiteral("channelFormLabel"))) {
            const auto named = std::find_if(children.begin(), children.end(), [caption](const QWidget *child) {
                return child != caption && child->accessibleName() == caption->text();
            });
            QVERIFY2(named != children.end(), qPrintable(caption->text()));
            captioned.append({ caption, *named });
        }
        // Thirteen captions, each of which must have found its field.
        QCOMPARE(captioned.size(), 13);

        const auto top = [form](const QWidget *widget) { return widget->mapTo(form, QPoint(0, 0)).y(); };
        // From 768 up, captions stand beside their fields; narrower widths put them above.
        if (width >= 768) {
            const auto centre = [top](const QWidget *widget) { return top(widget) + widget->height() / 2.0; };
            const auto offLevel = [&captioned, centre] {
                QStringList off;
                for (const auto &[caption, field] : std::as_const(captioned)) {
                    // Centres are compared in half pixels. A caption 20 high at top 100 has centre
                    // 110, and a field 30 high at top 95 also has centre 110, so the offset is 0.
                    const double offset = centre(caption) - centre(field);
                    if (qAbs(offset) > 1.0) {
                        off.append(QStringLiteral("%1 by %2 px").arg(caption->text()).arg(offset));
                    }
                }
                return off;
            };
            // The failure message lists every caption more than one pixel off, with its offset, so
            // one failure shows all of them.
            QTRY_VERIFY2_WITH_TIMEOUT(offLevel().isEmpty(), qPrintable(offLevel().join(QStringLiteral(", "))), 5000);
            return;
        }
        const auto caption = [&captioned](const QString &text) -> QLabel * {
            for (const auto &pair : std::as_const(captioned)) {
                if (pair.first->text() == text) {
                    return pair.first;
                }
            }
            return nullptr;
        };
        QLabel *nameCaption = caption(QStringLiteral("Channel Name"));
        // The Gain caption is the reference height for a plain field's caption.
        QLabel *plainCaption = caption(QStringLiteral("Gain"));
        QVERIFY(nameCaption && plainCaption);
        const auto above = [&captioned, top] {
            return std::all_of(captioned.cbegin(), captioned.cend(), [top](const auto &pair) {
                // Each field's top must be at or below the bottom of its caption, so no caption
                // overlaps its field.
                return top(pair.second) >= top(pair.first) + pair.first->height();
            });
        };
        // The name's caption must equal the plain caption's height even when the held-text note is
        // visible under the name field.
        QTRY_VERIFY_WITH_TIMEOUT(nameCaption->height() == plainCaption->height() && above(), 5000);
    }

    void addingClosesOpenForms()
    {
        holder().setChannels({ channel(1, QStringLiteral("Level")), channel(2, QStringLiteral("Flow")) });
        EditCreateSetupScreen *wizard = openStep();
        KorvalisResposiveTable *channels = CHECKED_FOUND(table());
        // Opens the forms of both rows, so two are open at once before Add.
        channels->toggleRow(0);
        channels->toggleRow(1);
        AppFixture::settle();
        QCOMPARE(channels->findChildren<ChannelEditForm *>().size(), 2);
        auto *firstForm = CHECKED_CHILD(channels, ChannelEditForm);
        // The typed name is never applied: Add closes the forms without writing what they held, so
        // the first channel keeps Level.
        retype(CHECKED_CHILD(firstForm, QLineEdit, "channelNameField"), QStringLiteral("x"));
        AppFixture::click(wizard, QStringLiteral("addChannelButton"));
        QVERIFY(CHECKED_FOUND(table())->findChildren<ChannelEditForm *>().isEmpty());
        QCOMPARE(holder().setupDetail().channels.first().name, QStringLiteral("Level"));
    }

    void dataSources_data()
    {
        QTest::addColumn<QList<DeviceSensor>>("sensors");
        QTest::addColumn<QList<DeviceVirtualSensor>>("virtualSensors");
        QTest::addColumn<QStringList>("labels");
        // Each channel of a sensor becomes one source, labelled sensor / channel, with its
        // quantity in brackets; type 2 gives two.
        QTest::newRow("a sensor's channels") << QList { makeSensor(1, 2) } << QList<DeviceVirtualSensor>()
                                             << QStringList { QStringLiteral("Sensör - 1 / Kanal - 1 [Water Level]"),
                                                    QStringLiteral("Sensör - 1 / Kanal - 2 [Water Temperature]") };
        // Type 7 takes its count from channel_count in the sensor's extra settings: 3 gives three
        // parameter sources, with no quantity in brackets.
        QTest::newRow("a Modbus sensor's parameters")
            << QList { makeSensor(2, 7, QStringLiteral("{\"channel_count\":3,\"parameters\":[]}")) }
            << QList<DeviceVirtualSensor>()
            << QStringList { QStringLiteral("Sensör - 2 / Parametre - 1"), QStringLiteral("Sensör - 2 / Parametre - 2"),
                   QStringLiteral("Sensör - 2 / Parametre - 3") };
        // Virtual sensors are listed after all sensors, each with its own channels.
        QTest::newRow("virtual sensors after every sensor")
            << QList { makeSensor(4, 4) } << QList { makeVirtualSensor(1001, 1), makeVirtualSensor(1002, 3) }
            << QStringList { QStringLiteral("Sensör - 4 / Kanal - 1 [Water Level]"),
                   QStringLiteral("Sanal Sensör - 1001 / Kanal - 1 [Water Flow]"),
                   QStringLiteral("Sanal Sensör - 1001 / Kanal - 2 [Water Amount]"),
                   QStringLiteral("Sanal Sensör - 1002 / Kanal - 1 [Reservoir Fill Rate]") };
        // Types outside the catalogues, and Modbus settings without a readable count, give nothing,
        // and the sensors after them are still listed.
        QTest::newRow("nothing from what cannot be read")
            << QList { makeSensor(1, 42), makeSensor(2, 9, QStringLiteral("{}")),
                   makeSensor(3, 7, QStringLiteral("not json")),
                   makeSensor(5, 9, QStringLiteral("{\"channel_count\":\"2\"}")), makeSensor(6, 4) }
            << QList { makeVirtualSensor(1001, 9) }
            << QStringList { QStringLiteral("Sensör - 6 / Kanal - 1 [Water Level]") };
    }

    void dataSources()
    {
        QFETCH(QList<DeviceSensor>, sensors);
        QFETCH(QList<DeviceVirtualSensor>, virtualSensors);
        QFETCH(QStringList, labels);
        DeviceSetupDetail detail;
        detail.sensors = sensors;
        detail.virtualSensors = virtualSensors;
        // Called as a static on a bare detail holding only sensors, with no wizard open.
        const QList<SensorDataSource> sources = ChannelEditForm::getDataSources(detail);
        QStringList shown;
        for (const SensorDataSource &source : sources) {
            shown.append(source.label);
        }
        QCOMPARE(shown, labels);
    }

    void aNewChannelOpensWithItsDefaults()
    {
        EditCreateSetupScreen *wizard = openStep();
        AppFixture::click(wizard, QStringLiteral("addChannelButton"));
        // Row 0 is the channel just added.
        ChannelEditForm *form = CHECKED_FOUND(openRow(0));
        const QList<std::pair<const char *, QString>> shown {
            { "channelNameField", QStringLiteral("Kanal - 1") },
            { "intervalField", QStringLiteral("60") },
            { "minValueField", QStringLiteral("0.0") },
            { "maxValueField", QStringLiteral("9999999.0") },
            { "gainField", QStringLiteral("1.0") },
            { "multiplierField", QStringLiteral("1.0") },
            { "offsetField", QStringLiteral("1.0") },
            { "measurementCodeDropdown", QStringLiteral("Unknown") },
            { "unitDropdown", QStringLiteral("N/A") },
            { "dataSourceDropdown", QStringLiteral("Please Make a Choice!") },
            { "recordMethodDropdown", QStringLiteral("Record Average") },
            { "endOfDayMethodDropdown", QStringLiteral("Use Instant Values") },
            { "offsetWorkingMethodDropdown", QStringLiteral("Don't Use Offset") },
            { "categoryDropdown", QStringLiteral("Stream (1)") },
            { "subCategoryDropdown", QStringLiteral("No Subcategory (1)") },
        };
        for (const auto &[name, text] : shown) {
            auto *control = CHECKED_CHILD(form, QWidget, name);
            // Each control is either a line edit, read by its text, or a combo box, read by its
            // current text.
            const QString actual = qobject_cast<QLineEdit *>(control)
                ? qobject_cast<QLineEdit *>(control)->text()
                : qobject_cast<QComboBox *>(control)->currentText();
            QCOMPARE(actual, text);
            // Every control must carry an accessible name; the caption test matches captions to
            // fields by it.
            QVERIFY2(!control->accessibleName().isEmpty(), name);
        }
        // The offset method has no entry for no choice; the code, method and source lists do.
        auto *offsetMethods = CHECKED_CHILD(form, ChoiceDropdown, "offsetWorkingMethodDropdown");
        // The offset list has five entries and none for no choice, which is why a new channel
        // shows Don't Use Offset.
        QCOMPARE(entries(offsetMethods).size(), 5);
        QCOMPARE(entries(CHECKED_CHILD(form, ChoiceDropdown, "measurementCodeDropdown")).size(), 40);
        QCOMPARE(entries(CHECKED_CHILD(form, ChoiceDropdown, "recordMethodDropdown")).size(), 7);
        QCOMPARE(entries(CHECKED_CHILD(form, ChoiceDropdown, "endOfDayMethodDropdown")).size(), 4);
        // The source list starts with the no-choice entry, followed by the two channels of sensor
        // 1.
        QCOMPARE(entries(CHECKED_CHILD(form, ChoiceDropdown, "dataSourceDropdown")),
            QStringList(
                { QStringLiteral("Please Make a Choice!"), QStringLiteral("Sensör - 1 / Kanal - 1 [Water Level]"),
                    QStringLiteral("Sensör - 1 / Kanal - 2 [Water Temperature]") }));
    }

    void categoryChoices()
    {
        ChannelEditForm *form = CHECKED_FOUND(openForm(channel(1, QStringLiteral("Level"))));
        const QStringList categories = entries(CHECKED_CHILD(form, ChoiceDropdown, "categoryDropdown"));
        // 256 entries: the no-choice entry plus categories 1 to 255 at their own index. Named ones
        // show the name with the number in brackets, the rest only the number; index 8 is just 8.
        QCOMPARE(categories.size(), 256);
        QCOMPARE(categories.mid(0, 3),
            QStringList({ QStringLiteral("Please Select Category"), QStringLiteral("Stream (1)"),
                QStringLiteral("Lake (2)") }));
        QCOMPARE(categories.mid(7, 2), QStringList({ QStringLiteral("Water Quality (7)"), QStringLiteral("8") }));
        QCOMPARE(categories.last(), QStringLiteral("255"));
        const QStringList subCategories = entries(CHECKED_CHILD(form, ChoiceDropdown, "subCategoryDropdown"));
        QCOMPARE(subCategories.size(), 256);
        QCOMPARE(subCategories.first(), QStringLiteral("Please Select Subcategory!"));
        // Subcategory 8 has a name; 9 does not.
        QCOMPARE(
            subCategories.mid(8, 2), QStringList({ QStringLiteral("Thermal Power Plant (8)"), QStringLiteral("9") }));
    }

    void choicesFollowEachOther()
    {
        ChannelEditForm *form = CHECKED_FOUND(openForm(channel(1, QStringLiteral("Level")),
            { makeSensor(1, 2), makeSensor(2, 7, QStringLiteral("{\"channel_count\":1}")) },
            { makeVirtualSensor(1001, 1) }));
        auto *code = CHECKED_CHILD(form, ChoiceDropdown, "measurementCodeDropdown");
        auto *unit = CHECKED_CHILD(form, ChoiceDropdown, "unitDropdown");
        auto *source = CHECKED_CHILD(form, ChoiceDropdown, "dataSourceDropdown");
        // The held channel points at sensor 1, channel 1, so the form opens on that source and
        // unit m, from a list of three units plus no choice.
        QCOMPARE(source->currentText(), QStringLiteral("Sensör - 1 / Kanal - 1 [Water Level]"));
        QCOMPARE(unit->currentText(), QStringLiteral("m"));
        QCOMPARE(entries(unit),
            QStringList({ QStringLiteral("Please Make a Choice!"), QStringLiteral("mm"), QStringLiteral("cm"),
                QStringLiteral("m") }));

        // A measurement type: its first unit, and the source stays.
        chooseValue(code, 16);
        QCOMPARE(unit->currentText(), QStringLiteral("l/s"));
        QCOMPARE(entries(unit).size(), 7);
        QCOMPARE(source->intValue(), 0);
        // No type: no unit, every unit offered.
        chooseValue(code, -1);
        QCOMPARE(unit->intValue(), -1);
        // Value -1 clears the code: the unit goes to -1 and the list offers all 54 units.
        QCOMPARE(entries(unit).size(), 54);

        // A source: its quantity and that quantity's first unit.
        chooseValue(source, 4);
        QCOMPARE(code->currentText(), QStringLiteral("Water Amount"));
        QCOMPARE(unit->currentText(), QStringLiteral("l"));
        // The present source again changes nothing.
        chooseValue(unit, 18);
        // Unit 18 is chosen by hand, then source 4 again; the unit stays m³, so a repeated choice
        // does not reset it.
        chooseValue(source, 4);
        QCOMPARE(unit->currentText(), QStringLiteral("m³"));
        // A Modbus parameter: code 0 and its first unit.
        chooseValue(source, 2);
        QCOMPARE(code->intValue(), 0);
        QCOMPARE(unit->intValue(), 0);
        // No source: neither type nor unit.
        chooseValue(source, -1);
        QCOMPARE(code->intValue(), -1);
        QCOMPARE(unit->intValue(), -1);
        QCOMPARE(unit->currentText(), QStringLiteral("Please Make a Choice!"));

        // Source 3, the virtual sensor's first channel, is written as sensor 1001, channel 1, with
        // code 16 and unit 19.
        chooseValue(source, 3);
        AppFixture::click(form, QStringLiteral("applyButton"));
        const DeviceChannel applied = holder().setupDetail().channels.first();
        QCOMPARE(applied.sensorId, 1001);
        QCOMPARE(applied.sensorChannelId, 1);
        QCOMPARE(applied.measurementCodeId, 16);
        QCOMPARE(applied.unitId, 19);
    }

    void textFieldRules_data()
    {
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Gain cuts to four decimals rather than rounding: 12.345678 becomes 12.3456.
        QTest::newRow("gain keeps four decimals") << "gainField"
                                                  << "12.345678"
                                                  << "12.3456";
        // The x is dropped, and the digits on either side join: -4x5 becomes -45.
        QTest::newRow("letters end a decimal") << "minValueField"
                                               << "-4x5"
                                               << "-45";
        QTest::newRow("a lone minus stays") << "maxValueField"
                                            << "-"
                                            << "-";
        // The second point is dropped: 1.2.3 becomes 1.23.
        QTest::newRow("a second point ends a decimal") << "multiplierField"
                                                       << "1.2.3"
                                                       << "1.23";
        QTest::newRow("interval digits only") << "intervalField"
                                              << "1a5"
                                              << "15";
        // The offset field drops a leading zero: 05 becomes 5, and 00 becomes 0, while 0 and 0.5
        // stay.
        QTest::newRow("offset loses a leading zero") << "offsetField"
                                                     << "05"
                                                     << "5";
        QTest::newRow("offset keeps a fraction") << "offsetField"
                                                 << "0.5"
                                                 << "0.5";
        QTest::newRow("offset zero stays") << "offsetField"
                                           << "0"
                                           << "0";
        QTest::newRow("offset double zero") << "offsetField"
                                            << "00"
                                            << "0";
        // The offset keeps every point, so -1a.2.3 loses only the a; Apply rejects such a value
        // (see unreadableNumbersWriteNothing).
        QTest::newRow("offset drops letters only") << "offsetField"
                                                   << "-1a.2.3"
                                                   << "-1.2.3";
    }

    void textFieldRules()
    {
        QFETCH(QString, fieldName);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        ChannelEditForm *form = CHECKED_FOUND(openForm(channel(1, QStringLiteral("Level"))));
        auto *edited = CHECKED_CHILD(form, NumberField, fieldName);
        retype(edited, typed);
        // The shown text is read after retype, so it is what the field kept of the typed text.
        QCOMPARE(edited->text(), shown);
    }

    void applyWritesEveryField()
    {
        ChannelEditForm *form = CHECKED_FOUND(openForm(channel(7, QStringLiteral("Level"))));
        // The surrounding spaces are kept in the written name.
        retype(control<QLineEdit>(form, "channelNameField"), QStringLiteral(" Temperature "));
        // Source 1 is sensor 1's second channel, which gives sensor_channel_id 2 and code 19. Unit
        // 6, chosen after it, replaces the source's unit.
        chooseValue(control<ChoiceDropdown>(form, "dataSourceDropdown"), 1);
        chooseValue(control<ChoiceDropdown>(form, "unitDropdown"), 6);
        retype(control<QLineEdit>(form, "intervalField"), QStringLiteral("0"));
        chooseValue(control<ChoiceDropdown>(form, "recordMethodDropdown"), 5);
        retype(control<QLineEdit>(form, "minValueField"), QStringLiteral("30"));
        // A maximum below the minimum is accepted by the form and written as typed.
        retype(control<QLineEdit>(form, "maxValueField"), QStringLiteral("-10.25"));
        chooseValue(control<ChoiceDropdown>(form, "endOfDayMethodDropdown"), 0);
        retype(control<QLineEdit>(form, "gainField"), QStringLiteral("0.5"));
        retype(control<QLineEdit>(form, "multiplierField"), QStringLiteral("3"));
        chooseValue(control<ChoiceDropdown>(form, "categoryDropdown"), 200);
        chooseValue(control<ChoiceDropdown>(form, "subCategoryDropdown"), -1);
        QSignalSpy changes(&holder(), &DeviceSetupNotifier::changed);
        AppFixture::click(form, QStringLiteral("applyButton"));
        // Exactly one changed signal per Apply.
        QCOMPARE(changes.size(), 1);
        // No check: a minimum above the maximum and an interval of 0 are stored; id, type and extra
        // settings are not the form's.
        QCOMPARE(dump(holder().setupDetail().channels.first()),
            QStringLiteral("{\"category_id\":200,\"channel_type\":1,\"extra_settings_as_json\":\"{\\\"kept\\\":true}\","
                           "\"id\":7,\"interval\":0,\"max_value\":-10.25,\"measurement_code_id\":19,"
                           "\"min_max_end_of_day_method\":0,\"min_value\":30.0,\"name\":\" Temperature \","
                           "\"record_method\":5,\"sensor_channel_id\":2,\"sensor_id\":1,\"sub_category_id\":-1,"
                           "\"unit_id\":6,\"gain\":0.5,\"multiplier\":3.0,\"offset_working_method\":1,"
                           "\"offset\":100.25,\"need_calculate_offset_diff\":false}"));
        // Apply also closes the form.
        QVERIFY(!CHECKED_FOUND(table())->findChild<ChannelEditForm *>());
    }

    void applyKeepsWhatTheListsCannotShow()
    {
        // From a logger: a unit its type does not allow, a source sensor that is gone, and numbers
        // outside every list.
        DeviceChannel stored = channel(1, QStringLiteral("Level"));
        // Each of these values lies outside what the form's lists offer for this channel.
        stored.unitId = 5;
        stored.sensorId = 9;
        stored.sensorChannelId = 4;
        stored.recordMethod = 9;
        stored.minMaxEndOfDayMethod = 7;
        stored.categoryId = 0;
        stored.subCategoryId = 300;
        stored.offsetWorkingMethod = 8;
        stored.minValue = 0.123456;
        stored.maxValue = 1e21;
        ChannelEditForm *form = CHECKED_FOUND(openForm(stored));
        // Values that no list holds leave the dropdown at index -1 rather than picking an entry.
        QCOMPARE(CHECKED_CHILD(form, ChoiceDropdown, "unitDropdown")->currentIndex(), -1);
        QCOMPARE(CHECKED_CHILD(form, ChoiceDropdown, "dataSourceDropdown")->currentIndex(), -1);
        // 1e21 shows in exponent form.
        QCOMPARE(CHECKED_CHILD(form, QLineEdit, "maxValueField")->text(), QStringLiteral("1e+21"));
        AppFixture::click(form, QStringLiteral("applyButton"));
        // Applying without changes writes every stored value back as it was, including those the
        // dropdowns could not show.
        QCOMPARE(dump(holder().setupDetail().channels.first()), dump(stored));

        // Chosen away from, they are written as chosen.
        form = CHECKED_FOUND(openRow(0));
        chooseValue(control<ChoiceDropdown>(form, "dataSourceDropdown"), -1);
        AppFixture::click(form, QStringLiteral("applyButton"));
        // Choosing no source sets the sensor, the sensor channel and the unit to -1.
        QCOMPARE(holder().setupDetail().channels.first().sensorId, -1);
        QCOMPARE(holder().setupDetail().channels.first().sensorChannelId, -1);
        QCOMPARE(holder().setupDetail().channels.first().unitId, -1);
    }

    void offsetFlag_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("offset");
        QTest::addColumn<bool>("expected");
        // The flag keeps its stored value while the method and offset are unchanged; a change to
        // either sets it.
        QTest::newRow("unchanged, clear") << false << 1 << "100.25" << false;
        QTest::newRow("unchanged, set") << true << 1 << "100.25" << true;
        // 100.250 reads as the same number as 100.25, so the flag stays clear: the offset is
        // compared as a number, not as text.
        QTest::newRow("the same value typed otherwise") << false << 1 << "100.250" << false;
        QTest::newRow("method changed") << false << 3 << "100.25" << true;
        QTest::newRow("offset changed") << false << 1 << "100" << true;
    }

    void offsetFlag()
    {
        QFETCH(bool, stored);
        QFETCH(int, method);
        QFETCH(QString, offset);
        QFETCH(bool, expected);
        DeviceChannel held = channel(1, QStringLiteral("Level"));
        held.needCalculateOffsetDiff = stored;
        ChannelEditForm *form = CHECKED_FOUND(openForm(held));
        chooseValue(control<ChoiceDropdown>(form, "offsetWorkingMethodDropdown"), method);
        retype(control<QLineEdit>(form, "offsetField"), offset);
        AppFixture::click(form, QStringLiteral("applyButton"));
        const DeviceChannel applied = holder().setupDetail().channels.first();
        QCOMPARE(applied.needCalculateOffsetDiff, expected);
        QCOMPARE(applied.offsetWorkingMethod, method);
    }

    void unreadableNumbersWriteNothing_data()
    {
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("named");
        QTest::newRow("empty interval") << "intervalField"
                                        << ""
                                        << "Recording Interval";
        // 99999999999 is above the largest 32-bit int, 2147483647, and is rejected like empty
        // text.
        QTest::newRow("interval past a whole number") << "intervalField"
                                                      << "99999999999"
                                                      << "Recording Interval";
        // The lone minus is kept by the field (see textFieldRules) but cannot be read as a number.
        QTest::newRow("a lone minus") << "minValueField"
                                      << "-"
                                      << "Min/Maks Value - min";
        QTest::newRow("a lone point") << "gainField"
                                      << "."
                                      << "Gain";
        QTest::newRow("empty multiplier") << "multiplierField"
                                          << ""
                                          << "Multiplier";
        QTest::newRow("two points in the offset") << "offsetField"
                                                  << "1.2.3"
                                                  << "Offset Value";
    }

    void unreadableNumbersWriteNothing()
    {
        QFETCH(QString, fieldName);
        QFETCH(QString, typed);
        QFETCH(QString, named);
        const DeviceChannel held = channel(1, QStringLiteral("Level"));
        ChannelEditForm *form = CHECKED_FOUND(openForm(held));
        // Fields before and after the unreadable one are changed too: none of it may reach the channel.
        retype(control<QLineEdit>(form, "channelNameField"), QStringLiteral("Renamed"));
        // Method 4 differs from the held 1, so a partial write would show in the dump.
        chooseValue(control<ChoiceDropdown>(form, "offsetWorkingMethodDropdown"), 4);
        retype(CHECKED_CHILD(form, QLineEdit, fieldName), typed);
        QSignalSpy changes(&holder(), &DeviceSetupNotifier::changed);
        AppFixture::click(form, QStringLiteral("applyButton"));
        // No changed signal and an identical dump: a rejected Apply writes no field at all.
        QCOMPARE(changes.size(), 0);
        QCOMPARE(dump(holder().setupDetail().channels.first()), dump(held));
        // The error names the field by its caption text, after a fixed prefix.
        m_fixture->expectError(QStringLiteral("Please enter a valid number: ") + named);
        // The form stays open with what was entered.
        QCOMPARE(CHECKED_CHILD(form, QLineEdit, "channelNameField")->text(), QStringLiteral("Renamed"));
    }

    void cancelWritesNothingAndClosesTheRow()
    {
        const DeviceChannel held = channel(1, QStringLiteral("Level"));
        ChannelEditForm *form = CHECKED_FOUND(openForm(held));
        retype(control<QLineEdit>(form, "channelNameField"), QStringLiteral("Renamed"));
        chooseValue(control<ChoiceDropdown>(form, "dataSourceDropdown"), 1);
        QSignalSpy changes(&holder(), &DeviceSetupNotifier::changed);
        AppFixture::click(form, QStringLiteral("cancelButton"));
        // Cancel emits one changed signal, yet the dump still matches the held channel.
        QCOMPARE(changes.size(), 1);
        QCOMPARE(dump(holder().setupDetail().channels.first()), dump(held));
        QVERIFY(!CHECKED_FOUND(table())->findChild<ChannelEditForm *>());
        // Opened again, it shows the channel as held.
        form = CHECKED_FOUND(openRow(0));
        // The reopened form is built from the held channel, not from the cancelled edits.
        QCOMPARE(CHECKED_CHILD(form, QLineEdit, "channelNameField")->text(), QStringLiteral("Level"));
    }

    void applyFindsItsChannelAgain()
    {
        holder().setChannels({ channel(1, QStringLiteral("Level")), channel(2, QStringLiteral("Flow")) });
        // A form that still believes its channel is the first one, while it is now the second.
        ChannelEditForm form(0, channel(2, QStringLiteral("Flow")));
        // Index 0 now holds Rain, so writing at the index the form was made with would rename the
        // wrong channel.
        holder().setChannels({ channel(5, QStringLiteral("Rain")), channel(2, QStringLiteral("Flow")) });
        CHECKED_CHILD(&form, QLineEdit, "channelNameField")->setText(QStringLiteral("Renamed"));
        form.applySettings();
        QCOMPARE(holder().setupDetail().channels.at(0).name, QStringLiteral("Rain"));
        QCOMPARE(holder().setupDetail().channels.at(1).name, QStringLiteral("Renamed"));
        // Its channel gone, Apply writes nothing.
        holder().setChannels({ channel(5, QStringLiteral("Rain")) });
        form.applySettings();
        QCOMPARE(holder().setupDetail().channels.at(0).name, QStringLiteral("Rain"));
    }

    void createdSetupCarriesTheChannel()
    {
        EditCreateSetupScreen *wizard = openStep();
        AppFixture::click(wizard, QStringLiteral("addChannelButton"));
        ChannelEditForm *form = CHECKED_FOUND(openRow(0));
        // Source 0 is sensor 1's first channel.
        chooseValue(control<ChoiceDropdown>(form, "dataSourceDropdown"), 0);
        AppFixture::click(form, QStringLiteral("applyButton"));

        // The summary names the source the form chose.
        AppFixture::click(wizard, QStringLiteral("stepNextButton"));
        auto *summary = CHECKED_CHILD(wizard, QWidget, "channelsSummaryTable");
        const QStringList cells = labelTexts(*CHECKED_CHILD(summary, QWidget, "tableRow_0"), "summaryCell");
        QCOMPARE(cells.value(1), QStringLiteral("Water Level"));
        QCOMPARE(cells.value(2), QStringLiteral("mm"));
        QCOMPARE(cells.value(5), QStringLiteral("Sensor - 1 / Water Level"));

        // save sends the setup to the fake logger, whose last stored setup holds what was sent.
        QVERIFY(m_fixture->save());
        const Json &sent = logger().state().area<FakeSetupState>().setups.last()["channels"];
        QCOMPARE(int(sent.size()), 1);
        QCOMPARE(sent[0]["sensor_id"].get<int>(), 1);
        QCOMPARE(sent[0]["sensor_channel_id"].get<int>(), 1);
        // Code 17 and unit 14 come from the chosen source; the summary shows them as Water Level
        // and mm.
        QCOMPARE(sent[0]["measurement_code_id"].get<int>(), 17);
        QCOMPARE(sent[0]["unit_id"].get<int>(), 14);
        QCOMPARE(QString::fromStdString(sent[0]["name"].get<std::string>()), QStringLiteral("Kanal - 1"));
    }
};

QTEST_MAIN(TestDataChannels)
#include "tst_data_channels.moc"
