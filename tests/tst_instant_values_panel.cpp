/*
 * Tests the instant-values tab panel by placing it alone in a window, feeding it lists of
 * InstantValue through the DeviceManagerNotifier held in the app context, and reading back the
 * widgets it builds by their objectNames. PanelFixture owns the application object, the window and
 * the panel. Each change it makes, whether new values or a tap, is followed by AppFixture::settle
 * before anything is looked up. Data-driven cases check row cells and status colour, header titles
 * and the per-row detail block in English and Turkish, including catalogue ids with no entry and
 * timestamps before 1971. Other cases check the wide and narrow layouts, opening and closing
 * details by tapping, and that holder, theme or language changes close every open row.
 */
#include "support/app_fixture.h"
#include "support/checked_child.h"
#include "support/table_parts.h"

#include "apimodels/instant_value.h"
#include "components/instant_value_tab_panel_item.h"
#include "components/korvalis_resposive_table.h"
#include "constants/measurement_manager.h"
#include "providers/app_context.h"
#include "providers/device_manager_notifier.h"

#include <QBoxLayout>
#include <QLabel>
#include <QTest>

#include <ctime>

// Registers InstantValue as a metatype so QTest::addColumn<InstantValue> and QFETCH can carry it
// through the row data.
Q_DECLARE_METATYPE(InstantValue)

using TextsByName = QMap<QString, QString>;

namespace {

// Expected texts are built from UTC seconds, so the local times they show depend only on the zone
// set in initTestCase.
QDateTime utc(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

// A channel of a water level sensor with a value in metres, changed by each case as it needs.
InstantValue channel()
{
    InstantValue value;
    value.id = 1;
    value.name = QStringLiteral("Level");
    value.sensorId = 3;
    value.sensorChannelId = 2;
    value.sensorTypeId = 1; // three channels: level, water temperature, conductivity
    value.measurementCodeId = 17;
    value.recordMethodId = 2;
    value.measurementUnitId = 16;
    value.errorMessage = QStringLiteral("ignored while there is no error");
    value.rawValue = 4.5;
    value.value = 12;
    // 1700000000 is 2023-11-14 22:13:20 UTC, which the cases expect to see as "2023-11-15
    // 01:13:20" in the three-hour-ahead zone.
    value.timestamp = utc(1700000000);
    value.interval = 10;
    value.minValue = 0.1;
    value.minTimestamp = utc(1699990000);
    value.maxValue = 13.25;
    // 1699995000 is 5000 s earlier, 20:50:00 UTC, shown in the detail block as "(2023-11-14
    // 23:50:00)".
    value.maxTimestamp = utc(1699995000);
    return value;
}

// The panel alone in a window of the given width, on an application object in the given language.
struct PanelFixture
{
    // A width of 1300 gives the wide table with a header and row lines, and 700 gives the narrow
    // card layout. The 900 height is only room for content.
    PanelFixture(const QString &language, int windowWidth)
        : app(language)
    {
        // Loads the measurement catalogue before the panel is created; the cases expect code 17
        // and its unit to resolve to texts.
        MeasurementManager::loadMeasurement();
        window.resize(windowWidth, 900);
        // The layout is set on the window and addWidget reparents the panel to it, so the window
        // owns and deletes the panel. The stretch keeps the panel at the top.
        auto *layout = new QVBoxLayout(&window);
        panel = new InstantValueTabPanelItem;
        layout->addWidget(panel);
        layout->addStretch();
        window.show();
    }

    // Gives the notifier instance from the app context, the one the panel is expected to read its
    // rows from.
    DeviceManagerNotifier &holder() { return app.context().holder<DeviceManagerNotifier>(); }

    void show(const QList<InstantValue> &values)
    {
        // Replaces the holder's values, then settles events so the rebuilt rows exist before a
        // case looks for them.
        holder().setInstantValues(values);
        AppFixture::settle();
    }

    // Returns nullptr when no child has that name, which the cases use to assert that a row, card
    // or block is absent.
    template <typename T = QWidget> T *find(const QString &name) const { return window.findChild<T *>(name); }

    KorvalisResposiveTable *table() const { return find<KorvalisResposiveTable>(QStringLiteral("instantValuesTable")); }

    void tap(const QString &name)
    {
        QWidget *target = CHECKED_CHILD(&window, QWidget, name);
        // Clicks 3 px inside the top-left corner of the named widget, then settles so the toggle
        // it triggers has happened before the next check.
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(3, 3));
        AppFixture::settle();
    }

    int openRows() const
    {
        int open = 0;
        // Only objectNames tableExpanded_0 to tableExpanded_9 are counted; the cases use at most
        // three rows.
        for (int row = 0; row < 10; ++row) {
            open += find(QStringLiteral("tableExpanded_%1").arg(row)) ? 1 : 0;
        }
        return open;
    }

    // Declared before window, so it is constructed first and destroyed last. The window and the
    // panel it owns are gone before the application object is.
    AppFixture app;
    QWidget window;
    InstantValueTabPanelItem *panel = nullptr;
};

// The label a cell builder made: the control itself or one inside it.
const QLabel *labelOf(const TablePart &part)
{
    // A cell builder may return the label itself or a container holding one; a null control gives
    // nullptr.
    if (const auto *label = qobject_cast<const QLabel *>(part.control)) {
        return label;
    }
    return part.control ? part.control->findChild<QLabel *>() : nullptr;
}

// What each cell of a line shows: the table's own text, or the text of the label a cell builder made.
QStringList lineTexts(const QWidget *line)
{
    QStringList texts;
    for (const TablePart &part : tableParts(line)) {
        const QLabel *label = labelOf(part);
        // A part without a control contributes its plain text. A control with no label inside
        // contributes an empty string, so the list keeps one entry per cell.
        texts.append(part.control ? (label ? label->text() : QString()) : part.text);
    }
    return texts;
}

} // namespace

class TestInstantValuesPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A zone without summer time today, one hour ahead of its 1971 offset: local times are
        // checked against fixed texts.
        qputenv("TZ", "Europe/Istanbul");
        // tzset makes the C runtime reread TZ after qputenv; without it local-time conversions
        // could still use the zone the process started with.
        tzset();
    }

    void cells_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<InstantValue>("value");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QRgb>("statusColor");

        // ARGB values compared with the rgba() of the status label's WindowText colour: green for
        // no error, red when errorId is set.
        const QRgb green = 0xFF4CAF50;
        const QRgb red = 0xFFF44336;
        QTest::newRow("en") << QStringLiteral("en") << channel()
                            << QStringList { QStringLiteral("Level"), QStringLiteral("Water Level"),
                                   QStringLiteral("2023-11-15 01:13:20"), QStringLiteral("12.0 m"),
                                   QStringLiteral("0.1 m"), QStringLiteral("13.25 m"), QStringLiteral("4.5"),
                                   QStringLiteral("No Error") }
                            << green;
        QTest::newRow("tr") << QStringLiteral("tr") << channel()
                            << QStringList { QStringLiteral("Level"), QStringLiteral("Su Seviyesi"),
                                   QStringLiteral("2023-11-15 01:13:20"), QStringLiteral("12.0 m"),
                                   QStringLiteral("0.1 m"), QStringLiteral("13.25 m"), QStringLiteral("4.5"),
                                   QStringLiteral("Hata Yok") }
                            << green;

        InstantValue failing = channel();
        // With a nonzero errorId the status cell shows the message followed by the id in
        // parentheses, "Timeout (5)", instead of the no-error text.
        failing.errorId = 5;
        failing.errorMessage = QStringLiteral("Timeout");
        QTest::newRow("error") << QStringLiteral("en") << failing
                               << QStringList { QStringLiteral("Level"), QStringLiteral("Water Level"),
                                      QStringLiteral("2023-11-15 01:13:20"), QStringLiteral("12.0 m"),
                                      QStringLiteral("0.1 m"), QStringLiteral("13.25 m"), QStringLiteral("4.5"),
                                      QStringLiteral("Timeout (5)") }
                               << red;

        const auto withTime = [](qint64 seconds) {
            InstantValue value = channel();
            value.timestamp = utc(seconds);
            return value;
        };
        // Builds a row that differs from channel() only in its timestamp; the measurement type and
        // status texts follow the row's language.
        const auto timeCase = [&](const char *name, const QString &language, qint64 seconds, const QString &time) {
            QTest::newRow(name) << language << withTime(seconds)
                                << QStringList { QStringLiteral("Level"),
                                       language == QLatin1String("tr") ? QStringLiteral("Su Seviyesi")
                                                                       : QStringLiteral("Water Level"),
                                       time, QStringLiteral("12.0 m"), QStringLiteral("0.1 m"),
                                       QStringLiteral("13.25 m"), QStringLiteral("4.5"),
                                       language == QLatin1String("tr") ? QStringLiteral("Hata Yok")
                                                                       : QStringLiteral("No Error") }
                                << green;
        };
        // Second 0 is shown as the localised invalid text rather than as a date.
        timeCase("time 0", QStringLiteral("en"), 0, QStringLiteral("Invalid"));
        timeCase("time 0, tr", QStringLiteral("tr"), 0, QStringLiteral("Geçersiz"));
        // The year is judged in UTC, not in local time (already 1971 here).
        timeCase("last second of 1970", QStringLiteral("en"), 31535999, QStringLiteral("Invalid"));
        // 31536000 is 365 × 86400, exactly 1971-01-01 00:00:00 UTC, and local time here was two
        // hours ahead then, hence "02:00:00". One second earlier is already 01:59:59 local on 1
        // January 1971, yet it is still shown as invalid.
        timeCase("first second of 1971", QStringLiteral("en"), 31536000, QStringLiteral("1971-01-01 02:00:00"));

        InstantValue unknown = channel();
        // Codes with no catalogue entry give "Unknown" as the type and drop the unit suffix from
        // value, minimum and maximum. The raw value never carries a unit.
        unknown.measurementCodeId = 99;
        unknown.measurementUnitId = 999;
        QTest::newRow("unknown code and unit")
            << QStringLiteral("en") << unknown
            << QStringList { QStringLiteral("Level"), QStringLiteral("Unknown"), QStringLiteral("2023-11-15 01:13:20"),
                   QStringLiteral("12.0"), QStringLiteral("0.1"), QStringLiteral("13.25"), QStringLiteral("4.5"),
                   QStringLiteral("No Error") }
            << green;
    }

    void cells()
    {
        QFETCH(QString, language);
        QFETCH(InstantValue, value);
        QFETCH(QStringList, texts);
        QFETCH(QRgb, statusColor);

        PanelFixture fixture(language, 1300);
        // A second row whose name contains markup checks that names are not rendered as rich text.
        InstantValue second = channel();
        second.name = QStringLiteral("<i>second</i>");
        fixture.show({ value, second });

        QWidget *line = CHECKED_CHILD(&fixture.window, QWidget, "tableRow_0");
        QCOMPARE(lineTexts(line), texts);
        const QList<TablePart> parts = tableParts(line);
        QVERIFY(!parts.isEmpty());
        const QLabel *status = labelOf(parts.constLast());
        QVERIFY(status);
        QCOMPARE(status->palette().color(QPalette::WindowText).rgba(), statusColor);
        // The logger's texts stay plain text.
        QCOMPARE(
            lineTexts(CHECKED_CHILD(&fixture.window, QWidget, "tableRow_1")).value(0), QStringLiteral("<i>second</i>"));
        // Exactly two rows exist for the two values given.
        QVERIFY(!fixture.find(QStringLiteral("tableRow_2")));

        const QString title = language == QLatin1String("tr") ? QStringLiteral("ANLIK SENSÖR VERİLERİ")
                                                              : QStringLiteral("INSTANT SENSOR DATA");
        // The panel title follows the application language given to the fixture.
        QCOMPARE(CHECKED_CHILD(&fixture.window, QLabel, "instantValuesTitle")->text(), title);
    }

    void headerTitles_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("titles");
        // Eight titles, one per cell of a row line, in the same order as the cells compared in
        // cells().
        QTest::newRow("tr") << QStringLiteral("tr")
                            << QStringList { QStringLiteral("Kanal Adı"), QStringLiteral("Kanal Ölçüm Tipi"),
                                   QStringLiteral("Zaman"), QStringLiteral("Değer"), QStringLiteral("Minimum Değer"),
                                   QStringLiteral("Maksimum Değer"), QStringLiteral("Ham Değer"),
                                   QStringLiteral("Durum") };
        QTest::newRow("en") << QStringLiteral("en")
                            << QStringList { QStringLiteral("Channel Name"), QStringLiteral("Channel Measurement Type"),
                                   QStringLiteral("Time"), QStringLiteral("Value"), QStringLiteral("Minimum Value"),
                                   QStringLiteral("Maximum Value"), QStringLiteral("Raw Value"),
                                   QStringLiteral("Status") };
    }

    // Before the first refresh the holder is empty: the header alone on a wide window, nothing on
    // a narrow one.
    void headerTitles()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, titles);

        PanelFixture wide(language, 1300);
        // No values are set here, so settling is the only step before the header is read.
        AppFixture::settle();
        QCOMPARE(lineTexts(wide.find(QStringLiteral("tableHeader"))), titles);
        QVERIFY(!wide.find(QStringLiteral("tableRow_0")));
    }

    void emptyOnNarrowWindow()
    {
        PanelFixture narrow(QStringLiteral("en"), 700);
        AppFixture::settle();
        QVERIFY(narrow.table());
        // At 700 px the table is expected to use the narrow layout, where neither a header nor any
        // card appears while the holder is empty.
        QVERIFY(!narrow.table()->isWideLayout());
        QVERIFY(!narrow.find(QStringLiteral("tableHeader")));
        QVERIFY(!narrow.find(QStringLiteral("tableCard_0")));
    }

    void detailBlock_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<InstantValue>("value");
        // objectName of a value in the block -> its text
        QTest::addColumn<TextsByName>("expected");

        InstantValue noMinimumTime = channel();
        // A minimum timestamp of 0 shows the invalid text in parentheses, while the maximum time
        // keeps its date.
        noMinimumTime.minTimestamp = utc(0);
        QTest::newRow("en") << QStringLiteral("en") << noMinimumTime
                            << TextsByName {
                                   { QStringLiteral("detailName"), QStringLiteral("Level") },
                                   { QStringLiteral("detailMeasurementType"), QStringLiteral("Water Level") },
                                   { QStringLiteral("detailTime"), QStringLiteral("2023-11-15 01:13:20") },
                                   { QStringLiteral("detailValue"), QStringLiteral("12.0 m") },
                                   { QStringLiteral("detailMinimumTime"), QStringLiteral("(Invalid)") },
                                   { QStringLiteral("detailMinimum"), QStringLiteral("0.1 m") },
                                   { QStringLiteral("detailMaximumTime"), QStringLiteral("(2023-11-14 23:50:00)") },
                                   { QStringLiteral("detailMaximum"), QStringLiteral("13.25 m") },
                                   { QStringLiteral("detailRawValue"), QStringLiteral("4.5") },
                                   { QStringLiteral("detailStatus"), QStringLiteral("No Error") },
                                   { QStringLiteral("detailInterval"), QStringLiteral("10 dk.") },
                                   { QStringLiteral("detailSensor"), QStringLiteral("RandomData Sensor") },
                                   { QStringLiteral("detailDataSource"),
                                       QStringLiteral("Sensor - 3 / Channel - 2 [Water Temperature]") },
                                   { QStringLiteral("detailRecordMethod"), QStringLiteral("Record Average") },
                               };
        // The Turkish row checks only the texts that change with the language; the interval keeps
        // the same "10 dk." text in both.
        QTest::newRow("tr") << QStringLiteral("tr") << noMinimumTime
                            << TextsByName {
                                   { QStringLiteral("detailMeasurementType"), QStringLiteral("Su Seviyesi") },
                                   { QStringLiteral("detailMinimumTime"), QStringLiteral("(Geçersiz)") },
                                   { QStringLiteral("detailStatus"), QStringLiteral("Hata Yok") },
                                   { QStringLiteral("detailInterval"), QStringLiteral("10 dk.") },
                                   { QStringLiteral("detailDataSource"),
                                       QStringLiteral("Sensör - 3 / Kanal - 2 [Su Sıcaklığı]") },
                                   { QStringLiteral("detailRecordMethod"), QStringLiteral("Ortalama Kaydet") },
                               };

        InstantValue unknownType = channel();
        // A sensor type id missing from the catalogue makes both the sensor name and the channel
        // name in the data source "Unknown".
        unknownType.sensorTypeId = 42;
        QTest::newRow("sensor type not in the catalogue")
            << QStringLiteral("en") << unknownType
            << TextsByName {
                   { QStringLiteral("detailSensor"), QStringLiteral("Unknown") },
                   { QStringLiteral("detailDataSource"), QStringLiteral("Sensor - 3 / Channel - 2 [Unknown]") },
               };

        InstantValue beyondChannels = channel();
        // Type 4 has a single channel, so channel 2 has no name and shows "[Unknown]", while the
        // value still shows with its unit.
        beyondChannels.sensorTypeId = 4; // one channel only
        QTest::newRow("channel beyond the sensor's channels")
            << QStringLiteral("en") << beyondChannels
            << TextsByName {
                   { QStringLiteral("detailSensor"), QStringLiteral("Vega Analog Radar Sensor") },
                   { QStringLiteral("detailDataSource"), QStringLiteral("Sensor - 3 / Channel - 2 [Unknown]") },
                   { QStringLiteral("detailValue"), QStringLiteral("12.0 m") },
               };

        InstantValue channelZero = channel();
        // With type 1, channel 2 names the second listed channel, Water Temperature. Channel 0
        // matches none and gives "[Unknown]".
        channelZero.sensorChannelId = 0;
        QTest::newRow("channel 0") << QStringLiteral("en") << channelZero
                                   << TextsByName {
                                          { QStringLiteral("detailDataSource"),
                                              QStringLiteral("Sensor - 3 / Channel - 0 [Unknown]") },
                                      };

        InstantValue virtualSensor = channel();
        // The same type id 1 gives a different sensor name and channel text once isVirtualSensor
        // is set, so virtual sensors are looked up apart from physical ones.
        virtualSensor.isVirtualSensor = true;
        virtualSensor.sensorTypeId = 1;
        QTest::newRow("virtual sensor")
            << QStringLiteral("en") << virtualSensor
            << TextsByName {
                   { QStringLiteral("detailSensor"), QStringLiteral("ABAK Tablosu Seviye/Debi") },
                   { QStringLiteral("detailDataSource"), QStringLiteral("Sensor - 3 / Channel - 2 [Water Amount]") },
               };

        InstantValue failing = channel();
        failing.errorId = 7;
        // Markup in the error message must come out literally, checked by the text and by the
        // PlainText format in detailBlock.
        failing.errorMessage = QStringLiteral("<b>Sensor lost</b>");
        failing.recordMethodId = 9;
        QTest::newRow("error, unknown record method")
            << QStringLiteral("en") << failing
            << TextsByName {
                   { QStringLiteral("detailStatus"), QStringLiteral("<b>Sensor lost</b> (7)") },
                   { QStringLiteral("detailRecordMethod"), QStringLiteral("Unknown") },
               };
    }

    void detailBlock()
    {
        QFETCH(QString, language);
        QFETCH(InstantValue, value);
        QFETCH(TextsByName, expected);

        PanelFixture fixture(language, 1300);
        // The value under test is the second row, so the block that opens must be tableExpanded_1,
        // the one for the tapped row.
        fixture.show({ channel(), value });
        fixture.tap(QStringLiteral("tableRow_1"));
        QWidget *block = CHECKED_CHILD(&fixture.window, QWidget, "tableExpanded_1");
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const auto *label = CHECKED_CHILD(block, QLabel, it.key());
            QCOMPARE(label->text(), it.value());
            // Each detail label must be plain text so names and error messages containing markup
            // are shown as written.
            QCOMPARE(label->textFormat(), Qt::PlainText);
        }
    }

    // On a wide window the six cells of a detail line share its width; on a narrow one each card
    // trades its eight lines for the block, each cell on a line of its own, and a tap anywhere on
    // the block brings the lines back.
    void detailBlockLayout()
    {
        {
            // One application fixture at a time: the wide one goes before the narrow one comes.
            PanelFixture wide(QStringLiteral("en"), 1300);
            wide.show({ channel() });
            wide.tap(QStringLiteral("tableRow_0"));
            QWidget *block = CHECKED_CHILD(&wide.window, QWidget, "tableExpanded_0");
            // QTRY_VERIFY waits for the layout to give the block its final width before the cell
            // sizes are compared.
            QTRY_VERIFY(block->width() > 600);
            const auto *value = CHECKED_CHILD(block, QLabel, "detailValue");
            // A value cell narrower than a fifth of the block, on the same y as the minimum cell,
            // shows that the cells sit side by side.
            QVERIFY(value->width() < block->width() / 5);
            QCOMPARE(value->y(), CHECKED_CHILD(block, QLabel, "detailMinimum")->y());
        }

        PanelFixture narrow(QStringLiteral("en"), 700);
        narrow.show({ channel() });
        QWidget *body = CHECKED_CHILD(&narrow.window, QWidget, "tableCardBody_0");
        // Eight lines of a title and a value.
        QCOMPARE(tableParts(body).size(), 16);

        narrow.tap(QStringLiteral("tableCardBody_0"));
        QWidget *block = CHECKED_CHILD(&narrow.window, QWidget, "tableExpanded_0");
        const auto *value = CHECKED_CHILD(block, QLabel, "detailValue");
        const auto *sensor = CHECKED_CHILD(block, QLabel, "detailSensor");
        // In the narrow layout each detail cell takes more than half the block width and the
        // sensor cell lies below the value cell, so the cells are stacked.
        QTRY_VERIFY(value->width() > block->width() / 2);
        QVERIFY(sensor->y() > value->y());

        // A tap on the open detail keeps it; the card's close toggle closes it.
        QTest::mouseClick(block, Qt::LeftButton, {}, QPoint(2, 2));
        AppFixture::settle();
        // The same pointer is found again, so the click neither closed the block nor rebuilt it.
        QCOMPARE(narrow.find(QStringLiteral("tableExpanded_0")), block);
        narrow.tap(QStringLiteral("tableCardClose_0"));
        QVERIFY(!narrow.find(QStringLiteral("tableExpanded_0")));
        // After closing, the card body with its eight lines is back.
        QVERIFY(narrow.find(QStringLiteral("tableCardBody_0")));
    }

    // Every change of the holder, the theme or the language closes every open row.
    void rebuildClosesRows_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("holder") << 0;
        QTest::newRow("theme") << 1;
        QTest::newRow("language") << 2;
    }

    void rebuildClosesRows()
    {
        QFETCH(int, change);

        PanelFixture fixture(QStringLiteral("en"), 1300);
        fixture.show({ channel(), channel(), channel() });
        // Rows 0 and 2 open independently, and a second tap on row 0 closes only that row. This
        // traces the open count 2, 1, 2 before the change.
        fixture.tap(QStringLiteral("tableRow_0"));
        fixture.tap(QStringLiteral("tableRow_2"));
        QCOMPARE(fixture.openRows(), 2);
        fixture.tap(QStringLiteral("tableRow_0"));
        QCOMPARE(fixture.openRows(), 1);
        fixture.tap(QStringLiteral("tableRow_0"));
        QCOMPARE(fixture.openRows(), 2);

        switch (change) {
        case 0:
            // Setting active alarms is a holder change that leaves the instant values alone, yet
            // it must still close the open rows.
            fixture.holder().setActiveAlarms({});
            break;
        case 1:
            // The theme change goes through isavalable(true).
            fixture.app.theme().isavalable(true);
            break;
        default:
            fixture.app.context().setLocale(QStringLiteral("tr"));
            break;
        }
        AppFixture::settle();
        // Rows were rebuilt rather than removed: none is open, but row 2 still exists.
        QCOMPARE(fixture.openRows(), 0);
        QVERIFY(fixture.find(QStringLiteral("tableRow_2")));
    }
};

// Creates the test entry point. The .moc include after it is needed because this Q_OBJECT class is
// declared in the .cpp file.
QTEST_MAIN(TestInstantValuesPanel)
#include "tst_instant_values_panel.moc"
