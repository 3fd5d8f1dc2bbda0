/*
 * Checks that the logger API model types read nlohmann JSON into Qt values and write it back.
 * Data-driven slots feed each response getter lists built from a known-good element with one item
 * replaced, cut or appended. Each row records whether the getter fails, gives nothing, or gives
 * how many items: short or non-list items are skipped, while a wrong type anywhere fails the whole
 * read. Other slots check single fields, the exact text each writer emits and the ISO time text
 * helper. They also check that a whole setup document read by DeviceSetupDetail is written back
 * byte for byte, whether edited or with optional keys missing. The helpers take their element by
 * value, so the shared good constants never change between rows.
 */
#include "apimodels/device_key_value_table_file_response.h"
#include "apimodels/device_setup_detail.h"
#include "apimodels/device_status_response.h"
#include "apimodels/instant_values_response.h"
#include "apimodels/record_setup_info_response.h"
#include "apimodels/records_response.h"
#include "apimodels/station_settings.h"
#include "apimodels/totalizer_endex_data.h"
#include "apimodels/totalizer_endex_data_edit.h"
#include "extension/iso_date_time_text.h"
#include "providers/device_setup_notifier.h"
#include "support/checked_value.h"

#include <QTest>

using Json = nlohmann::ordered_json;

namespace {

// Throws nlohmann's parse error on malformed text, which would end the slot; only literal,
// well-formed texts are passed.
Json parse(const QByteArray &text)
{
    return Json::parse(text.toStdString());
}

// Expected times are built in UTC from whole seconds, matching the integers in the good elements.
QDateTime utc(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

// The item lists below are built from a good element with one item replaced or cut.
Json replaced(Json element, std::size_t index, const Json &value)
{
    // On an array, nlohmann's operator[] pads with nulls past the end, but every caller uses an
    // index inside the good element, so exactly one item is replaced. For example,
    // replaced(goodStatus, 5, "12.1") puts text where the internal battery voltage was.
    element[index] = value;
    return element;
}

Json cut(Json element, std::size_t length)
{
    // Keeps the first length items, so length must not exceed the size: cut(goodStatus, 10) drops
    // the storages list and leaves the 10 items the status getter treats as no status.
    element.erase(element.begin() + static_cast<std::ptrdiff_t>(length), element.end());
    return element;
}

Json appended(Json element, const Json &value)
{
    // Adds one item past the known length, showing that extra trailing items are ignored or, for
    // the status, read as the GSM number.
    element.push_back(value);
    return element;
}

// The 11 items in the order deviceStatusFields reads them back: record-active flag, panel-door
// flag, last door opening in epoch seconds, solar-panel flag, solar voltage, internal and external
// battery voltages, GSM signal, a two-number coordinate, a list of [name, address] interfaces and
// a list of three-item storages. The integers 12 and 74 stand where reals are read, showing
// integers are accepted there.
const Json goodStatus = Json::parse(R"([true, false, 1700000000, true, 18.5, 12, 12.25, 74,
    [41.0, 34.5], [["eth0", "192.168.1.20"], ["ppp0", "10.64.12.7"]], [["sdcard", 30000, 21000.5]]])");

// The 19 items in the order of the keys InstantValue::toJson writes, from id through
// max_timestamp; times are epoch seconds, and the integers 1443 and 17 are read as reals.
const Json goodInstant = Json::parse(R"([3, "Debi", 1001, 1, 1, true, 16, 2, 22, 0, "", 1443, 14.43,
    1709294400, 15, 11.5, 1709269200, 17, 1709290800])");

// Five items: setup id text, a name, epoch seconds, the active flag and a list of 10-item
// channels. Each channel's item order is the key order RecordChannel writes, channel id first and
// interval last.
const Json goodSetup = Json::parse(R"(["s-1", "Köprübaşı", 1707566400, true,
    [[1, "Su Seviyesi", 1, 17, 1, 1, 16, 1, 1, 15], [2, "Su Sıcaklığı", 1, 19, 1, 1, 5, 2, 1, 15]]])");

// Seven items in the order Records writes them: setup id, channel id, value type, epoch seconds,
// the min/max time (null for none), the value and the error code.
const Json goodRecord = Json::parse(R"(["s-1", 7, 1, 1709125200, null, 12, 0])");

// A whole setup document with every key in the logger's order; the first sensor has every
// optional key, the second none.
const QByteArray setupDocument
    = R"({"setup":{"description":"Köprübaşı seviye ve debi","end_of_day_time":"20:59:00Z",)"
      R"("is_active":true,"save_sensor_error_as_record":false,"setup_id":"c3b1","timestamp":1707566400,)"
      R"("wait_for_exact_time":true},"sensors":[{"sensor_id":1,"sensor_settings_as_jsonstr":)"
      "\"{\\\"device_address\\\":1}\","
      R"("sensor_type":3,"sleep_mode_enabled":false,"digital_output_index":2,"sleep_mode_duration_sec":600,)"
      R"("init_duration_sec":5},{"sensor_id":2,"sensor_settings_as_jsonstr":"{}","sensor_type":4,)"
      R"("sleep_mode_enabled":null,"digital_output_index":null,"sleep_mode_duration_sec":null,"init_duration_sec":null}],)"
      R"("virtual_sensors":[{"parent_sensor_id":1,"sensor_id":1001,"sensor_settings_as_jsonstr":)"
      "\"{\\\"kv\\\":\\\"a.db\\\"}\","
      R"("sensor_type":1}],"channels":[{"category_id":1,"channel_type":1,"extra_settings_as_json":"{}","id":1,)"
      R"("interval":15,"max_value":10.0,"measurement_code_id":17,"min_max_end_of_day_method":1,"min_value":0.0,)"
      R"("name":"Su Seviyesi","record_method":1,"sensor_channel_id":1,"sensor_id":1,"sub_category_id":1,"unit_id":16,)"
      R"("gain":1.0,"multiplier":1.0,"offset_working_method":1,"offset":0.25,"need_calculate_offset_diff":false}]})";

} // namespace

// Each slot ending in _data fills the table QtTest uses to run the slot of the same name once per
// row; the other slots run once, in declaration order.
class TestDeviceModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deviceStatus_data()
    {
        QTest::addColumn<Json>("status");
        // -1: getStatus fails; 0: it gives none; 1: it gives a status.
        QTest::addColumn<int>("outcome");
        // The GSM number and the two counts are compared only on rows whose outcome is 1.
        QTest::addColumn<QString>("gsmNumber");
        QTest::addColumn<int>("interfaces");
        QTest::addColumn<int>("storages");

        // With exactly 11 items there is no GSM number and the getter gives "N/A"; a text 12th
        // item becomes the number, and a 13th item is ignored.
        QTest::newRow("11 items") << goodStatus << 1 << QStringLiteral("N/A") << 2 << 1;
        QTest::newRow("12 items") << appended(goodStatus, "+905321234567") << 1 << QStringLiteral("+905321234567") << 2
                                  << 1;
        QTest::newRow("13 items") << appended(appended(goodStatus, "+90532"), 5) << 1 << QStringLiteral("+90532") << 2
                                  << 1;
        // Too few items, an empty list, an object or a missing value are not errors: the getter
        // succeeds with no status (outcome 0).
        QTest::newRow("10 items") << cut(goodStatus, 10) << 0 << QString() << 0 << 0;
        QTest::newRow("empty") << Json::array() << 0 << QString() << 0 << 0;
        QTest::newRow("an object") << Json::object() << 0 << QString() << 0 << 0;
        QTest::newRow("missing (null)") << Json() << 0 << QString() << 0 << 0;
        // Interfaces shorter than two items, or not lists at all, are skipped one by one, so only
        // eth0 is counted and the status itself still reads.
        QTest::newRow("short interface skipped")
            << replaced(goodStatus, 9, parse(R"([["eth0", "192.168.1.20"], ["wlan0"], "eth1", 5])")) << 1
            << QStringLiteral("N/A") << 1 << 1;
        QTest::newRow("no storages") << replaced(goodStatus, 10, Json::array()) << 1 << QStringLiteral("N/A") << 2 << 0;
        // A two-item storage is skipped while a four-item one is read with its extra text ignored,
        // so the count stays 1.
        QTest::newRow("short storage skipped")
            << replaced(goodStatus, 10, parse(R"([["sd", 1], ["internal", 3900, 1200.5, "extra"]])")) << 1
            << QStringLiteral("N/A") << 2 << 1;
        // From here on, a wrong type in any item fails the whole getter. This covers a number for
        // a flag, a real or out-of-range time, a null or text voltage, a one-number or non-list
        // coordinate, a non-list interfaces value and a null storages value.
        QTest::newRow("flag as number") << replaced(goodStatus, 0, 1) << -1 << QString() << 0 << 0;
        QTest::newRow("time as real") << replaced(goodStatus, 2, 1700000000.5) << -1 << QString() << 0 << 0;
        QTest::newRow("time out of range") << replaced(goodStatus, 2, 9000000000000000LL) << -1 << QString() << 0 << 0;
        QTest::newRow("voltage null") << replaced(goodStatus, 4, nullptr) << -1 << QString() << 0 << 0;
        QTest::newRow("voltage as text") << replaced(goodStatus, 5, "12.1") << -1 << QString() << 0 << 0;
        QTest::newRow("one coordinate") << replaced(goodStatus, 8, parse("[41.0]")) << -1 << QString() << 0 << 0;
        QTest::newRow("coordinate not a list") << replaced(goodStatus, 8, 41.0) << -1 << QString() << 0 << 0;
        QTest::newRow("interfaces not a list") << replaced(goodStatus, 9, "eth0") << -1 << QString() << 0 << 0;
        QTest::newRow("storages null") << replaced(goodStatus, 10, nullptr) << -1 << QString() << 0 << 0;
        // Unlike a short interface, a full-length one with a number as its address is not skipped
        // but fails the read; the same holds for a storage size given as text.
        QTest::newRow("interface address a number")
            << replaced(goodStatus, 9, parse(R"([["eth0", 5]])")) << -1 << QString() << 0 << 0;
        QTest::newRow("storage size as text")
            << replaced(goodStatus, 10, parse(R"([["sd", "30000", 1]])")) << -1 << QString() << 0 << 0;
        // A 12th item that is not text fails the read rather than being ignored.
        QTest::newRow("GSM number a number") << appended(goodStatus, 905321234567LL) << -1 << QString() << 0 << 0;
    }

    void deviceStatus()
    {
        QFETCH(Json, status);
        QFETCH(int, outcome);
        QFETCH(QString, gsmNumber);
        QFETCH(int, interfaces);
        QFETCH(int, storages);

        DeviceStatusResponse response;
        response.status = status;
        // The outer Result carries a read failure and the inner optional the no-status case, so
        // the two levels map to outcomes -1 and 0.
        const Result<std::optional<DeviceStatus>> result = response.getStatus();
        QCOMPARE(result.has_value(), outcome >= 0);
        if (outcome < 0) {
            return;
        }
        QCOMPARE(result->has_value(), outcome == 1);
        if (outcome == 1) {
            QCOMPARE((*result)->gsmNumber, gsmNumber);
            QCOMPARE((*result)->networkInterfaces.size(), interfaces);
            QCOMPARE((*result)->storages.size(), storages);
        }
    }

    void deviceStatusFields()
    {
        DeviceStatusResponse response;
        response.status = goodStatus;
        // CHECKED_VALUE is applied twice: first to the Result, then to the optional inside it.
        const std::optional<DeviceStatus> read = CHECKED_VALUE(response.getStatus());
        const DeviceStatus status = CHECKED_VALUE(read);
        QCOMPARE(status.isRecordActive, true);
        QCOMPARE(status.isPanelDoorOpen, false);
        QCOMPARE(status.lastDoorOpening, utc(1700000000));
        // QDateTime equality compares instants only, so the zone is checked on its own to show the
        // time comes back in UTC.
        QCOMPARE(status.lastDoorOpening.timeSpec(), Qt::UTC);
        QCOMPARE(status.isSolarPanelConnected, true);
        QCOMPARE(status.solarPanelVoltage, 18.5);
        // The integer item 12 is read as the real 12.0.
        QCOMPARE(status.internalBatteryVoltage, 12.0);
        QCOMPARE(status.externalBatteryVoltage, 12.25);
        QCOMPARE(status.gsmSignal, 74.0);
        QCOMPARE(status.coordinate, (Coordinate { 41.0, 34.5 }));
        QCOMPARE(status.networkInterfaces.at(1),
            (NetworkInterface { QStringLiteral("ppp0"), QStringLiteral("10.64.12.7") }));
        QCOMPARE(status.storages.at(0), (StorageStatus { QStringLiteral("sdcard"), 30000.0, 21000.5 }));
    }

    void instantValues_data()
    {
        QTest::addColumn<Json>("instants");
        // The number of values read, or -1 when the getter fails.
        QTest::addColumn<int>("count");

        QTest::newRow("one") << Json::array({ goodInstant }) << 1;
        QTest::newRow("none") << Json::array() << 0;
        // An 18-item element is skipped without failing, so only the good one counts; a 20-item
        // one is read with the extra ignored.
        QTest::newRow("18 items skipped") << Json::array({ cut(goodInstant, 18), goodInstant }) << 1;
        QTest::newRow("20 items read") << Json::array({ appended(goodInstant, "extra") }) << 1;
        // Elements that are not lists, null included, are skipped.
        QTest::newRow("not arrays skipped") << Json::array({ 5, "x", nullptr, Json::object(), goodInstant }) << 1;
        // Types are strict. A real time or id, an id of 4294967296 (2^32, outside int), a null
        // name, a numeric virtual flag or a text value each fail the getter.
        QTest::newRow("time as real") << Json::array({ replaced(goodInstant, 13, 12.5) }) << -1;
        QTest::newRow("id as real") << Json::array({ replaced(goodInstant, 0, 3.0) }) << -1;
        QTest::newRow("id beyond int") << Json::array({ replaced(goodInstant, 0, 4294967296LL) }) << -1;
        QTest::newRow("name null") << Json::array({ replaced(goodInstant, 1, nullptr) }) << -1;
        QTest::newRow("virtual flag as number") << Json::array({ replaced(goodInstant, 5, 1) }) << -1;
        QTest::newRow("value as text") << Json::array({ replaced(goodInstant, 12, "14.43") }) << -1;
        // The good values before a bad one are lost with it.
        QTest::newRow("good then bad") << Json::array({ goodInstant, replaced(goodInstant, 18, nullptr) }) << -1;
    }

    void instantValues()
    {
        QFETCH(Json, instants);
        QFETCH(int, count);
        InstantValuesResponse response;
        response.instants = instants;
        const Result<QList<InstantValue>> values = response.getInstantValues();
        // A count of -1 marks a row whose getter must fail; no list is compared then.
        QCOMPARE(values.has_value(), count >= 0);
        if (values) {
            QCOMPARE(values->size(), count);
        }
    }

    void instantValueFieldsAndRow()
    {
        InstantValuesResponse response;
        response.instants = Json::array({ goodInstant });
        const InstantValue value = CHECKED_VALUE(response.getInstantValues()).at(0);
        QCOMPARE(value.id, 3);
        QCOMPARE(value.name, QStringLiteral("Debi"));
        QCOMPARE(value.sensorId, 1001);
        QCOMPARE(value.isVirtualSensor, true);
        QCOMPARE(value.measurementUnitId, 22);
        // rawValue reads the integer item 1443 as 1443.0.
        QCOMPARE(value.rawValue, 1443.0);
        QCOMPARE(value.timestamp, utc(1709294400));
        QCOMPARE(value.maxValue, 17.0);
        // The maximum keeps its own time, separate from the value's timestamp.
        QCOMPARE(value.maxTimestamp, utc(1709290800));
        // The row of the instant-values panel: every key in item order, reals with a fraction,
        // times back in whole seconds.
        QCOMPARE(QByteArray::fromStdString(value.toJson().dump()),
            QByteArray(R"({"id":3,"name":"Debi","sensor_id":1001,"sensor_channel_id":1,"sensor_type_id":1,)"
                       R"("is_virtual_sensor":true,"measurement_code_id":16,"record_method_id":2,)"
                       R"("measurement_unit_id":22,"error_id":0,"error_message":"","raw_value":1443.0,)"
                       R"("value":14.43,"timestamp":1709294400,"interval":15,"min_value":11.5,)"
                       R"("min_timestamp":1709269200,"max_value":17.0,"max_timestamp":1709290800})"));
    }

    void activeAlarms_data()
    {
        QTest::addColumn<Json>("alarms");
        QTest::addColumn<int>("count");

        // Each alarm has four items in the order toJson writes them below: target channel id,
        // alarm type, triggered time in epoch seconds and triggered value.
        QTest::newRow("one") << parse("[[3, 1, 1709293500, 4]]") << 1;
        // A 3-item alarm is skipped and a 5-item one is read, so one alarm counts.
        QTest::newRow("3 items skipped") << parse("[[3, 1, 1709293500], [4, 2, 1709293500, 1.5, 9]]") << 1;
        // A real alarm type or a null value fails the whole getter.
        QTest::newRow("type as real") << parse("[[3, 1.0, 1709293500, 4]]") << -1;
        QTest::newRow("value null") << parse("[[3, 1, 1709293500, null]]") << -1;
    }

    void activeAlarms()
    {
        QFETCH(Json, alarms);
        QFETCH(int, count);
        InstantValuesResponse response;
        response.alarms = alarms;
        const Result<QList<ActiveAlarms>> read = response.getActiveAlarms();
        QCOMPARE(read.has_value(), count >= 0);
        if (!read) {
            return;
        }
        QCOMPARE(read->size(), count);
        // Only the "one" row has a known first alarm to compare, so the field and text checks are
        // keyed on the data tag.
        if (QByteArray(QTest::currentDataTag()) == "one") {
            // The integer value 4 reads as 4.0, is written back as 4.0, and the time goes back in
            // whole seconds.
            QCOMPARE(read->at(0), (ActiveAlarms { 3, 1, utc(1709293500), 4.0 }));
            QCOMPARE(read->at(0).toJson().dump(),
                std::string(
                    R"({"target_channel_id":3,"alarm_type":1,"triggered_timestamp":1709293500,"triggered_value":4.0})"));
        }
    }

    void recordSetups_data()
    {
        QTest::addColumn<Json>("setups");
        // Channels per setup read, or empty with `fails`.
        QTest::addColumn<QList<int>>("channels");
        QTest::addColumn<bool>("fails");

        QTest::newRow("one") << Json::array({ goodSetup }) << QList<int> { 2 } << false;
        // A 4-item setup is skipped, leaving only the good one with its two channels.
        QTest::newRow("4 items skipped") << Json::array({ cut(goodSetup, 4), goodSetup }) << QList<int> { 2 } << false;
        QTest::newRow("no channels") << Json::array({ replaced(goodSetup, 4, Json::array()) }) << QList<int> { 0 }
                                     << false;
        // A short channel is dropped while its setup is kept with no channels; an 11-item channel
        // is read with its extra ignored.
        QTest::newRow("9-item channel skipped, setup kept")
            << Json::array({ replaced(goodSetup, 4, parse(R"([[1, "a", 1, 17, 1, 1, 16, 1, 1]])")) })
            << QList<int> { 0 } << false;
        QTest::newRow("11-item channel read")
            << Json::array({ replaced(goodSetup, 4, parse(R"([[1, "a", 1, 17, 1, 1, 16, 1, 1, 15, "x"]])")) })
            << QList<int> { 1 } << false;
        // A wrong type inside one channel fails the whole list, not just that channel; so do wrong
        // types in the setup itself and a channels value that is not a list.
        QTest::newRow("channel interval as real")
            << Json::array({ replaced(goodSetup, 4, parse(R"([[1, "a", 1, 17, 1, 1, 16, 1, 1, 15.0]])")) })
            << QList<int> {} << true;
        QTest::newRow("channel name a number")
            << Json::array({ replaced(goodSetup, 4, parse(R"([[1, 2, 1, 17, 1, 1, 16, 1, 1, 15]])")) }) << QList<int> {}
            << true;
        QTest::newRow("id a number") << Json::array({ replaced(goodSetup, 0, 1) }) << QList<int> {} << true;
        QTest::newRow("channels not a list")
            << Json::array({ replaced(goodSetup, 4, "none") }) << QList<int> {} << true;
        QTest::newRow("active flag null") << Json::array({ replaced(goodSetup, 3, nullptr) }) << QList<int> {} << true;
    }

    void recordSetups()
    {
        QFETCH(Json, setups);
        QFETCH(QList<int>, channels);
        QFETCH(bool, fails);
        RecordSetupInfoResponse response;
        response.setups = setups;
        const Result<QList<RecordSetup>> read = response.getRecordSetups();
        // A failed read must match exactly the rows marked fails, whose channel list is empty.
        QCOMPARE(!read.has_value(), fails);
        if (!read) {
            return;
        }
        // Counts are gathered per setup in list order and skipped setups leave no entry, so the "4
        // items skipped" row gives {2}.
        QList<int> counts;
        for (const RecordSetup &setup : *read) {
            counts.append(setup.recordChannels.size());
        }
        QCOMPARE(counts, channels);
    }

    void recordSetupFieldsAndWriter()
    {
        RecordSetupInfoResponse response;
        response.setups = Json::array({ goodSetup });
        const RecordSetup setup = CHECKED_VALUE(response.getRecordSetups()).at(0);
        QCOMPARE(setup.setupId, QStringLiteral("s-1"));
        QCOMPARE(setup.timestamp, utc(1707566400));
        QCOMPARE(setup.isActive, true);
        // RecordChannel's fields are braced in the same order as the channel's ten items.
        QCOMPARE(setup.recordChannels.at(1),
            (RecordChannel { 2, QStringLiteral("Su Sıcaklığı"), 1, 19, 1, 1, 5, 2, 1, 15 }));
        const Json written = setup.toJson();
        // Unlike the instant-values row, the setup writer turns its time into ISO UTC text with
        // milliseconds, so 1707566400 s gets a .000 fraction and a Z.
        QCOMPARE(written["timestamp"].get<std::string>(), std::string("2024-02-10T12:00:00.000Z"));
        // Channel items are written under their own key names in item order; for example, the
        // fourth item, 17, becomes measurement_code.
        QCOMPARE(written["record_channels"][0].dump(),
            std::string(R"({"channel_id":1,"channel_name":"Su Seviyesi","channel_type":1,"measurement_code":17,)"
                        R"("category_id":1,"sub_category_id":1,"unit_id":16,"record_method":1,)"
                        R"("min_max_end_of_day_method":1,"interval":15})"));
    }

    void records_data()
    {
        QTest::addColumn<Json>("records");
        QTest::addColumn<int>("count");

        QTest::newRow("one") << Json::array({ goodRecord }) << 1;
        // A 6-item record is skipped, leaving an empty but successful list.
        QTest::newRow("6 items skipped") << Json::array({ cut(goodRecord, 6) }) << 0;
        // Extra items are read and ignored, and an integer min/max time is accepted.
        QTest::newRow("8 items read") << Json::array({ appended(goodRecord, 1) }) << 1;
        QTest::newRow("min/max time given") << Json::array({ replaced(goodRecord, 4, 1709120000) }) << 1;
        // The min/max time may be null or an integer, but a real fails; so do a null value, a real
        // channel id, a numeric setup id and a null time.
        QTest::newRow("min/max time as real") << Json::array({ replaced(goodRecord, 4, 1709120000.0) }) << -1;
        QTest::newRow("value null") << Json::array({ replaced(goodRecord, 5, nullptr) }) << -1;
        QTest::newRow("channel id as real") << Json::array({ replaced(goodRecord, 1, 7.0) }) << -1;
        QTest::newRow("setup id a number") << Json::array({ replaced(goodRecord, 0, 1) }) << -1;
        QTest::newRow("time null") << Json::array({ replaced(goodRecord, 3, nullptr) }) << -1;
    }

    void records()
    {
        QFETCH(Json, records);
        QFETCH(int, count);
        RecordsResponse response;
        response.records = records;
        const Result<QList<Records>> read = response.getRecords();
        QCOMPARE(read.has_value(), count >= 0);
        if (read) {
            QCOMPARE(read->size(), count);
        }
    }

    void recordFieldsAndWriter()
    {
        RecordsResponse response;
        // The second record's value type is changed to 3 and it is given a min/max time, to show
        // the optional gets filled.
        response.records = Json::array({ goodRecord, replaced(replaced(goodRecord, 2, 3), 4, 1709120000) });
        const QList<Records> records = CHECKED_VALUE(response.getRecords());
        // A null min/max item reads as std::nullopt and the integer value as 12.0.
        QCOMPARE(records.at(0), (Records { QStringLiteral("s-1"), 7, 1, utc(1709125200), std::nullopt, 12.0, 0 }));
        QCOMPARE(records.at(1).minMaxTimestamp, utc(1709120000));
        // Both times are written as ISO UTC text with milliseconds, and the absent min/max is
        // written as null.
        QCOMPARE(records.at(0).toJson().dump(),
            std::string(R"({"setup_id":"s-1","channel_id":7,"value_type":1,"timestamp":"2024-02-28T13:00:00.000Z",)"
                        R"("min_max_timestamp":null,"value":12.0,"error_code":0})"));
        QCOMPARE(
            records.at(1).toJson()["min_max_timestamp"].get<std::string>(), std::string("2024-02-28T11:33:20.000Z"));
    }

    void isoDateTimeText_data()
    {
        QTest::addColumn<qint64>("milliseconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("epoch") << qint64(0) << QStringLiteral("1970-01-01T00:00:00.000Z");
        // Milliseconds are kept as three digits, so 1709294400123 ends in .123.
        QTest::newRow("milliseconds") << qint64(1709294400123) << QStringLiteral("2024-03-01T12:00:00.123Z");
        // A negative count falls before the epoch: -1000 ms is written as the second before it.
        QTest::newRow("before 1970") << qint64(-1000) << QStringLiteral("1969-12-31T23:59:59.000Z");
        // Years past 9999 take the expanded form: a sign and six digits.
        QTest::newRow("year 10000") << qint64(253402300800000) << QStringLiteral("+010000-01-01T00:00:00.000Z");
        // Years follow astronomical numbering. -62135596800000 and -62167219200000 ms are the
        // starts of years 1 and 0, and subtracting 86400000 ms (one day) lands in year 0 and year
        // -1. Year 0 keeps four digits, while year -1 takes the signed six-digit form.
        QTest::newRow("year 1 BC is year 0")
            << qint64(-62135596800000 - 86400000) << QStringLiteral("0000-12-31T00:00:00.000Z");
        QTest::newRow("year 2 BC") << qint64(-62167219200000 - 86400000)
                                   << QStringLiteral("-000001-12-31T00:00:00.000Z");
    }

    void isoDateTimeText()
    {
        QFETCH(qint64, milliseconds);
        QFETCH(QString, text);
        // Qualified with :: because this slot's own name would otherwise hide the free function
        // inside the class.
        QCOMPARE(::isoDateTimeText(QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC)), text);
        // Whatever zone the time carries, the text is of its UTC instant.
        QCOMPARE(::isoDateTimeText(QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::OffsetFromUTC, 3 * 3600)), text);
    }

    void keyValueTableFiles_data()
    {
        QTest::addColumn<Json>("files");
        QTest::addColumn<int>("count");
        // The three-item entry is read, while the two-item entry and the bare text are skipped, so
        // one file counts.
        QTest::newRow("three items, two items and a text")
            << parse(R"([["kv_1.db", "Köprübaşı debi", 16], ["kv_2.db", "Hacim"], "kv_3.db"])") << 1;
        // A text measurement id or a null file name fails the read.
        QTest::newRow("measurement id as text") << parse(R"([["kv_1.db", "Köprübaşı debi", "16"]])") << -1;
        QTest::newRow("file name null") << parse(R"([[null, "Köprübaşı debi", 16]])") << -1;
    }

    void keyValueTableFiles()
    {
        QFETCH(Json, files);
        QFETCH(int, count);
        DeviceKeyValueTableFileResponse response;
        response.files = files;
        const Result<QList<DeviceKeyValueTableFile>> read = response.getDeviceKeyValueTableFile();
        QCOMPARE(read.has_value(), count >= 0);
        if (!read) {
            return;
        }
        QCOMPARE(read->size(), count);
        // Only the first row reaches here; its single file is written with keys in item order.
        QCOMPARE(read->at(0).toJson().dump(),
            std::string(R"({"file_name":"kv_1.db","table_name":"Köprübaşı debi","measurement_id":16})"));
        // The response writes back the files value exactly as given, skipped entries included, so
        // reading does not alter what it holds.
        QVERIFY(response.toJson()["files"] == files);
    }

    void stationSettings_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("reads");
        QTest::newRow("all four") << QByteArray(
            R"({"code":"D12","qdu_rbn":"12-03-1201","name":"Köprübaşı","uuid":"7d4f"})")
                                  << true;
        // All four keys are required as text; a missing key, a number, a null, or an array in
        // place of the object fails.
        QTest::newRow("uuid missing") << QByteArray(R"({"code":"D12","qdu_rbn":"12-03","name":"K"})") << false;
        QTest::newRow("code a number") << QByteArray(
            R"({"code":12,"qdu_rbn":"12-03-1201","name":"Köprübaşı","uuid":"7d4f"})")
                                       << false;
        QTest::newRow("name null") << QByteArray(R"({"code":"D12","qdu_rbn":"12-03-1201","name":null,"uuid":"7d4f"})")
                                   << false;
        QTest::newRow("not an object") << QByteArray(R"(["D12","12-03-1201","Köprübaşı","7d4f"])") << false;
    }

    void stationSettings()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, reads);
        const Result<StationSettings> settings = StationSettings::fromJson(parse(json));
        QCOMPARE(settings.has_value(), reads);
        if (reads) {
            // Only the all-four row reads, so its qdu_rbn value is the one to expect.
            QCOMPARE(settings->qduRbn, QStringLiteral("12-03-1201"));
            // Writing back must match the input byte for byte. The writer therefore keeps the key
            // order code, qdu_rbn, name, uuid and leaves non-ASCII letters unescaped.
            QCOMPARE(QByteArray::fromStdString(settings->toJson().dump()), json);
        }
    }

    void setupDocumentWrittenBackAsRead()
    {
        const Result<DeviceSetupDetail> detail = DeviceSetupDetail::fromJson(parse(setupDocument));
        // error() is read only when the read failed, so a failing run prints the reader's message.
        QVERIFY2(detail.has_value(), qPrintable(detail ? QString() : detail.error()));
        // Byte equality with the input shows the writer keeps every key in the logger's order,
        // reals such as 10.0, and settings held as escaped JSON text.
        QCOMPARE(QByteArray::fromStdString(detail->toJson().dump()), setupDocument);

        QCOMPARE(detail->setup.timestamp, utc(1707566400));
        QCOMPARE(detail->sensors.at(0).digitalOutputIndex, 2);
        // Absent optional values are none, and go back as null.
        QVERIFY(!detail->sensors.at(1).sleepModeEnabled);
        QVERIFY(!detail->sensors.at(1).initDurationSec);
        // The settings come back as plain JSON text, with one level of escaping removed.
        QCOMPARE(detail->virtualSensors.at(0).sensorSettingsAsJsonstr, QStringLiteral(R"({"kv":"a.db"})"));
        QCOMPARE(detail->channels.at(0).offset, 0.25);
    }

    void setupDocumentChangedKeepsWhatItDidNotTouch()
    {
        DeviceSetupDetail detail = CHECKED_VALUE(DeviceSetupDetail::fromJson(parse(setupDocument)));
        detail.setup.description = QStringLiteral("Yeni açıklama");
        detail.channels[0].interval = 60;
        // An optional that was none now holds true and must be written as true instead of null.
        detail.sensors[1].sleepModeEnabled = true;

        // The expected text is the parsed document edited at the same three places, so any other
        // difference fails the comparison.
        Json expected = parse(setupDocument);
        expected["setup"]["description"] = "Yeni açıklama";
        expected["channels"][0]["interval"] = 60;
        expected["sensors"][1]["sleep_mode_enabled"] = true;
        QCOMPARE(detail.toJson().dump(), expected.dump());
    }

    void setupDocumentOptionalKeysMissing()
    {
        Json document = parse(setupDocument);
        for (const char *key :
            { "sleep_mode_enabled", "digital_output_index", "sleep_mode_duration_sec", "init_duration_sec" }) {
            // The first sensor is the one that carried all four optional keys with values.
            document["sensors"][0].erase(key);
        }
        // The document still reads with those keys absent.
        const DeviceSetupDetail detail = CHECKED_VALUE(DeviceSetupDetail::fromJson(document));
        QVERIFY(!detail.sensors.at(0).sleepModeEnabled);
        QVERIFY(!detail.sensors.at(0).digitalOutputIndex);
        // The writer always emits the four keys, as null, in their usual place after sensor_type.
        QCOMPARE(detail.toJson()["sensors"][0].dump(),
            std::string(R"({"sensor_id":1,"sensor_settings_as_jsonstr":)"
                        "\"{\\\"device_address\\\":1}\","
                        R"("sensor_type":3,)"
                        R"("sleep_mode_enabled":null,"digital_output_index":null,"sleep_mode_duration_sec":null,)"
                        R"("init_duration_sec":null})"));
    }

    void setupDocumentValueRules_data()
    {
        QTest::addColumn<QString>("pointer");
        QTest::addColumn<Json>("value");
        // Whether the document still reads, and what the changed value is written back as.
        QTest::addColumn<bool>("reads");
        QTest::addColumn<QString>("written");

        // An integer is accepted in a real field and written with a fraction: 1 becomes "1.0" and
        // 10 becomes "10.0".
        QTest::newRow("gain as integer") << "/channels/0/gain" << Json(1) << true << "1.0";
        QTest::newRow("max value as integer") << "/channels/0/max_value" << Json(10) << true << "10.0";
        // Integer fields refuse reals, text fields refuse numbers and null, and flags refuse text.
        // A section of the wrong kind, such as an array for setup, fails the whole document.
        QTest::newRow("interval as real") << "/channels/0/interval" << Json(60.0) << false << QString();
        QTest::newRow("sensor type as text") << "/sensors/0/sensor_type" << Json("3") << false << QString();
        QTest::newRow("optional integer as real") << "/sensors/0/init_duration_sec" << Json(5.0) << false << QString();
        QTest::newRow("optional flag as text") << "/sensors/0/sleep_mode_enabled" << Json("no") << false << QString();
        QTest::newRow("channel name null") << "/channels/0/name" << Json() << false << QString();
        QTest::newRow("timestamp as real") << "/setup/timestamp" << Json(1707566400.0) << false << QString();
        QTest::newRow("setup not an object") << "/setup" << Json::array() << false << QString();
        QTest::newRow("sensors an object") << "/sensors" << Json::object() << false << QString();
        QTest::newRow("virtual sensor not an object") << "/virtual_sensors/0" << Json(1001) << false << QString();
        QTest::newRow("channels null") << "/channels" << Json() << false << QString();
    }

    void setupDocumentValueRules()
    {
        QFETCH(QString, pointer);
        QFETCH(Json, value);
        QFETCH(bool, reads);
        QFETCH(QString, written);
        Json document = parse(setupDocument);
        // The column text is a JSON pointer, so "/channels/0/gain" reaches the first channel's
        // gain key.
        const Json::json_pointer at(pointer.toStdString());
        // Every pointer names a place that exists in setupDocument, so this replaces a value
        // rather than adding one.
        document[at] = value;
        const Result<DeviceSetupDetail> detail = DeviceSetupDetail::fromJson(document);
        QCOMPARE(detail.has_value(), reads);
        if (reads) {
            // Only the changed value is compared, as its dump text.
            QCOMPARE(QString::fromStdString(detail->toJson()[at].dump()), written);
        }
    }

    // The setup holder starts from this document; it must read back as a setup unchanged.
    void setupHoldersDefaultDocumentReads()
    {
        // The default is written, read back and written again; equal texts show the reader accepts
        // every value the default holds.
        const Json document = DeviceSetupNotifier::getDefaultDeviceSetupDetail().toJson();
        const Result<DeviceSetupDetail> detail = DeviceSetupDetail::fromJson(document);
        QVERIFY2(detail.has_value(), qPrintable(detail ? QString() : detail.error()));
        QCOMPARE(detail->toJson().dump(), document.dump());
    }

    void setupDocumentWithoutVirtualSensorsFails()
    {
        Json document = parse(setupDocument);
        // Unlike a sensor's optional keys, the virtual_sensors key must be present, even though an
        // empty list is accepted elsewhere.
        document.erase("virtual_sensors");
        QVERIFY(!DeviceSetupDetail::fromJson(document).has_value());
    }

    void totalizers()
    {
        const Result<TotalizerEndexData> data = TotalizerEndexData::fromJson(
            parse(R"({"setup_id":"c3b1","channel_id":4,"channel_name":"Su Miktarı","measurement_code_id":15,)"
                  R"("unit_id":18,"totalizer_endex":182345})"));
        QVERIFY(data.has_value());
        // The integer endex reads as a real.
        QCOMPARE(data->totalizerEndex, 182345.0);
        // It is written back with a fraction.
        QCOMPARE(data->toJson()["totalizer_endex"].dump(), std::string("182345.0"));
        // A real channel id fails the read.
        QVERIFY(!TotalizerEndexData::fromJson(parse(R"({"setup_id":"c3b1","channel_id":4.0,"channel_name":"S",)"
                                                    R"("measurement_code_id":15,"unit_id":18,"totalizer_endex":1})"))
                     .has_value());
        // The edit holds a channel id and an endex, and the integer 12 is written as the real
        // 12.0.
        QCOMPARE((TotalizerEndexDataEdit { 4, 12 }).toJson().dump(),
            std::string(R"({"channel_id":4,"totalizer_endex":12.0})"));
    }
};

// Runs the tests under a QCoreApplication with no GUI; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestDeviceModels)
#include "tst_device_models.moc"
