/*
 * Checks the application's fixed vocabulary: enum numbers, the sensor and virtual-sensor
 * catalogues, unit tables, form option tables, the localised name tables and the `cellText`
 * conversion. Helpers in the anonymous namespace do three jobs: they gather every localised
 * int-keyed table behind one name lookup, reload all managers for a language, and turn enum lists
 * into plain ints for comparison. Qt Test runs the private slots in declaration order, and each
 * `_data` slot runs just before its test. `emptyUntilLoaded` must stay first, because it relies on
 * no language having been set yet. The later localised tests set their own language through
 * `loadIn` before reading.
 */
#include "constants/avaiable_sensor_manager.h"
#include "constants/measurement_manager.h"
#include "constants/measurement_units.h"
#include "constants/sensor_catalogue.h"
#include "constants/sensor_form_options.h"
#include "constants/system_log_names_manager.h"
#include "constants/value_type_code_names.h"
#include "enums/alarm_type.h"
#include "enums/end_of_day_method.h"
#include "enums/measurement_code.h"
#include "enums/measurement_unit.h"
#include "enums/offset_working_method.h"
#include "enums/record_method.h"
#include "enums/sensor_identifier.h"
#include "enums/virtual_sensor_identifier.h"
#include "helpers/cell_text.h"
#include "helpers/search_helper.h"
#include "l10n/app_localizations.h"

#include <QTest>

#include <functional>
#include <limits>
#include <utility>

namespace {

using NameMap = QMap<int, QString>;

// The localised int-keyed tables by name, so one data table can cover all of them.
const QMap<QString, std::function<NameMap()>> &localisedTables()
{
    // Built once, but each entry is a function, so every call of `it.value()()` or `value(name)()`
    // rebuilds the map from the managers' current state. A read made after `loadIn` therefore sees
    // the newly loaded language.
    static const QMap<QString, std::function<NameMap()>> tables = {
        {QStringLiteral("measurementCodeNames"), &MeasurementManager::measurementCodeNames},
        {QStringLiteral("recordMethodNames"), &MeasurementManager::recordMethodNames},
        {QStringLiteral("endOfDayMethodNames"), &MeasurementManager::endOfDayMethodNames},
        {QStringLiteral("channelCategoriNames"), &MeasurementManager::channelCategoriNames},
        {QStringLiteral("channelSubCategoriNames"), &MeasurementManager::channelSubCategoriNames},
        {QStringLiteral("AnalogInputChannelNames"), &MeasurementManager::AnalogInputChannelNames},
        {QStringLiteral("DigitalInputChannelNames"), &MeasurementManager::DigitalInputChannelNames},
        {QStringLiteral("offsetWorkingMethodNames"), &MeasurementManager::offsetWorkingMethodNames},
        {QStringLiteral("valueTypeNames"), &MeasurementManager::valueTypeNames},
        {QStringLiteral("valueTypeCodeNames"), &MeasurementManager::valueTypeCodeNames},
        {QStringLiteral("alarmValueTypeNames"), &MeasurementManager::alarmValueTypeNames},
        {QStringLiteral("systemLogActionTypeNames"), &SystemLogNamesManager::systemLogActionTypeNames},
        {QStringLiteral("popUps"),
            [] {
                // Keyed by the entry's place, so the dialog words join the same data table.
                NameMap byPlace;
                // `byPlace.size()` is read before the insert, so the first entry gets key 0, the
                // second key 1, and so on. With English loaded, the first entry becomes 0 →
                // "Hata=Error".
                for (const auto &[key, word] : MeasurementManager::popUps()) {
                    // Key and word are joined so that one `QString` column can check both halves,
                    // and the order they come in.
                    byPlace.insert(int(byPlace.size()), key + QLatin1Char('=') + word);
                }
                return byPlace;
            }},
        {QStringLiteral("systemUserTypeNames"),
            [] {
                // The manager's own container is iterated with structured bindings as key/name
                // pairs. Copying into a `QMap` sorts by key, so its own order of 3, 2, 1 reads as
                // 1, 2, 3 here. `orderOfOwnTables` checks the unsorted order directly.
                NameMap names;
                for (const auto &[key, name] : SystemLogNamesManager::systemUserTypeNames()) {
                    names.insert(key, name);
                }
                return names;
            }},
        {QStringLiteral("avaibleVirtualSensorList"),
            [] {
                // Keyed by the identifier's underlying number, so the three virtual sensors give
                // keys 1 to 3 rather than list positions 0 to 2.
                NameMap names;
                for (const VirtualSensorInfo &info : AvaiableSensorManager::avaibleVirtualSensorList()) {
                    names.insert(std::to_underlying(info.identifier), info.name);
                }
                return names;
            }},
    };
    return tables;
}

// Sets the language first so that the three loads that follow read it. An empty or unknown
// language leaves `AppLocalizations::of()` null. The tests show that the tables then keep whatever
// they last held, which is empty before any real load.
void loadIn(const QString &language)
{
    AppLocalizations::setCurrentLanguage(language);
    MeasurementManager::loadMeasurement();
    AvaiableSensorManager::loadMeasurement();
    SystemLogNamesManager::loadActionType();
}

// Inclusive on both ends: `range(0, 52)` gives 53 keys and `range(3, 4)` gives {3, 4}. If `first`
// > `last` the list is empty. Stepping past `INT_MAX` would overflow, so `last` must stay below
// it.
QList<int> range(int first, int last)
{
    QList<int> keys;
    for (int key = first; key <= last; ++key) {
        keys.append(key);
    }
    return keys;
}

// Converts enumerators to their underlying ints, so catalogue and unit lists can be compared with
// plain int lists written in the data tables.
template <typename Enum> QList<int> positions(const QList<Enum> &values)
{
    QList<int> result;
    for (const Enum value : values) {
        result.append(std::to_underlying(value));
    }
    return result;
}

} // namespace

class TestVocabulary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs first: the tables start empty and stay so while no language is set.
    void emptyUntilLoaded()
    {
        // Null localisation here is the precondition for the whole slot. It holds only because
        // this slot runs before any test calls `loadIn` with a real language.
        QVERIFY(!AppLocalizations::of());
        // The second pass runs after `loadIn(QString())`, so it shows that a load with no language
        // leaves every table empty.
        for (int attempt = 0; attempt < 2; ++attempt) {
            for (auto it = localisedTables().cbegin(); it != localisedTables().cend(); ++it) {
                // The table's name is the failure message, so a failure shows which of the
                // localised tables was not empty.
                QVERIFY2(it.value()().isEmpty(), qPrintable(it.key()));
            }
            QVERIFY(!MeasurementManager::popUps().contains(QStringLiteral("Anladım")));
            // A missing key gives a default-constructed, null `QString`, not an empty-but-valid
            // one.
            QVERIFY(MeasurementManager::popUps().value(QStringLiteral("Anladım")).isNull());
            // Loading without a localisation changes nothing.
            loadIn(QString());
        }
    }

    // Pins the numeric value of chosen enumerators. The catalogue, unit and name-table tests use
    // these numbers as keys, so inserting or reordering enumerators shows up here first.
    void enumPositions_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("position");
        // `std::to_underlying` needs C++23. It is used throughout instead of `static_cast` so that
        // the cast follows each enum's declared base type.
        QTest::newRow("Sensor_None") << std::to_underlying(SensorIdentifier::Sensor_None) << 0;
        QTest::newRow("Sensor_RandomDataSensor") << std::to_underlying(SensorIdentifier::Sensor_RandomDataSensor) << 1;
        QTest::newRow("Sensor_EnelsanElectromagneticFlowmeter_Over_RS485")
            << std::to_underlying(SensorIdentifier::Sensor_EnelsanElectromagneticFlowmeter_Over_RS485) << 5;
        QTest::newRow("Sensor_MultipleModbusTcpSensor")
            << std::to_underlying(SensorIdentifier::Sensor_MultipleModbusTcpSensor) << 9;
        QTest::newRow("VirtualSensor_KvTableWaterAmountVirtualSensor")
            << std::to_underlying(VirtualSensorIdentifier::VirtualSensor_KvTableWaterAmountVirtualSensor) << 1;
        // The enumerator is spelled with lower-case "sensor" as declared, unlike the one above it.
        QTest::newRow("Virtualsensor_ReservoirFullnessPercentageVirtualSensor")
            << std::to_underlying(VirtualSensorIdentifier::Virtualsensor_ReservoirFullnessPercentageVirtualSensor) << 3;
        QTest::newRow("MeasurementCode_Unknown") << std::to_underlying(MeasurementCode::MeasurementCode_Unknown) << 0;
        // 16 is the code the catalogue rows below use for type 5 and for the first virtual sensor.
        QTest::newRow("MeasurementCode_WAF") << std::to_underlying(MeasurementCode::MeasurementCode_WAF) << 16;
        QTest::newRow("MeasurementCode_WFP") << std::to_underlying(MeasurementCode::MeasurementCode_WFP) << 23;
        QTest::newRow("MeasurementCode_NO3") << std::to_underlying(MeasurementCode::MeasurementCode_NO3) << 38;
        QTest::newRow("MeasurementUnit_NoUnit") << std::to_underlying(MeasurementUnit::MeasurementUnit_NoUnit) << 0;
        QTest::newRow("MeasurementUnit_SiemensPerCentimeter")
            << std::to_underlying(MeasurementUnit::MeasurementUnit_SiemensPerCentimeter) << 32;
        QTest::newRow("MeasurementUnit_Hectopascal")
            << std::to_underlying(MeasurementUnit::MeasurementUnit_Hectopascal) << 42;
        QTest::newRow("MeasurementUnit_RelativeFluorescenceUnit")
            << std::to_underlying(MeasurementUnit::MeasurementUnit_RelativeFluorescenceUnit) << 52;
        QTest::newRow("RecordMethod_NoRecordMethod")
            << std::to_underlying(RecordMethod::RecordMethod_NoRecordMethod) << 0;
        QTest::newRow("RecordMethod_Totalizer") << std::to_underlying(RecordMethod::RecordMethod_Totalizer) << 5;
        QTest::newRow("EndOfDayMethod_GetFromRecord")
            << std::to_underlying(EndOfDayMethod::EndOfDayMethod_GetFromRecord) << 2;
        QTest::newRow("OffsetWorkingMethod_AddOffsetToChannelValue")
            << std::to_underlying(OffsetWorkingMethod::OffsetWorkingMethod_AddOffsetToChannelValue) << 3;
        QTest::newRow("OffsetWorkingMethod_CalculateHeightWithAirGap")
            << std::to_underlying(OffsetWorkingMethod::OffsetWorkingMethod_CalculateHeightWithAirGap) << 4;
        QTest::newRow("AlarmType_NoType") << std::to_underlying(AlarmType::AlarmType_NoType) << 0;
        QTest::newRow("AlarmType_LessThanOrEqual") << std::to_underlying(AlarmType::AlarmType_LessThanOrEqual) << 2;
    }

    // The value was computed in the `_data` slot, so this only compares the two columns.
    void enumPositions()
    {
        QFETCH(int, value);
        QFETCH(int, position);
        QCOMPARE(value, position);
    }

    void sensorCatalogue_data()
    {
        QTest::addColumn<int>("sensorType");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<bool>("dynamic");
        // Measurement code numbers used by the rows below. For example, 17 is named "Water Level"
        // and 5 "Electrical Conductivity" in `localisedNames_data`.
        const int wal = 17, wat = 19, ec = 5, waf = 16, waa = 15, unknown = 0;
        // The expected codes are in catalogue order, not sorted: type 1 gives 17, 19, 5.
        QTest::newRow("1") << 1 << QStringLiteral("RandomData Sensor") << QList<int> {wal, wat, ec} << false;
        QTest::newRow("2") << 2 << QStringLiteral("Korvalis Pelkan-2") << QList<int> {wal, wat} << false;
        QTest::newRow("3") << 3 << QStringLiteral("Korvalis Pelkan-3") << QList<int> {wal, wat, ec} << false;
        QTest::newRow("4") << 4 << QStringLiteral("Vega Analog Radar Sensor") << QList<int> {wal} << false;
        QTest::newRow("5") << 5 << QStringLiteral("Enelsan ETRANS EM FLOWMETER over RS485") << QList<int> {waf, waa}
                           << false;
        QTest::newRow("6") << 6 << QStringLiteral("Analog 4-20 mA Sensor") << QList<int> {unknown} << false;
        // Dynamic types hold 255 `Unknown` codes, the same ceiling that `channelCountFromSettings`
        // and `channelCodes` clamp to.
        QTest::newRow("7") << 7 << QStringLiteral("Modbus/RTU over Serial") << QList<int>(255, unknown) << true;
        QTest::newRow("8") << 8 << QStringLiteral("Pulse Reader") << QList<int> {unknown} << false;
        QTest::newRow("9") << 9 << QStringLiteral("Modbus/TCP Sensor") << QList<int>(255, unknown) << true;
    }

    void sensorCatalogue()
    {
        QFETCH(int, sensorType);
        QFETCH(QString, name);
        QFETCH(QList<int>, codes);
        QFETCH(bool, dynamic);
        // Looks up by the raw int, so `sensorType` needs no cast back to the enum.
        const std::optional<SensorInfo> info = SearchHelper::getDeviceSensorInfo(sensorType);
        // Without this check, the `info->` reads below would dereference an empty `optional`.
        QVERIFY(info.has_value());
        QCOMPARE(std::to_underlying(info->identifier), sensorType);
        QCOMPARE(info->name, name);
        QCOMPARE(positions(info->measurementCodes), codes);
        QCOMPARE(info->hasDynamicChannelCount, dynamic);
        // The list holds the types in number order.
        QCOMPARE(std::to_underlying(AvaibleSensorList().at(sensorType - 1).identifier), sensorType);
    }

    void virtualSensorCatalogue_data()
    {
        QTest::addColumn<int>("sensorType");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<int>>("codes");
        // These names are the fixed catalogue's. `localisedNames_data` shows the English list uses
        // other names for the same keys.
        QTest::newRow("1") << 1 << QStringLiteral("ABAK Tablosu Seviye/Debi") << QList<int> {16, 15};
        QTest::newRow("2") << 2 << QStringLiteral("ABAK Tablosu Seviye/Kapasite") << QList<int> {20, 16};
        // A single code, 23, which `enumPositions_data` pins as `MeasurementCode_WFP`.
        QTest::newRow("3") << 3 << QStringLiteral("Seviye ile Reservuar Doluluk Oranı Hesaplayıcı") << QList<int> {23};
    }

    void virtualSensorCatalogue()
    {
        QFETCH(int, sensorType);
        QFETCH(QString, name);
        QFETCH(QList<int>, codes);
        const std::optional<VirtualSensorInfo> info = SearchHelper::getDeviceVirtualSensorInfo(sensorType);
        QVERIFY(info.has_value());
        QCOMPARE(std::to_underlying(info->identifier), sensorType);
        QCOMPARE(info->name, name);
        QCOMPARE(positions(info->measurementCodes), codes);
        // Keeps the count tied to the three data rows, so an added virtual sensor fails here until
        // a row is added.
        QCOMPARE(AvaibleVirtualSensorList().size(), 3);
    }

    void unknownSensorTypes_data()
    {
        QTest::addColumn<int>("sensorType");
        // 0 is `Sensor_None`, which has no catalogue entry.
        QTest::newRow("no type") << 0;
        QTest::newRow("past the sensors") << 10;
        // 4 is a real device sensor type (row "4" above) but lies past the three virtual ones, so
        // only the virtual lookup is checked for it.
        QTest::newRow("past the virtual sensors") << 4;
        QTest::newRow("negative") << -1;
        // The extreme keys check that lookup finds nothing rather than indexing out of range.
        QTest::newRow("largest") << std::numeric_limits<int>::max();
    }

    void unknownSensorTypes()
    {
        QFETCH(int, sensorType);
        // Skips the device lookup for 4, since that type exists in the device catalogue.
        if (sensorType != 4) {
            QVERIFY(!SearchHelper::getDeviceSensorInfo(sensorType).has_value());
        }
        QVERIFY(!SearchHelper::getDeviceVirtualSensorInfo(sensorType).has_value());
    }

    // Each row gives settings text and the channel count it should parse to. Anything that is not
    // a JSON object holding a non-negative integer `channel_count` gives 0, and counts above 255
    // give 255.
    void dynamicChannels_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<int>("count");
        QTest::newRow("three") << QStringLiteral(R"({"channel_count": 3, "parameters": []})") << 3;
        QTest::newRow("none") << QStringLiteral(R"({"channel_count": 0})") << 0;
        QTest::newRow("the most") << QStringLiteral(R"({"channel_count": 255})") << 255;
        QTest::newRow("too many") << QStringLiteral(R"({"channel_count": 256})") << 255;
        // 2^64 − 1 cannot fit an int, and it is still capped to 255 rather than wrapping or
        // failing to 0.
        QTest::newRow("huge") << QStringLiteral(R"({"channel_count": 18446744073709551615})") << 255;
        QTest::newRow("negative") << QStringLiteral(R"({"channel_count": -4})") << 0;
        // A fractional value counts as invalid and gives 0; it is not truncated to 3.
        QTest::newRow("not an integer") << QStringLiteral(R"({"channel_count": 3.5})") << 0;
        // A quoted number is text, not a JSON number, so it gives 0.
        QTest::newRow("text") << QStringLiteral(R"({"channel_count": "3"})") << 0;
        QTest::newRow("missing") << QStringLiteral(R"({"slave_id": 1})") << 0;
        QTest::newRow("not an object") << QStringLiteral("[3]") << 0;
        QTest::newRow("not JSON") << QStringLiteral("{channel_count: 3") << 0;
        // A null `QString` is not valid JSON, so it falls into the same 0 case as malformed text.
        QTest::newRow("empty") << QString() << 0;
    }

    void dynamicChannels()
    {
        QFETCH(QString, settings);
        QFETCH(int, count);
        // The parsed count then feeds `channelCodes`, so each row tests the settings-to-channels
        // path from end to end.
        const int channelCount = SensorInfo::channelCountFromSettings(settings);
        QCOMPARE(channelCount, count);
        // For both dynamic types, a count of n gives exactly n `Unknown` codes. For example
        // "three" gives {0, 0, 0} and "too many" gives 255 zeros.
        for (const int sensorType : {7, 9}) {
            const QList<MeasurementCode> codes
                = SearchHelper::getDeviceSensorInfo(sensorType)->channelCodes(channelCount);
            QCOMPARE(codes, QList<MeasurementCode>(count, MeasurementCode::MeasurementCode_Unknown));
        }
        // A type with fixed channels keeps its own whatever its settings say.
        const QList<MeasurementCode> pelkan = SearchHelper::getDeviceSensorInfo(2)->channelCodes(channelCount);
        // Type 2's fixed codes {17, 19} come back even for a count of 0 or 255.
        QCOMPARE(positions(pelkan), (QList<int> {17, 19}));
    }

    // Feeds raw counts straight into `channelCodes`, skipping JSON, to show the clamp lives there
    // too: the result size is `requested` bounded to 0..255.
    void channelCountIsClamped_data()
    {
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("count");
        QTest::newRow("negative") << -1 << 0;
        // `INT_MIN` checks the lower clamp with the most negative input, which a negation-based
        // bound would overflow on.
        QTest::newRow("lowest") << std::numeric_limits<int>::min() << 0;
        QTest::newRow("inside") << 12 << 12;
        QTest::newRow("above") << 1000 << 255;
        QTest::newRow("highest") << std::numeric_limits<int>::max() << 255;
    }

    void channelCountIsClamped()
    {
        QFETCH(int, requested);
        QFETCH(int, count);
        QCOMPARE(SearchHelper::getDeviceSensorInfo(9)->channelCodes(requested).size(), count);
    }

    void unitTables()
    {
        // Both key sets are contiguous: units 0..52 (53 entries) and codes 0..38 (39 entries),
        // matching the last enumerators pinned in `enumPositions_data`.
        QCOMPARE(measurementUnitNames().keys(), range(0, 52));
        QCOMPARE(measurementCodeUnits().keys(), range(0, 38));
        // Every allowed unit has a symbol.
        for (const QList<MeasurementUnit> &units : measurementCodeUnits()) {
            for (const MeasurementUnit unit : units) {
                QVERIFY(measurementUnitNames().contains(std::to_underlying(unit)));
            }
        }
        // Numbers from the logger outside the tables find nothing.
        QVERIFY(measurementUnitNames().value(53).isNull());
        QVERIFY(measurementUnitNames().value(-1).isNull());
        QVERIFY(measurementCodeUnits().value(39).isEmpty());
    }

    void unitSymbols_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("symbol");
        // Unit 0 is `MeasurementUnit_NoUnit`, and its symbol is the one shown.
        QTest::newRow("0") << 0 << QStringLiteral("N/A");
        QTest::newRow("7") << 7 << QStringLiteral("°K");
        QTest::newRow("8") << 8 << QStringLiteral("W/m2");
        QTest::newRow("10") << 10 << QStringLiteral("μS/cm");
        QTest::newRow("18") << 18 << QStringLiteral("m³");
        QTest::newRow("29") << 29 << QStringLiteral("°");
        QTest::newRow("31") << 31 << QStringLiteral("boolean");
        QTest::newRow("44") << 44 << QStringLiteral("μg/m³");
        QTest::newRow("45") << 45 << QStringLiteral("lx");
        QTest::newRow("49") << 49 << QStringLiteral("feet");
        QTest::newRow("52") << 52 << QStringLiteral("RFU");
    }

    // `value` returns a null `QString` for an absent unit, so a missing unit fails the compare
    // instead of crashing.
    void unitSymbols()
    {
        QFETCH(int, unit);
        QFETCH(QString, symbol);
        QCOMPARE(measurementUnitNames().value(unit), symbol);
    }

    // Each row lists the units a measurement code allows, in the table's own order. The compare is
    // order-sensitive, so code 2 must give {4, 2, 42} exactly as stored, not sorted.
    void allowedUnits_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QList<int>>("units");
        // Code 0, the unknown code, allows all 53 units, 0..52.
        QTest::newRow("unknown allows every unit") << 0 << range(0, 52);
        QTest::newRow("air pressure") << 2 << QList<int> {4, 2, 42};
        QTest::newRow("electrical conductivity") << 5 << QList<int> {32, 9, 10};
        QTest::newRow("precipitation") << 11 << QList<int> {14, 43, 11};
        QTest::newRow("water flow") << 16 << QList<int> {19, 20, 21, 22, 23, 24};
        QTest::newRow("illumination") << 30 << QList<int> {46};
        QTest::newRow("dissolved oxygen") << 32 << QList<int> {39, 40, 41, 36, 37, 38, 1};
        // Code 38 shares code 32's list item for item, order included.
        QTest::newRow("nitrate as dissolved oxygen") << 38 << QList<int> {39, 40, 41, 36, 37, 38, 1};
    }

    void allowedUnits()
    {
        QFETCH(int, code);
        QFETCH(QList<int>, units);
        QCOMPARE(positions(measurementCodeUnits().value(code)), units);
    }

    // Each row carries a whole `QMap` as data, its exact key set, and one key with its expected
    // text. This checks both which options exist and one label.
    void formOptions_data()
    {
        QTest::addColumn<QMap<int, QString>>("table");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        // `range(1, 2)` gives keys {1, 2}, so key 0 must be absent from this table.
        QTest::newRow("UartRS485Interfaces") << UartRS485Interfaces() << range(1, 2) << 2 << QStringLiteral("RS485_2");
        QTest::newRow("MultipleModbusSerialInterfaces")
            << MultipleModbusSerialInterfaces() << range(1, 3) << 3 << QStringLiteral("RS232_1");
        // Only function codes 3 and 4 are offered.
        QTest::newRow("modbusFunctionCodesNames")
            << modbusFunctionCodesNames() << range(3, 4) << 3 << QStringLiteral("Read Holding Regs. (0x03)");
        QTest::newRow("MultipleModbusSerialDataType")
            << MultipleModbusSerialDataType() << range(1, 8) << 7 << QStringLiteral("32 Bit Float");
        QTest::newRow("MultipleModbusSerialEndianType")
            << MultipleModbusSerialEndianType() << range(1, 4) << 4 << QStringLiteral("Little-endian byte swap");
        // This is the free `valueTypeCodeNames()`, not `MeasurementManager`'s localised one. It is
        // read before any language has been loaded and still has content, and key 3 gives "Maks"
        // where the localised table gives "MAX".
        QTest::newRow("Turkish valueTypeCodeNames")
            << valueTypeCodeNames() << range(0, 5) << 3 << QStringLiteral("Maks");
    }

    void formOptions()
    {
        // `NameMap` is the same type as the `QMap<int, QString>` column, so `QFETCH` matches the
        // declared column type.
        QFETCH(NameMap, table);
        QFETCH(QList<int>, keys);
        QFETCH(int, key);
        QFETCH(QString, text);
        QCOMPARE(table.keys(), keys);
        QCOMPARE(table.value(key), text);
    }

    void digitalOutputs()
    {
        // The outer parentheses keep the braced list's commas from splitting the `QCOMPARE` macro
        // arguments.
        QCOMPARE(DigitalOutputNames(),
            (QStringList {QStringLiteral("Output - 1"), QStringLiteral("Output - 2"), QStringLiteral("Output - 3"),
                QStringLiteral("Output - 4")}));
    }

    // Each row names a table in `localisedTables` and its full key set. `localisedKeys` checks
    // that set under both languages.
    void localisedKeys_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QList<int>>("keys");
        QTest::newRow("measurementCodeNames") << QStringLiteral("measurementCodeNames") << range(0, 38);
        QTest::newRow("recordMethodNames") << QStringLiteral("recordMethodNames") << range(0, 5);
        QTest::newRow("endOfDayMethodNames") << QStringLiteral("endOfDayMethodNames") << range(0, 2);
        // Categories start at 1; `missingKeysGiveNoName_data` checks that key 0 is absent.
        QTest::newRow("channelCategoriNames") << QStringLiteral("channelCategoriNames") << range(1, 7);
        QTest::newRow("channelSubCategoriNames") << QStringLiteral("channelSubCategoriNames") << range(1, 8);
        QTest::newRow("AnalogInputChannelNames") << QStringLiteral("AnalogInputChannelNames") << range(0, 5);
        QTest::newRow("DigitalInputChannelNames") << QStringLiteral("DigitalInputChannelNames") << range(0, 5);
        QTest::newRow("offsetWorkingMethodNames") << QStringLiteral("offsetWorkingMethodNames") << range(0, 4);
        QTest::newRow("valueTypeNames") << QStringLiteral("valueTypeNames") << range(0, 5);
        QTest::newRow("valueTypeCodeNames") << QStringLiteral("valueTypeCodeNames") << range(0, 5);
        QTest::newRow("alarmValueTypeNames") << QStringLiteral("alarmValueTypeNames") << range(0, 2);
        // These are place keys made by `localisedTables`, so five dialog words give 0..4.
        QTest::newRow("popUps") << QStringLiteral("popUps") << range(0, 4);
        QTest::newRow("systemLogActionTypeNames") << QStringLiteral("systemLogActionTypeNames") << range(0, 5);
        // Sorted here by the `QMap` copy; the manager's own order is 3, 2, 1.
        QTest::newRow("systemUserTypeNames") << QStringLiteral("systemUserTypeNames") << range(1, 3);
        QTest::newRow("avaibleVirtualSensorList") << QStringLiteral("avaibleVirtualSensorList") << range(1, 3);
    }

    void localisedKeys()
    {
        QFETCH(QString, table);
        QFETCH(QList<int>, keys);
        // Both languages must give the same keys. A translation that drops or adds an entry fails
        // under the language it is missing from.
        for (const QString &language : {QStringLiteral("tr"), QStringLiteral("en")}) {
            loadIn(language);
            // `value(table)` on an unknown name would return an empty `std::function`, and calling
            // that throws. Every row name must therefore match a key of `localisedTables`.
            QCOMPARE(localisedTables().value(table)().keys(), keys);
        }
    }

    void localisedNames_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("turkish");
        // Builds rows named like "measurementCodeNames 5" from the table and key, so each failing
        // row names both.
        const auto row = [](const char *table, int key, const QString &english, const QString &turkish) {
            QTest::addRow("%s %d", table, key) << QString::fromLatin1(table) << key << english << turkish;
        };
        row("measurementCodeNames", 0, QStringLiteral("Unknown"), QStringLiteral("Bilinmeyen"));
        row("measurementCodeNames", 5, QStringLiteral("Electrical Conductivity"),
            QStringLiteral("Elektriksel İletkenlik"));
        row("measurementCodeNames", 7, QStringLiteral("Evaporation (Measured)"),
            QStringLiteral("Buharlaşma (Ölçülmüş)"));
        // Some keys are translated into a full phrase rather than the symbol; the two columns
        // differ here.
        row("measurementCodeNames", 10, QStringLiteral("pH"), QStringLiteral("Hidrojen Gücü"));
        row("measurementCodeNames", 17, QStringLiteral("Water Level"), QStringLiteral("Su Seviyesi"));
        row("measurementCodeNames", 26, QStringLiteral("On/Off Switch"), QStringLiteral("Aç/Kapa Anahtar"));
        row("measurementCodeNames", 32, QStringLiteral("Dissolved Oxygen"), QStringLiteral("Çözünmüş Oksijen"));
        row("measurementCodeNames", 38, QStringLiteral("Nitrate"), QStringLiteral("Nitrat"));
        row("recordMethodNames", 0, QStringLiteral("Do Not Record"), QStringLiteral("Kayıt Yapma"));
        row("recordMethodNames", 4, QStringLiteral("Record Total If Greater Than Zero"),
            QStringLiteral("Toplam Sıfırdan Büyükse Kaydet"));
        row("recordMethodNames", 5, QStringLiteral("Endex Totalizer"), QStringLiteral("Endeks Totalizer"));
        row("endOfDayMethodNames", 0, QStringLiteral("Do Not Record"), QStringLiteral("Kayıt Yapma"));
        row("endOfDayMethodNames", 2, QStringLiteral("Use Recorded Values"),
            QStringLiteral("Kayıtlı Değerleri Kullan"));
        row("channelCategoriNames", 1, QStringLiteral("Stream"), QStringLiteral("Akarsu"));
        row("channelCategoriNames", 6, QStringLiteral("Meteorological Station"),
            QStringLiteral("Meteoroloji İstasyonu"));
        row("channelCategoriNames", 7, QStringLiteral("Water Quality"), QStringLiteral("Su Kalitesi"));
        row("channelSubCategoriNames", 1, QStringLiteral("No Subcategory"), QStringLiteral("Alt Kategori Yok"));
        row("channelSubCategoriNames", 6, QStringLiteral("Discharge into Stream"), QStringLiteral("Dereye Deşarj"));
        row("channelSubCategoriNames", 8, QStringLiteral("Thermal Power Plant"), QStringLiteral("Termik Santral"));
        row("AnalogInputChannelNames", 0, QStringLiteral("Analog Input 1"), QStringLiteral("Analog Giriş 1"));
        row("AnalogInputChannelNames", 5, QStringLiteral("Analog Input 6"), QStringLiteral("Analog Giriş 6"));
        row("DigitalInputChannelNames", 0, QStringLiteral("Digital Input 1"), QStringLiteral("Dijital Giriş 1"));
        row("DigitalInputChannelNames", 5, QStringLiteral("Digital Input 6"), QStringLiteral("Dijital Giriş 6"));
        row("offsetWorkingMethodNames", 0, QStringLiteral("Don't Use Offset"), QStringLiteral("Offset Kullanma"));
        row("offsetWorkingMethodNames", 1, QStringLiteral("Water Level (Dam, River, etc.)"),
            QStringLiteral("Su Seviyesi (Baraj, Nehir, vb.)"));
        row("offsetWorkingMethodNames", 4, QStringLiteral("Height With Air Gap"),
            QStringLiteral("Hava Boşluğu İle Yükseklik"));
        row("valueTypeNames", 0, QStringLiteral("Unknown"), QStringLiteral("Bilinmeyen"));
        row("valueTypeNames", 3, QStringLiteral("Daily Maximum"), QStringLiteral("Günlük Maksimum"));
        row("valueTypeNames", 5, QStringLiteral("Daily Total"), QStringLiteral("Günlük Toplam"));
        row("valueTypeCodeNames", 1, QStringLiteral("Periodic"), QStringLiteral("Periyodik"));
        // Equal English and Turkish texts are allowed, so the test cannot tell whether the load
        // picked up the language for these keys.
        row("valueTypeCodeNames", 2, QStringLiteral("MIN"), QStringLiteral("MIN"));
        row("valueTypeCodeNames", 3, QStringLiteral("MAX"), QStringLiteral("MAX"));
        row("valueTypeCodeNames", 5, QStringLiteral("TOTAL"), QStringLiteral("TOPLAM"));
        row("alarmValueTypeNames", 0, QStringLiteral("Passive"), QStringLiteral("Pasif"));
        row("alarmValueTypeNames", 1, QStringLiteral("Maximum Alarm (Greater or Equal)"),
            QStringLiteral("Maksimum Alarm (Büyük veya Eşit)"));
        row("alarmValueTypeNames", 2, QStringLiteral("Minimum Alarm (Less or Equal)"),
            QStringLiteral("Minimum Alarm (Küçük veya Eşit)"));
        // The dialog words in the table's own order, as key=word.
        row("popUps", 0, QStringLiteral("Hata=Error"), QStringLiteral("Hata=Hata"));
        row("popUps", 1, QStringLiteral("Anladım=Understand"), QStringLiteral("Anladım=Anladım"));
        row("popUps", 2, QStringLiteral("Başarılı=Successful"), QStringLiteral("Başarılı=Başarılı"));
        row("popUps", 3, QStringLiteral("İptal=Cancel"), QStringLiteral("İptal=İptal"));
        row("popUps", 4, QStringLiteral("Onayla=Confirm"), QStringLiteral("Onayla=Onayla"));
        row("systemLogActionTypeNames", 0, QStringLiteral("Unknown"), QStringLiteral("Bilinmeyen"));
        row("systemLogActionTypeNames", 1, QStringLiteral("Application Started"), QStringLiteral("Uygulama Başladı"));
        row("systemLogActionTypeNames", 2, QStringLiteral("Login made"), QStringLiteral("Giriş yapıldı"));
        row("systemLogActionTypeNames", 3, QStringLiteral("Setting Change"), QStringLiteral("Ayarlar değiştirildi"));
        row("systemLogActionTypeNames", 4, QStringLiteral("Panel Cover Status"), QStringLiteral("Pano Kapağı Durum"));
        row("systemLogActionTypeNames", 5, QStringLiteral("Onboard Camera"), QStringLiteral("Dahili Kamera"));
        // Listed in the manager's own order 3, 2, 1. The data rows do not depend on the order,
        // since lookup is by key.
        row("systemUserTypeNames", 3, QStringLiteral("Standard User"), QStringLiteral("Standart Kullanıcı"));
        row("systemUserTypeNames", 2, QStringLiteral("Admin"), QStringLiteral("Admin"));
        row("systemUserTypeNames", 1, QStringLiteral("System Admin"), QStringLiteral("Sistem Admini"));
        row("avaibleVirtualSensorList", 1, QStringLiteral("Table Level/Flow"),
            QStringLiteral("ABAK Tablosu Seviye/Debi"));
        row("avaibleVirtualSensorList", 2, QStringLiteral("Table Level/Capacity"),
            QStringLiteral("ABAK Tablosu Seviye/Kapasite"));
        row("avaibleVirtualSensorList", 3, QStringLiteral("Reservoir Occupancy Rate Calculator with Level"),
            QStringLiteral("Seviye ile Reservuar Doluluk Oranı Hesaplayıcı"));
    }

    // Loads Turkish first and English last, so English stays loaded when this slot ends.
    void localisedNames()
    {
        QFETCH(QString, table);
        QFETCH(int, key);
        QFETCH(QString, english);
        QFETCH(QString, turkish);
        // Each load rebuilds the tables, and `localisedTables` re-reads them, so both compares see
        // fresh data.
        loadIn(QStringLiteral("tr"));
        QCOMPARE(localisedTables().value(table)().value(key), turkish);
        loadIn(QStringLiteral("en"));
        QCOMPARE(localisedTables().value(table)().value(key), english);
    }

    void orderOfOwnTables()
    {
        loadIn(QStringLiteral("en"));
        // Read directly rather than through `localisedTables`, because the `QMap` copy there would
        // sort 3, 2, 1 into 1, 2, 3.
        QCOMPARE(SystemLogNamesManager::systemUserTypeNames().keys(), (QList<int> {3, 2, 1}));
        // The dialog words keep their listed order, which is also the order the place keys 0..4
        // follow.
        QCOMPARE(MeasurementManager::popUps().keys(),
            (QStringList {QStringLiteral("Hata"), QStringLiteral("Anladım"), QStringLiteral("Başarılı"),
                QStringLiteral("İptal"), QStringLiteral("Onayla")}));
        // Lookup by key still works on the unsorted table: the third key maps to "Cancel" in
        // English.
        QCOMPARE(MeasurementManager::popUps().value(QStringLiteral("İptal")), QStringLiteral("Cancel"));
    }

    // The localised virtual list may rename sensors, but must keep the same count, order,
    // identifiers and measurement codes as the fixed catalogue.
    void virtualSensorsKeepTheirChannels()
    {
        loadIn(QStringLiteral("en"));
        // A copy taken while English is loaded, compared item by item against the fixed list
        // below.
        const QList<VirtualSensorInfo> localised = AvaiableSensorManager::avaibleVirtualSensorList();
        QCOMPARE(localised.size(), AvaibleVirtualSensorList().size());
        // Index by index, so a reordered localised list fails even when the same sensors are
        // present.
        for (qsizetype index = 0; index < localised.size(); ++index) {
            QCOMPARE(localised.at(index).identifier, AvaibleVirtualSensorList().at(index).identifier);
            QCOMPARE(localised.at(index).measurementCodes, AvaibleVirtualSensorList().at(index).measurementCodes);
        }
        // The fixed catalogue keeps its Turkish names whatever the language.
        QCOMPARE(AvaibleVirtualSensorList().first().name, QStringLiteral("ABAK Tablosu Seviye/Debi"));
    }

    // Keys just outside each table's range, including 0 for tables that start at 1 and -1 for
    // signed lookups.
    void missingKeysGiveNoName_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("key");
        QTest::newRow("code past the end") << QStringLiteral("measurementCodeNames") << 39;
        QTest::newRow("negative code") << QStringLiteral("measurementCodeNames") << -1;
        QTest::newRow("category 0") << QStringLiteral("channelCategoriNames") << 0;
        QTest::newRow("sub-category 0") << QStringLiteral("channelSubCategoriNames") << 0;
        QTest::newRow("sub-category 9") << QStringLiteral("channelSubCategoriNames") << 9;
        QTest::newRow("record method 6") << QStringLiteral("recordMethodNames") << 6;
        QTest::newRow("alarm type 3") << QStringLiteral("alarmValueTypeNames") << 3;
        QTest::newRow("action type 6") << QStringLiteral("systemLogActionTypeNames") << 6;
        QTest::newRow("user type -1") << QStringLiteral("systemUserTypeNames") << -1;
    }

    // Only Turkish is loaded, since `localisedKeys` already shows the key sets match across
    // languages.
    void missingKeysGiveNoName()
    {
        QFETCH(QString, table);
        QFETCH(int, key);
        loadIn(QStringLiteral("tr"));
        // An absent key must give a null `QString`, not an empty string or a placeholder.
        QVERIFY(localisedTables().value(table)().value(key).isNull());
    }

    // Loading an unknown language leaves `AppLocalizations::of()` null but does not wipe the
    // tables: they keep the last loaded language until a known one is loaded.
    void loadingWithoutLanguageKeepsTheLastLanguage()
    {
        loadIn(QStringLiteral("tr"));
        // A `NameMap` value copy, used below to show that a later reload does not reach into
        // tables already read.
        const NameMap readBefore = MeasurementManager::recordMethodNames();
        // "xx" is an unknown language, so this load runs with no localisation.
        loadIn(QStringLiteral("xx"));
        QVERIFY(!AppLocalizations::of());
        QCOMPARE(MeasurementManager::recordMethodNames().value(5), QStringLiteral("Endeks Totalizer"));
        QCOMPARE(SystemLogNamesManager::systemLogActionTypeNames().value(2), QStringLiteral("Giriş yapıldı"));
        // The localised virtual list also survives the failed load at full length.
        QCOMPARE(AvaiableSensorManager::avaibleVirtualSensorList().size(), 3);
        // A table read before a reload keeps the language it was read in.
        loadIn(QStringLiteral("en"));
        // The copy keeps its Turkish text after English is loaded, while a fresh read below gives
        // the English one.
        QCOMPARE(readBefore.value(5), QStringLiteral("Endeks Totalizer"));
        QCOMPARE(MeasurementManager::recordMethodNames().value(5), QStringLiteral("Endex Totalizer"));
    }

    // Pairs of a `QVariant` and the text `cellText` should give. Strings pass through untouched.
    // Reals print shortest round-trip with ".0" kept for whole values and exponent form for tiny
    // ones. Integers print in full. An invalid variant gives empty text.
    void cellText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        // Leading and trailing spaces are kept: no trimming happens.
        QTest::newRow("text as it is") << QVariant(QStringLiteral(" Su Seviyesi ")) << QStringLiteral(" Su Seviyesi ");
        QTest::newRow("empty text") << QVariant(QString()) << QString();
        QTest::newRow("whole real") << QVariant(75.0) << QStringLiteral("75.0");
        // 0.1 + 0.2 is not exactly 0.3 as a double, so all 17 significant digits appear rather
        // than a rounded form.
        QTest::newRow("real") << QVariant(0.1 + 0.2) << QStringLiteral("0.30000000000000004");
        // Small values use exponent form without a padded exponent: "1e-7", not "1e-07".
        QTest::newRow("tiny real") << QVariant(1e-7) << QStringLiteral("1e-7");
        // A `float` prints as its own shortest text, 1.5, not the digits of its widened double.
        QTest::newRow("float") << QVariant(1.5f) << QStringLiteral("1.5");
        QTest::newRow("int") << QVariant(42) << QStringLiteral("42");
        QTest::newRow("negative int") << QVariant(-7) << QStringLiteral("-7");
        // 2^53 + 1 is the smallest positive integer a double cannot hold, so this text comes out
        // right only if the value stays integral end to end.
        QTest::newRow("large id") << QVariant(qint64(9'007'199'254'740'993)) << QStringLiteral("9007199254740993");
        // Largest unsigned 64-bit value: it must print in full, not wrap to -1.
        QTest::newRow("unsigned") << QVariant(std::numeric_limits<quint64>::max())
                                  << QStringLiteral("18446744073709551615");
        // An invalid `QVariant` gives empty text, which `QCOMPARE` treats as equal to the null
        // `QString` here.
        QTest::newRow("no value") << QVariant() << QString();
    }

    void cellText()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        // The leading `::` picks the free `cellText` function over this class's slot of the same
        // name.
        QCOMPARE(::cellText(value), text);
    }
};

// Generates `main` for this test class. The `moc` include that follows is needed because
// `Q_OBJECT` is declared in this source file rather than in a header.
QTEST_MAIN(TestVocabulary)
#include "tst_vocabulary.moc"
