/*
 * Qt Test cases for SystemSettingsDocument, checking what a save sends after a load. The helper
 * loaded() applies [key, value] pairs and then builds the rows, and sentPairs() turns the result
 * of toResponse() into ordered [key, value] lists. Most cases state only their differences from
 * defaultSave and overlay them on it, so every save is compared whole and in order. Other cases
 * cover the save warnings, returnToDefault(), restoring single UART rows, the ADC row copies, and
 * the time zone table and offset lookup.
 */
#include "apimodels/system_settings_document.h"
#include "constants/time_zones.h"
#include "l10n/app_localizations.h"
#include "support/checked_value.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

using Pairs = QList<SystemSetting>;

// What a save of the document sends, as [key, value] pairs in order.
Result<QList<QStringList>> sentPairs(const SystemSettingsDocument &document)
{
    // Fails when the ADC or UART rows are missing or short, as unreadableUartPortStopsTheLoad and
    // saveNeedsTheRows expect; the error is passed on unchanged.
    const Result<SystemSettingsResponse> response = document.toResponse();
    if (!response) {
        return failure(response.error());
    }
    // A second point of failure, also passed on, so the caller sees one Result whichever step
    // failed.
    const Result<QList<SystemSetting>> settings = response->getSystemSettings();
    if (!settings) {
        return failure(settings.error());
    }
    QList<QStringList> pairs;
    for (const SystemSetting &pair : *settings) {
        pairs.append({ pair.key, pair.value });
    }
    return pairs;
}

// The sixteen pairs a document saves when nothing was loaded. QCOMPARE on lists checks order too,
// so the position of each key is part of the contract. Tests reach into this list by position: 10
// is the minimum ADC values, 14 the UART parameters and 15 the camera list.
const QList<QStringList> defaultSave {
    { u"EXP_BOARD_OUTPUT_PORT_SETTINGS"_s, u"0,0,0,1"_s },
    { u"IP_CAM_PWR_DIGITAL_OUTPUT_INDEX"_s, u"3"_s },
    { u"IP_CAM_TIMEOUT_SEC"_s, u"300"_s },
    { u"IP_CAM_PWR_SAVING_MODE_ENABLED"_s, u"1"_s },
    { u"DATETIME_TIMEZONE_ID"_s, u"Europe/Istanbul"_s },
    { u"SCREEN_PWR_SAVING_MODE_ENABLED"_s, u"1"_s },
    { u"PANEL_CVR_DIGITAL_INPUT_INDEX"_s, u"5"_s },
    { u"SS_MODBUS_TCP_SERVER_ENABLED"_s, u"0"_s },
    { u"SS_MODBUS_TCP_SERVER_PORT"_s, u"502"_s },
    { u"SS_MODBUS_TCP_SERVER_ADDRESS"_s, u"1"_s },
    { u"EXP_BOARD_ANALOG_INPUT_MIN_ADC_RAW_VALUES"_s, u"6490,6490,6490,6490,0,0"_s },
    { u"EXP_BOARD_ANALOG_INPUT_MAX_ADC_RAW_VALUES"_s, u"32453,32453,32453,32453,32768,32768"_s },
    { u"EXP_BOARD_ANALOG_INPUT_ADC_RIPPLE_FILTER_SAMPLE_COUNT"_s, u"0,0,0,0,0,0"_s },
    { u"EXP_BOARD_ANALOG_INPUT_ADC_RIPPLE_FILTER_OFFSETS"_s, u"10,10,10,10,10,10"_s },
    { u"EXP_BOARD_UART_PARAMETERS"_s, u"1,115200,8,1,1,0||2,19200,8,1,1,0||3,9600,8,1,1,0||6,115200,8,1,1,0"_s },
    { u"2IP_CAMERA_LIST"_s, u""_s },
};

// A refused apply() only logs a warning, and buildRows() still runs, so a case can compare the
// save even when the load was refused.
SystemSettingsDocument loaded(const Pairs &pairs)
{
    SystemSettingsDocument document;
    if (!document.apply(pairs)) {
        qWarning("the document was refused");
    }
    document.buildRows();
    return document;
}

} // namespace

// Each private slot is run by QTest; a slot ending in _data supplies the rows for the slot of the
// same name.
class TestSystemSettingsDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultsAreSavedInOrder();
    void loadThenSave_data();
    void loadThenSave();
    void unreadableUartPortStopsTheLoad();
    void saveNeedsTheRows();
    void saveWarning_data();
    void saveWarning();
    void returnToDefaultKeepsTheTables();
    void adcRowsAreIndependentCopies();
    void uartRowDefaults_data();
    void uartRowDefaults();
    void timeZoneTable();
    void timeZoneOffsets_data();
    void timeZoneOffsets();
};

// With no pairs loaded, the save must equal defaultSave exactly, key order included.
void TestSystemSettingsDocument::defaultsAreSavedInOrder()
{
    QCOMPARE(CHECKED_VALUE(sentPairs(loaded({}))), defaultSave);
}

// Each row gives the pairs to load and only those saved values that differ from the defaults; an
// empty map means the save is defaultSave unchanged.
void TestSystemSettingsDocument::loadThenSave_data()
{
    QTest::addColumn<Pairs>("document");
    // The saved pairs that differ from the defaults.
    QTest::addColumn<QMap<QString, QString>>("changed");

    const QString ports = QStringLiteral("EXP_BOARD_OUTPUT_PORT_SETTINGS");
    const QString uart = QStringLiteral("EXP_BOARD_UART_PARAMETERS");
    const QString idle = QStringLiteral("IP_CAM_TIMEOUT_SEC");
    const QString cameras = QStringLiteral("2IP_CAMERA_LIST");

    // Keys that are not known are dropped without effect.
    QTest::newRow("unknown keys only") << Pairs { { u"SOMETHING_ELSE"_s, u"1"_s } } << QMap<QString, QString> {};
    // Keys are matched with case, so the lower-case spelling leaves the default of 300.
    QTest::newRow("key in lower case not recognised")
        << Pairs { { u"ip_cam_timeout_sec"_s, u"200"_s } } << QMap<QString, QString> {};
    // Items are judged one by one: 2 and 1 are taken, while "x" and 5 each leave the default of
    // their own position (0 and 1). The result is "2,1,0,1".
    QTest::newRow("output ports, bad items leave their port")
        << Pairs { { ports, u"2,1,x,5"_s } } << QMap<QString, QString> { { ports, u"2,1,0,1"_s } };
    // With fewer than four items the whole value is ignored, not padded.
    QTest::newRow("output ports, three items ignored") << Pairs { { ports, u"0,1,2"_s } } << QMap<QString, QString> {};
    // A number other than 1 is saved as "0", whereas a word such as "on" below is ignored and the
    // default stays.
    QTest::newRow("switch 2 is off") << Pairs { { u"IP_CAM_PWR_SAVING_MODE_ENABLED"_s, u"2"_s } }
                                     << QMap<QString, QString> { { u"IP_CAM_PWR_SAVING_MODE_ENABLED"_s, u"0"_s } };
    QTest::newRow("switch word ignored") << Pairs { { u"SCREEN_PWR_SAVING_MODE_ENABLED"_s, u"on"_s } }
                                         << QMap<QString, QString> {};
    QTest::newRow("switch 1 is on") << Pairs { { u"SS_MODBUS_TCP_SERVER_ENABLED"_s, u"1"_s } }
                                    << QMap<QString, QString> { { u"SS_MODBUS_TCP_SERVER_ENABLED"_s, u"1"_s } };
    // The load accepts 60 even though saveWarning() asks for at least 120; the bound applies only
    // when saving.
    QTest::newRow("idle time below the save's bound shown as read")
        << Pairs { { idle, u"60"_s } } << QMap<QString, QString> { { idle, u"60"_s } };
    // The text is kept as written, leading zero included, not saved as 120.
    QTest::newRow("idle time kept as written")
        << Pairs { { idle, u"0120"_s } } << QMap<QString, QString> { { idle, u"0120"_s } };
    // The port is not range-checked on load and is sent back as read.
    QTest::newRow("Modbus port above 65535 kept")
        << Pairs { { u"SS_MODBUS_TCP_SERVER_PORT"_s, u"70000"_s } }
        << QMap<QString, QString> { { u"SS_MODBUS_TCP_SERVER_PORT"_s, u"70000"_s } };
    QTest::newRow("Modbus address not a number ignored")
        << Pairs { { u"SS_MODBUS_TCP_SERVER_ADDRESS"_s, u"0.0.0.0"_s } } << QMap<QString, QString> {};
    // An output index of 0 is taken, while an input index of 6 is ignored and the default 5 stays.
    QTest::newRow("indexes in and out of range")
        << Pairs { { u"IP_CAM_PWR_DIGITAL_OUTPUT_INDEX"_s, u"0"_s }, { u"PANEL_CVR_DIGITAL_INPUT_INDEX"_s, u"6"_s } }
        << QMap<QString, QString> { { u"IP_CAM_PWR_DIGITAL_OUTPUT_INDEX"_s, u"0"_s } };
    // An unknown zone id is kept, and a later empty value does not clear it.
    QTest::newRow("time zone outside the table kept, empty ignored")
        << Pairs { { u"DATETIME_TIMEZONE_ID"_s, u"Mars/Olympus"_s }, { u"DATETIME_TIMEZONE_ID"_s, u""_s } }
        << QMap<QString, QString> { { u"DATETIME_TIMEZONE_ID"_s, u"Mars/Olympus"_s } };
    // Repeated keys are applied in order, so the last readable value wins.
    QTest::newRow("a later value replaces an earlier one")
        << Pairs { { idle, u"200"_s }, { idle, u"400"_s } } << QMap<QString, QString> { { idle, u"400"_s } };
    // Each analog key needs six items; 65535 and a sample count of 30 are accepted.
    QTest::newRow("analog inputs of six values")
        << Pairs { { u"EXP_BOARD_ANALOG_INPUT_MIN_ADC_RAW_VALUES"_s, u"0,1,2,3,4,65535"_s },
               { u"EXP_BOARD_ANALOG_INPUT_ADC_RIPPLE_FILTER_SAMPLE_COUNT"_s, u"30,0,0,0,0,1"_s } }
        << QMap<QString, QString> { { u"EXP_BOARD_ANALOG_INPUT_MIN_ADC_RAW_VALUES"_s, u"0,1,2,3,4,65535"_s },
               { u"EXP_BOARD_ANALOG_INPUT_ADC_RIPPLE_FILTER_SAMPLE_COUNT"_s, u"30,0,0,0,0,1"_s } };
    // Each of these keys is ignored as a whole: a sample count of 31, an offset "x", and only five
    // maximum values.
    QTest::newRow("analog inputs with a value out of range ignored")
        << Pairs { { u"EXP_BOARD_ANALOG_INPUT_ADC_RIPPLE_FILTER_SAMPLE_COUNT"_s, u"0,0,0,0,0,31"_s },
               { u"EXP_BOARD_ANALOG_INPUT_ADC_RIPPLE_FILTER_OFFSETS"_s, u"1,2,3,4,5,x"_s },
               { u"EXP_BOARD_ANALOG_INPUT_MAX_ADC_RAW_VALUES"_s, u"1,2,3,4,5"_s } }
        << QMap<QString, QString> {};
    // Groups are split on "||", each has six fields, and the order read is the order saved.
    QTest::newRow("four UART ports") << Pairs {
        { uart, u"6,9600,7,2,2,1||3,4800,8,0,1,0||2,1200,8,1,1,0||1,57600,8,1,1,0"_s }
    } << QMap<QString, QString> { { uart, u"6,9600,7,2,2,1||3,4800,8,0,1,0||2,1200,8,1,1,0||1,57600,8,1,1,0"_s } };
    // Fewer than four groups leaves the whole UART value at its defaults.
    QTest::newRow("three UART groups ignored")
        << Pairs { { uart, u"6,9600,7,2,2,1||3,4800,8,0,1,0||2,1200,8,1,1,0"_s } } << QMap<QString, QString> {};
    // The malformed group for port 3 is dropped, the other three keep their order, and port 3 is
    // added last with its default fields "3,9600,8,1,1,0".
    QTest::newRow("UART group of five fields: its port from the defaults")
        << Pairs { { uart, u"6,9600,7,2,2,1||3,4800,8,0,1||2,1200,8,1,1,0||1,57600,8,1,1,0"_s } }
        << QMap<QString, QString> { { uart, u"6,9600,7,2,2,1||2,1200,8,1,1,0||1,57600,8,1,1,0||3,9600,8,1,1,0"_s } };
    // The groups of the second value come after the first four, and only four rows are saved.
    QTest::newRow("UART value twice: the first four ports saved")
        << Pairs { { uart, u"6,1,8,1,1,0||3,2,8,1,1,0||2,3,8,1,1,0||1,4,8,1,1,0"_s },
               { uart, u"6,5,8,1,1,0||3,6,8,1,1,0||2,7,8,1,1,0||1,8,8,1,1,0"_s } }
        << QMap<QString, QString> { { uart, u"6,1,8,1,1,0||3,2,8,1,1,0||2,3,8,1,1,0||1,4,8,1,1,0"_s } };
    // Camera lists add up instead of replacing each other, joined with "||". A short entry is
    // saved padded with empty fields to nine.
    QTest::newRow("camera lists appended") << Pairs { { cameras, u"A,1,2,3,/m,/r,u,p,/s"_s },
        { cameras, u"B,4,5,6"_s } } << QMap<QString, QString> { { cameras, u"A,1,2,3,/m,/r,u,p,/s||B,4,5,6,,,,,"_s } };
}

// Builds the expected save by replacing each default value found in the changed map; value() falls
// back to the default, so the key order stays that of defaultSave.
void TestSystemSettingsDocument::loadThenSave()
{
    QFETCH(Pairs, document);
    using Changes = QMap<QString, QString>;
    QFETCH(Changes, changed);

    QList<QStringList> expected = defaultSave;
    for (QStringList &pair : expected) {
        pair[1] = changed.value(pair.at(0), pair.at(1));
    }
    QCOMPARE(CHECKED_VALUE(sentPairs(loaded(document))), expected);
}

// apply() stops at the first unreadable UART field ("one"). Pairs before it are applied (200),
// pairs after it are not (the port stays 502), and the error text is not empty.
void TestSystemSettingsDocument::unreadableUartPortStopsTheLoad()
{
    SystemSettingsDocument document;
    const Result<void> applied = document.apply({
        { u"IP_CAM_TIMEOUT_SEC"_s, u"200"_s },
        { u"EXP_BOARD_UART_PARAMETERS"_s, u"1,9600,8,1,1,0||2,9600,8,one,1,0||3,9600,8,1,1,0||6,9600,8,1,1,0"_s },
        { u"SS_MODBUS_TCP_SERVER_PORT"_s, u"503"_s },
    });
    QVERIFY(!applied);
    QVERIFY(!applied.error().isEmpty());
    QCOMPARE(document.cameraIdleTime, QStringLiteral("200"));
    QCOMPARE(document.modbusPort, QStringLiteral("502"));
    // The rows are not built after a failed load, so the save sends nothing.
    QCOMPARE(CHECKED_ERROR(document.toResponse()), SystemSettingsDocument::missingRowsText());
}

// Removing one ADC row or one UART row makes toResponse() refuse the save with missingRowsText().
// The document is reloaded between the two checks, so each check removes a single row.
void TestSystemSettingsDocument::saveNeedsTheRows()
{
    SystemSettingsDocument document = loaded({});
    document.adcSettings.removeLast();
    QCOMPARE(CHECKED_ERROR(document.toResponse()), SystemSettingsDocument::missingRowsText());
    document = loaded({});
    document.uartSettings.removeFirst();
    QCOMPARE(CHECKED_ERROR(document.toResponse()), SystemSettingsDocument::missingRowsText());
}

// The rows show that the checks run in order: idle time, then port, then address, and only the
// first failure is reported. An idle time too large for 64 bits passes the idle check, so the
// empty port is reported. An empty idle time is reported before an empty port.
void TestSystemSettingsDocument::saveWarning_data()
{
    QTest::addColumn<QString>("idle");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("warning"); // English; empty: the save goes on

    const QString needNumber = QStringLiteral("Please enter a number for the idle time of the camera (at least 120)");
    const QString tooShort = QStringLiteral("The idle time of the camera must be at least 120 seconds");
    QTest::newRow("defaults") << u"300"_s << u"502"_s << u"1"_s << u""_s;
    QTest::newRow("idle 120") << u"120"_s << u"502"_s << u"1"_s << u""_s;
    QTest::newRow("idle 0120") << u"0120"_s << u"502"_s << u"1"_s << u""_s;
    QTest::newRow("idle 119") << u"119"_s << u"502"_s << u"1"_s << tooShort;
    QTest::newRow("idle negative") << u"-500"_s << u"502"_s << u"1"_s << tooShort;
    QTest::newRow("idle beyond 64 bits") << u"99999999999999999999999"_s << u""_s << u"1"_s
                                         << u"Please enter port number for Modbus"_s;
    QTest::newRow("idle empty, port empty") << u""_s << u""_s << u"1"_s << needNumber;
    QTest::newRow("port empty") << u"300"_s << u""_s << u""_s << u"Please enter port number for Modbus"_s;
    // A port of 70000 passes, so only the empty address is reported.
    QTest::newRow("address empty") << u"300"_s << u"70000"_s << u""_s
                                   << u"Please enter the address number for Modbus"_s;
}

void TestSystemSettingsDocument::saveWarning()
{
    QFETCH(QString, idle);
    QFETCH(QString, port);
    QFETCH(QString, address);
    QFETCH(QString, warning);

    // Fixes the language so that the warnings can be compared with English text.
    AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
    SystemSettingsDocument document;
    document.cameraIdleTime = idle;
    document.modbusPort = port;
    document.modbusAddress = address;
    // No warning is an empty optional, which value_or turns into the empty string the rows expect.
    QCOMPARE(document.saveWarning().value_or(QString()), warning);
}

void TestSystemSettingsDocument::returnToDefaultKeepsTheTables()
{
    SystemSettingsDocument document = loaded({
        { u"EXP_BOARD_OUTPUT_PORT_SETTINGS"_s, u"2,2,2,2"_s },
        { u"IP_CAM_PWR_DIGITAL_OUTPUT_INDEX"_s, u"0"_s },
        { u"IP_CAM_TIMEOUT_SEC"_s, u"900"_s },
        { u"IP_CAM_PWR_SAVING_MODE_ENABLED"_s, u"0"_s },
        { u"DATETIME_TIMEZONE_ID"_s, u"UTC"_s },
        { u"SCREEN_PWR_SAVING_MODE_ENABLED"_s, u"0"_s },
        { u"PANEL_CVR_DIGITAL_INPUT_INDEX"_s, u"0"_s },
        { u"SS_MODBUS_TCP_SERVER_ENABLED"_s, u"1"_s },
        { u"SS_MODBUS_TCP_SERVER_PORT"_s, u"1502"_s },
        { u"SS_MODBUS_TCP_SERVER_ADDRESS"_s, u"7"_s },
        { u"EXP_BOARD_ANALOG_INPUT_MIN_ADC_RAW_VALUES"_s, u"1,2,3,4,5,6"_s },
        { u"EXP_BOARD_UART_PARAMETERS"_s, u"6,1,8,1,1,0||3,2,8,1,1,0||2,3,8,1,1,0||1,4,8,1,1,0"_s },
        { u"2IP_CAMERA_LIST"_s, u"A,1,2,3"_s },
    });
    // The plain fields go back to their defaults, but the minimum ADC values, UART rows and camera
    // list loaded above stay, as the three edits to expected below show.
    document.returnToDefault();
    QList<QStringList> expected = defaultSave;
    expected[10][1] = QStringLiteral("1,2,3,4,5,6");
    expected[14][1] = QStringLiteral("6,1,8,1,1,0||3,2,8,1,1,0||2,3,8,1,1,0||1,4,8,1,1,0");
    // The kept camera entry is still padded to nine fields when saved.
    expected[15][1] = QStringLiteral("A,1,2,3,,,,,");
    QCOMPARE(CHECKED_VALUE(sentPairs(document)), expected);
}

// Six ADC rows are built, each carrying its position as index and a name such as "ADC-6".
void TestSystemSettingsDocument::adcRowsAreIndependentCopies()
{
    SystemSettingsDocument document = loaded({});
    QCOMPARE(document.adcSettings.size(), 6);
    QCOMPARE(document.adcSettings.at(5).nameAdcValue, QStringLiteral("ADC-6"));
    QCOMPARE(document.adcSettings.at(5).index, 5);
    document.adcSettings[0].minAdcRawValue = 1;
    // Editing a row leaves oldAdcSettings at the default 6490, so the two lists do not share their
    // data.
    QCOMPARE(document.oldAdcSettings.at(0).minAdcRawValue, 6490);
    // Four UART rows from the defaults, which editing leaves alone.
    document.uartSettings[0].baudrate = 1200;
    // The default UART table still gives 115200 for the first row after the edit, so the rows are
    // separate from it.
    QCOMPARE(SystemSettingsDocument::defaultUartSettings().at(0).baudrate, 115200);
}

void TestSystemSettingsDocument::uartRowDefaults_data()
{
    QTest::addColumn<QString>("read");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("saved");

    // The row at position 1 holds port 3, so it is restored to port 3's defaults "3,9600,8,1,1,0"
    // while the other rows stay as read.
    QTest::newRow("ports in another order: the row's own port")
        << u"6,600,9,3,2,3||3,600,9,3,2,3||2,600,9,3,2,3||1,600,9,3,2,3"_s << 1
        << u"6,600,9,3,2,3||3,9600,8,1,1,0||2,600,9,3,2,3||1,600,9,3,2,3"_s;
    // Port 4 has no defaults of its own, so position 1 takes those of the default row at position
    // 1, which is port 2 at 19200.
    QTest::newRow("a port without defaults: those of its position")
        << u"1,600,9,3,2,3||4,600,9,3,2,3||3,600,9,3,2,3||6,600,9,3,2,3"_s << 1
        << u"1,600,9,3,2,3||2,19200,8,1,1,0||3,600,9,3,2,3||6,600,9,3,2,3"_s;
    // Position 4 has no row, so nothing changes.
    QTest::newRow("no such row") << u"1,600,9,3,2,3||2,600,9,3,2,3||3,600,9,3,2,3||6,600,9,3,2,3"_s << 4
                                 << u"1,600,9,3,2,3||2,600,9,3,2,3||3,600,9,3,2,3||6,600,9,3,2,3"_s;
}

void TestSystemSettingsDocument::uartRowDefaults()
{
    QFETCH(QString, read);
    QFETCH(int, position);
    QFETCH(QString, saved);

    SystemSettingsDocument document = loaded({ { u"EXP_BOARD_UART_PARAMETERS"_s, read } });
    document.restoreDefaultUartRow(position);
    // Index 14 is the UART parameters; value() yields an empty string instead of failing if the
    // save is shorter.
    QCOMPARE(CHECKED_VALUE(sentPairs(document)).value(14).value(1), saved);
}

void TestSystemSettingsDocument::timeZoneTable()
{
    const QList<TimeZone> &zones = timeZones();
    // The table has 459 entries, running from Africa/Abidjan to the fixed UTC-14:00.
    QCOMPARE(zones.size(), 459);
    QCOMPARE(zones.first().id, QStringLiteral("Africa/Abidjan"));
    QCOMPARE(zones.first().offset, QStringLiteral("00:00"));
    QCOMPARE(zones.last().id, QStringLiteral("UTC-14:00"));
    QCOMPARE(zones.last().offset, QStringLiteral("-14:00"));
    // Strictly ascending by character code: ordered and no id twice.
    for (qsizetype i = 1; i < zones.size(); ++i) {
        // The ids compare strictly upward by UTF-16 code units, with case. This proves the table
        // is sorted and holds no id twice, which a lookup relying on order would need.
        QVERIFY2(QStringView(zones.at(i - 1).id).compare(zones.at(i).id) < 0, qPrintable(zones.at(i).id));
    }
    // Sign, hours and minutes; the zero offset has no sign.
    const QRegularExpression offsetText(QStringLiteral("^(00:00|[+-](0[0-9]|1[0-4]):[0-5][0-9])$"));
    for (const TimeZone &zone : zones) {
        QVERIFY2(offsetText.match(zone.offset).hasMatch(), qPrintable(zone.id));
        // Together with the pattern, this forbids "+00:00" and "-00:00", so a zero offset has one
        // spelling only.
        QVERIFY2(zone.offset.mid(1) != QStringLiteral("00:00"), qPrintable(zone.id));
    }
    // The label is the id, one space, then the offset.
    QCOMPARE(timeZoneLabel(zones.first()), QStringLiteral("Africa/Abidjan 00:00"));
}

void TestSystemSettingsDocument::timeZoneOffsets_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("offset"); // empty: not in the table

    QTest::newRow("Istanbul") << u"Europe/Istanbul"_s << u"+03:00"_s;
    QTest::newRow("St Johns") << u"America/St_Johns"_s << u"-02:30"_s;
    QTest::newRow("Kathmandu") << u"Asia/Kathmandu"_s << u"+05:45"_s;
    QTest::newRow("Eucla") << u"Australia/Eucla"_s << u"+08:45"_s;
    QTest::newRow("Lord Howe") << u"Australia/Lord_Howe"_s << u"+10:30"_s;
    QTest::newRow("Chatham") << u"Pacific/Chatham"_s << u"+12:45"_s;
    QTest::newRow("Marquesas") << u"Pacific/Marquesas"_s << u"-09:30"_s;
    QTest::newRow("Kiritimati") << u"Pacific/Kiritimati"_s << u"+14:00"_s;
    // Each id maps to a single offset text.
    QTest::newRow("London keeps one text") << u"Europe/London"_s << u"+01:00"_s;
    QTest::newRow("UTC") << u"UTC"_s << u"00:00"_s;
    // A fixed zero offset with either sign is given as the unsigned "00:00".
    QTest::newRow("UTC+00:00") << u"UTC+00:00"_s << u"00:00"_s;
    QTest::newRow("UTC-00:00") << u"UTC-00:00"_s << u"00:00"_s;
    QTest::newRow("fixed offset") << u"UTC+05:30"_s << u"+05:30"_s;
    // The lookup uses case, and an id that is not in the table gives an empty optional, compared
    // here as an empty string.
    QTest::newRow("case matters") << u"europe/istanbul"_s << u""_s;
    QTest::newRow("unknown") << u"Mars/Olympus"_s << u""_s;
}

void TestSystemSettingsDocument::timeZoneOffsets()
{
    QFETCH(QString, id);
    QFETCH(QString, offset);
    QCOMPARE(timeZoneOffset(id).value_or(QString()), offset);
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestSystemSettingsDocument)
#include "tst_system_settings_document.moc"
