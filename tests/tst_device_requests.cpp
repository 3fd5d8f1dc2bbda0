/*
 * Exercises the device manager request routines against a fake logger that LoggerSession serves
 * fresh for each slot. routines() names every routine and runs it to the end, reducing its Result
 * to a failure text, and pathOf gives the path each one asks for. Table-driven slots check the
 * exact request each routine sends and how it treats each reply status and body shape. Other slots
 * read live state, walk record pages to the end, take a setup through create, edit, activate and
 * deactivate, and check the logger's refusals. cleanup drops the session and resets the request
 * time limits, so faults, limits and changed state never reach the next slot.
 */
#include "api/device_manager/logger_request.h"
#include "api/device_manager/record_requests.h"
#include "api/device_manager/setup_requests.h"
#include "api/device_manager/status_requests.h"
#include "routes/fake_record_state.h"
#include "routes/fake_setup_state.h"
#include "support/checked_value.h"
#include "support/failure_text.h"
#include "support/logger_session.h"
#include "support/task_wait.h"

#include <QCoro/QCoroTask>
#include <QTest>

#include <memory>
#include <tuple>

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

// The two setup ids of the fake logger's starting state as the slots find them: records come from
// both, and activeSetupId has a totalizer on channel 4.
const QString activeSetupId = QStringLiteral("c3b1f0e2-7a44-4d0b-8e3f-5a9c6d2e7f10");
const QString olderSetupId = QStringLiteral("6a0d2c4e-1f3b-4b8e-9c51-2f7e8d9a0b11");
// The failure text the routines are expected to give for transport faults, unreadable or
// wrong-shaped replies, and refusals carrying no msg.
const QString connectionError = QStringLiteral("Bağlantı hatası!");
// The content type expected on every PUT and POST, including the activate and deactivate requests
// that carry no body.
const QByteArray jsonWrite = QByteArrayLiteral("application/json; charset=utf-8");

// A setup document as the wizard would send it; its setup id is filled in per test.
const QByteArray documentBefore = R"({"setup":{"description":"Yeni kurulum","end_of_day_time":"20:59:00Z",)"
                                  R"("is_active":false,"save_sensor_error_as_record":true,"setup_id":")";
// The id is spliced raw into the setup_id string between the two halves, so it must need no JSON
// escaping; every id used here is plain letters, digits and hyphens.
const QByteArray documentAfter
    = R"(","timestamp":1709290000,"wait_for_exact_time":true},"sensors":[{"sensor_id":1,)"
      R"("sensor_settings_as_jsonstr":"{}","sensor_type":6,"sleep_mode_enabled":null,"digital_output_index":1,)"
      R"("sleep_mode_duration_sec":null,"init_duration_sec":10}],"virtual_sensors":[],"channels":[{"category_id":3,)"
      R"("channel_type":1,"extra_settings_as_json":"{}","id":1,"interval":10,"max_value":20.0,"measurement_code_id":17,)"
      R"("min_max_end_of_day_method":2,"min_value":0.0,"name":"Baraj Seviyesi","record_method":1,"sensor_channel_id":1,)"
      R"("sensor_id":1,"sub_category_id":1,"unit_id":16,"gain":1.0,"multiplier":2.5,"offset_working_method":1,)"
      R"("offset":5.0,"need_calculate_offset_diff":true}]})";

// The exact body text the setup requests are compared with, and the source that document() reads.
QByteArray documentText(const QString &setupId)
{
    return documentBefore + setupId.toUtf8() + documentAfter;
}

// Reading the text as a DeviceSetupDetail lets the routines send a document whose written form can
// match documentText byte for byte; a read failure comes back as the Result's error.
Result<DeviceSetupDetail> document(const QString &setupId)
{
    return DeviceSetupDetail::fromJson(Json::parse(documentText(setupId).toStdString()));
}

// The name holds double quotes so the sent body shows them escaped, as the station settings edit
// row expects.
const StationSettings editedStation { QStringLiteral("D12A031"), QStringLiteral("12-03-1201"),
    QStringLiteral("Köprübaşı \"yeni\""), QStringLiteral("7d4f6a2b") };

// Every routine of the status, record and setup endpoints, by name, with the arguments the tables use.
const Routines &routines()
{
    // Built on first call and kept. Each entry maps a routine name to a callable on base and token
    // that waits for the routine's task and returns its failure text.
    static const Routines calls {
        { QStringLiteral("fetchDeviceStatus"),
            [](const QString &base, const QString &token) {
                // failureOf turns the routine's Result into the text the tables compare, which the
                // rows expect to be empty on success.
                return failureOf(WAIT_FOR_TASK(fetchDeviceStatus(base, token)));
            } },
        { QStringLiteral("fetchInstantValueList"),
            [](const QString &base, const QString &token) {
                return failureOf(WAIT_FOR_TASK(fetchInstantValueList(base, token)));
            } },
        { QStringLiteral("fetchStationSettings"),
            [](const QString &base, const QString &token) {
                return failureOf(WAIT_FOR_TASK(fetchStationSettings(base, token)));
            } },
        { QStringLiteral("fetchEditStationSettings"),
            [](const QString &base, const QString &token) {
                return failureOf(WAIT_FOR_TASK(fetchEditStationSettings(base, token, editedStation)));
            } },
        { QStringLiteral("fetchRecordSetupList"),
            [](const QString &base, const QString &token) {
                return failureOf(WAIT_FOR_TASK(fetchRecordSetupList(base, token)));
            } },
        { QStringLiteral("fetchRecordListByData"),
            [](const QString &base, const QString &token) {
                // The parameters are start date, end date, channel id, value type and page limit.
                // The sent query shows them as start_date, ch_id, vt_id and limit, with no
                // end_date while the end date is none.
                return failureOf(
                    WAIT_FOR_TASK(fetchRecordListByData(base, token, { 1709125200, std::nullopt, 2, 1, 50 })));
            } },
        { QStringLiteral("fetchRecordListByData up to an end date"),
            [](const QString &base, const QString &token) {
                // The same page with an end date, showing that end_date joins the query only when
                // given.
                return failureOf(
                    WAIT_FOR_TASK(fetchRecordListByData(base, token, { 1709125200, 1709200000, 2, 1, 50 })));
            } },
        { QStringLiteral("fetchDeviceSetupList"),
            [](const QString &base, const QString &token) {
                return failureOf(WAIT_FOR_TASK(fetchDeviceSetupList(base, token)));
            } },
        { QStringLiteral("fetchDeviceSetupDetail"),
            [](const QString &base, const QString &token) {
                return failureOf(WAIT_FOR_TASK(fetchDeviceSetupDetail(base, token, activeSetupId)));
            } },
        { QStringLiteral("fetchCreateSetup"),
            [](const QString &base, const QString &token) {
                const Result<DeviceSetupDetail> sent = document(QString());
                // When the document cannot be read, its own failure is returned and no request is
                // sent.
                return sent ? failureOf(WAIT_FOR_TASK(fetchCreateSetup(base, token, *sent))) : failureOf(sent);
            } },
        { QStringLiteral("fetchEditSetup"),
            [](const QString &base, const QString &token) {
                const Result<DeviceSetupDetail> sent = document(activeSetupId);
                return sent ? failureOf(WAIT_FOR_TASK(fetchEditSetup(base, token, *sent))) : failureOf(sent);
            } },
        { QStringLiteral("fetchActivateSetup"),
            [](const QString &base, const QString &token) {
                return failureOf(WAIT_FOR_TASK(fetchActivateSetup(base, token, olderSetupId)));
            } },
        { QStringLiteral("fetchDeActivateSetup"),
            [](const QString &base, const QString &token) {
                return failureOf(WAIT_FOR_TASK(fetchDeActivateSetup(base, token, activeSetupId)));
            } },
        { QStringLiteral("fetchDeviceKeyValueTableFile"),
            [](const QString &base, const QString &token) {
                return failureOf(WAIT_FOR_TASK(fetchDeviceKeyValueTableFile(base, token)));
            } },
        { QStringLiteral("fetchChannelTotalizerEndexDataList"),
            [](const QString &base, const QString &token) {
                return failureOf(WAIT_FOR_TASK(fetchChannelTotalizerEndexDataList(base, token, activeSetupId)));
            } },
        { QStringLiteral("fetchEditTotalizerEndexData"),
            [](const QString &base, const QString &token) {
                // One edit, for channel 4 with endex 200, which the body carries as 200.0.
                return failureOf(
                    WAIT_FOR_TASK(fetchEditTotalizerEndexData(base, token, activeSetupId, { { 4, 200 } })));
            } },
        { QStringLiteral("fetchEditTotalizerEndexData with none"),
            [](const QString &base, const QString &token) {
                // An empty edit list still sends a body with an empty totalizers list.
                return failureOf(WAIT_FOR_TASK(fetchEditTotalizerEndexData(base, token, activeSetupId, {})));
            } },
    };
    return calls;
}

// The path each routine of the tables asks for.
QString pathOf(const QString &routine)
{
    // The two variant names, with an end date and with no totalizers, have no entry and would get
    // an empty path from QHash::value; they are used only where a row gives its path directly.
    static const QHash<QString, QString> paths {
        { QStringLiteral("fetchDeviceStatus"), QStringLiteral("/api/v1/device-status") },
        { QStringLiteral("fetchInstantValueList"), QStringLiteral("/api/v1/instant-values") },
        { QStringLiteral("fetchStationSettings"), QStringLiteral("/api/v1/station-settings") },
        { QStringLiteral("fetchEditStationSettings"), QStringLiteral("/api/v1/station-settings") },
        { QStringLiteral("fetchRecordSetupList"), QStringLiteral("/api/v1/record-setup-informations") },
        { QStringLiteral("fetchRecordListByData"), QStringLiteral("/api/v1/records") },
        { QStringLiteral("fetchDeviceSetupList"), QStringLiteral("/api/v1/setups") },
        { QStringLiteral("fetchDeviceSetupDetail"), QStringLiteral("/api/v1/setups/details/") + activeSetupId },
        { QStringLiteral("fetchCreateSetup"), QStringLiteral("/api/v1/setups") },
        { QStringLiteral("fetchEditSetup"), QStringLiteral("/api/v1/setups/") + activeSetupId },
        { QStringLiteral("fetchActivateSetup"), QStringLiteral("/api/v1/setups/activate-setup/") + olderSetupId },
        { QStringLiteral("fetchDeActivateSetup"), QStringLiteral("/api/v1/setups/deactivate-setup/") + activeSetupId },
        { QStringLiteral("fetchDeviceKeyValueTableFile"), QStringLiteral("/api/v1/key-value-table-file") },
        { QStringLiteral("fetchChannelTotalizerEndexDataList"),
            QStringLiteral("/api/v1/setups/totalizer-endexes/") + activeSetupId },
        { QStringLiteral("fetchEditTotalizerEndexData"),
            QStringLiteral("/api/v1/setups/totalizer-endexes/") + activeSetupId },
    };
    return paths.value(routine);
}

// An answer row for the routine, on the path it asks for.
void addAnswer(const char *name, const QString &routine, int status, const QByteArray &body, const QString &failure)
{
    // Pushes routine, path, status, body and expected failure in the column order the loop in
    // answers_data uses; an empty failure marks a row that must succeed.
    QTest::newRow(name) << routine << pathOf(routine) << status << body << failure;
}

} // namespace

// Each slot runs against a fresh fake logger made in init; slots with a _data twin run once per
// row.
class TestDeviceRequests : public QObject
{
    Q_OBJECT

private:
    // Owns the fake logger with its base address and token. It is recreated in init and destroyed
    // in cleanup, so the accessors below are only valid inside a slot.
    std::unique_ptr<LoggerSession> m_session;

    QString base() const { return m_session->base(); }
    QString token() const { return m_session->token(); }
    FakeLogger &logger() { return m_session->logger(); }
    // The session clock is in milliseconds, while record times and end dates are whole seconds.
    qint64 nowSeconds() const { return m_session->now / 1000; }

private Q_SLOTS:
    // A new session per slot, so created setups, edited totalizers and installed faults never
    // reach the next slot.
    void init() { m_session = std::make_unique<LoggerSession>(); }

    void cleanup()
    {
        m_session.reset();
        // Undoes the short time limits that transportFailures sets, so later slots wait with the
        // usual limits.
        RequestTimeLimits::reset();
    }

    // The request each routine sends, as the fake logger received it, and the logger accepting it.
    void requestAsSent_data()
    {
        // The columns are routine name, method, target with its query, content type and body; read
        // rows expect neither a content type nor a body.
        addRequestColumns();
        const QByteArray active = activeSetupId.toUtf8();
        QTest::newRow("device status") << QStringLiteral("fetchDeviceStatus") << QByteArray("GET")
                                       << QByteArray("/api/v1/device-status") << QByteArray() << QByteArray();
        QTest::newRow("instant values") << QStringLiteral("fetchInstantValueList") << QByteArray("GET")
                                        << QByteArray("/api/v1/instant-values") << QByteArray() << QByteArray();
        QTest::newRow("station settings") << QStringLiteral("fetchStationSettings") << QByteArray("GET")
                                          << QByteArray("/api/v1/station-settings") << QByteArray() << QByteArray();
        // The body keys follow StationSettings' order, and the quotes in the name arrive escaped.
        QTest::newRow("station settings edit")
            << QStringLiteral("fetchEditStationSettings") << QByteArray("PUT") << QByteArray("/api/v1/station-settings")
            << jsonWrite
            << QByteArray("{\"code\":\"D12A031\",\"qdu_rbn\":\"12-03-1201\",\"name\":\"Köprübaşı \\\"yeni\\\"\","
                          "\"uuid\":\"7d4f6a2b\"}");
        QTest::newRow("record setups") << QStringLiteral("fetchRecordSetupList") << QByteArray("GET")
                                       << QByteArray("/api/v1/record-setup-informations") << QByteArray()
                                       << QByteArray();
        // This exact target pins the query order: start_date, end_date when given, limit, ch_id,
        // vt_id.
        QTest::newRow("records page without end")
            << QStringLiteral("fetchRecordListByData") << QByteArray("GET")
            << QByteArray("/api/v1/records?start_date=1709125200&limit=50&ch_id=2&vt_id=1") << QByteArray()
            << QByteArray();
        QTest::newRow("records page with end")
            << QStringLiteral("fetchRecordListByData up to an end date") << QByteArray("GET")
            << QByteArray("/api/v1/records?start_date=1709125200&end_date=1709200000&limit=50&ch_id=2&vt_id=1")
            << QByteArray() << QByteArray();
        QTest::newRow("setup list") << QStringLiteral("fetchDeviceSetupList") << QByteArray("GET")
                                    << QByteArray("/api/v1/setups") << QByteArray() << QByteArray();
        QTest::newRow("setup detail") << QStringLiteral("fetchDeviceSetupDetail") << QByteArray("GET")
                                      << QByteArray("/api/v1/setups/details/" + active) << QByteArray() << QByteArray();
        // The create body is documentText with an empty id, while the edit body carries the active
        // id that also ends its path.
        QTest::newRow("setup create") << QStringLiteral("fetchCreateSetup") << QByteArray("POST")
                                      << QByteArray("/api/v1/setups") << jsonWrite << documentText(QString());
        QTest::newRow("setup edit") << QStringLiteral("fetchEditSetup") << QByteArray("PUT")
                                    << QByteArray("/api/v1/setups/" + active) << jsonWrite
                                    << documentText(activeSetupId);
        // Activate and deactivate are PUT requests with the JSON content type but no body. The id
        // rides in the path: the older id for activate, the active one for deactivate.
        QTest::newRow("setup activate") << QStringLiteral("fetchActivateSetup") << QByteArray("PUT")
                                        << QByteArray("/api/v1/setups/activate-setup/" + olderSetupId.toUtf8())
                                        << jsonWrite << QByteArray();
        QTest::newRow("setup deactivate")
            << QStringLiteral("fetchDeActivateSetup") << QByteArray("PUT")
            << QByteArray("/api/v1/setups/deactivate-setup/" + active) << jsonWrite << QByteArray();
        QTest::newRow("key/value files") << QStringLiteral("fetchDeviceKeyValueTableFile") << QByteArray("GET")
                                         << QByteArray("/api/v1/key-value-table-file") << QByteArray() << QByteArray();
        QTest::newRow("totalizers") << QStringLiteral("fetchChannelTotalizerEndexDataList") << QByteArray("GET")
                                    << QByteArray("/api/v1/setups/totalizer-endexes/" + active) << QByteArray()
                                    << QByteArray();
        // Edits are wrapped in a totalizers list, and each endex is written as a real, 200 as
        // 200.0.
        QTest::newRow("totalizers edit") << QStringLiteral("fetchEditTotalizerEndexData") << QByteArray("PUT")
                                         << QByteArray("/api/v1/setups/totalizer-endexes/" + active) << jsonWrite
                                         << QByteArray(R"({"totalizers":[{"channel_id":4,"totalizer_endex":200.0}]})");
        QTest::newRow("totalizers edit, none")
            << QStringLiteral("fetchEditTotalizerEndexData with none") << QByteArray("PUT")
            << QByteArray("/api/v1/setups/totalizer-endexes/" + active) << jsonWrite
            << QByteArray(R"({"totalizers":[]})");
    }

    // Each row's routine is looked up by name in routines() and checked against this session's
    // fake logger.
    void requestAsSent() { verifyRequestAsSent(*m_session, routines()); }

    // Each routine takes exactly one status as success; others fail with the reply's "msg", or
    // with the connection error text without one. Replies of the wrong shape fail the same way.
    void answers_data()
    {
        addAnswerColumns();
        const QByteArray refused = R"({"msg":"Yetkiniz yok"})";
        const QString refusedText = QStringLiteral("Yetkiniz yok");
        // The one success status of each routine: 200 for reads, 201 for create and 204 for the
        // other writes.
        const QList<std::pair<const char *, int>> successes {
            { "fetchDeviceStatus", 200 },
            { "fetchInstantValueList", 200 },
            { "fetchStationSettings", 200 },
            { "fetchEditStationSettings", 204 },
            { "fetchRecordSetupList", 200 },
            { "fetchRecordListByData", 200 },
            { "fetchDeviceSetupList", 200 },
            { "fetchDeviceSetupDetail", 200 },
            { "fetchCreateSetup", 201 },
            { "fetchEditSetup", 204 },
            { "fetchActivateSetup", 204 },
            { "fetchDeActivateSetup", 204 },
            { "fetchDeviceKeyValueTableFile", 200 },
            { "fetchChannelTotalizerEndexDataList", 200 },
            { "fetchEditTotalizerEndexData", 204 },
        };
        for (const auto &[name, success] : successes) {
            const QString routine = QString::fromLatin1(name);
            // A 400 reply with a msg fails with that msg's text.
            QTest::addRow("%s: refused", name) << routine << pathOf(routine) << 400 << refused << refusedText;
            // A 500 reply whose body has no msg falls back to connectionError.
            QTest::addRow("%s: refused without msg", name)
                << routine << pathOf(routine) << 500 << QByteArray("{}") << connectionError;
            // Exactly one status is success, even among the 2xx ones.
            const int otherSuccess = success == 200 ? 201 : 200;
            QTest::addRow("%s: %d instead of %d", name, otherSuccess, success)
                << routine << pathOf(routine) << otherSuccess << refused << refusedText;
            if (success == 204) {
                // Writes whose result is only true: the success status is enough, whatever the body.
                QTest::addRow("%s: 204 without body", name)
                    << routine << pathOf(routine) << 204 << QByteArray() << QString();
            }
        }
        const QString create = QStringLiteral("fetchCreateSetup");
        // Create depends only on its status: an empty body or any JSON passes, but a body that is
        // not JSON fails.
        addAnswer("setup create: 201 without body", create, 201, QByteArray(), QString());
        addAnswer("setup create: 201 with any JSON", create, 201, QByteArray("[1]"), QString());
        addAnswer("setup create: 201 not JSON", create, 201, QByteArray("created"), connectionError);

        // A status reply without the status key is a success whose status is none, while an array
        // body fails.
        addAnswer("device status: no status", QStringLiteral("fetchDeviceStatus"), 200, "{}", QString());
        addAnswer("device status: not an object", QStringLiteral("fetchDeviceStatus"), 200, "[]", connectionError);
        // The alarms key is required beside instants, and instants must be a list.
        addAnswer("instant values: no alarms", QStringLiteral("fetchInstantValueList"), 200, R"({"instants":[]})",
            connectionError);
        addAnswer("instant values: instants an object", QStringLiteral("fetchInstantValueList"), 200,
            R"({"instants":{},"alarms":[]})", connectionError);
        // 200000 opening and 200000 closing brackets make a body far deeper than any real reply;
        // the routine must still end with connectionError.
        addAnswer("instant values: nested too deeply", QStringLiteral("fetchInstantValueList"), 200,
            R"({"instants":)" + QByteArray(200000, '[') + QByteArray(200000, ']') + R"(,"alarms":[]})",
            connectionError);
        addAnswer("station settings: uuid a number", QStringLiteral("fetchStationSettings"), 200,
            R"({"code":"a","qdu_rbn":"b","name":"c","uuid":1})", connectionError);
        // A record setups reply with no setups key fails, and a records page needs an integer
        // max_count and a records list.
        addAnswer("record setups: none", QStringLiteral("fetchRecordSetupList"), 200, "{}", connectionError);
        addAnswer("records page: count as real", QStringLiteral("fetchRecordListByData"), 200,
            R"({"max_count":1.0,"records":[]})", connectionError);
        addAnswer("records page: no records", QStringLiteral("fetchRecordListByData"), 200, R"({"max_count":1})",
            connectionError);
        addAnswer("setup list: element not an object", QStringLiteral("fetchDeviceSetupList"), 200, R"({"setups":[1]})",
            connectionError);
        // An empty setup list is a success, not a failure.
        addAnswer("setup list: empty", QStringLiteral("fetchDeviceSetupList"), 200, R"({"setups":[]})", QString());
        addAnswer(
            "setup detail: empty body", QStringLiteral("fetchDeviceSetupDetail"), 200, QByteArray(), connectionError);
        // Null files, a missing totalizers key and a text endex all fail like other wrong shapes.
        addAnswer("key/value files: files null", QStringLiteral("fetchDeviceKeyValueTableFile"), 200,
            R"({"files":null})", connectionError);
        addAnswer(
            "totalizers: missing", QStringLiteral("fetchChannelTotalizerEndexDataList"), 200, "{}", connectionError);
        addAnswer("totalizers: endex as text", QStringLiteral("fetchChannelTotalizerEndexDataList"), 200,
            R"({"totalizers":[{"setup_id":"s","channel_id":4,"channel_name":"S","measurement_code_id":15,)"
            R"("unit_id":18,"totalizer_endex":"5"}]})",
            connectionError);
    }

    void answers() { verifyAnswer(*m_session, routines()); }

    void transportFailures_data()
    {
        QTest::addColumn<QString>("routine");
        // An index into the faults list built in transportFailures: 0 is delayed by 2 s, 1 is
        // reset and 2 gets no answer.
        QTest::addColumn<int>("fault");
        QTest::newRow("records page, too slow") << QStringLiteral("fetchRecordListByData") << 0;
        QTest::newRow("setup edit, dropped") << QStringLiteral("fetchEditSetup") << 1;
        QTest::newRow("instant values, never answered") << QStringLiteral("fetchInstantValueList") << 2;
    }

    void transportFailures()
    {
        QFETCH(QString, routine);
        QFETCH(int, fault);
        // Both time limits at 300 ms, so a reply delayed 2 s or never sent ends within the slot
        // instead of holding it.
        RequestTimeLimits::set(300ms, 300ms);
        const QList<FakeFault> faults { FakeFault::delayed(2s), FakeFault::reset(), FakeFault::noAnswer() };
        // The fault applies only to this routine's path.
        logger().setFault(pathOf(routine), faults.at(fault));
        // Every kind of fault surfaces as the same connectionError text.
        QCOMPARE(routines().value(routine)(base(), token()), connectionError);
    }

    void liveStateReadAndTurnedIntoObjects()
    {
        const InstantValuesResponse instants = CHECKED_VALUE(WAIT_FOR_TASK(fetchInstantValueList(base(), token())));
        const QList<InstantValue> values = CHECKED_VALUE(instants.getInstantValues());
        // The fake logger's starting state gives four instant values, the third being the virtual
        // one named Debi, and one active alarm.
        QCOMPARE(values.size(), 4);
        QCOMPARE(values.at(2).name, QStringLiteral("Debi"));
        QCOMPARE(values.at(2).isVirtualSensor, true);
        QCOMPARE(CHECKED_VALUE(instants.getActiveAlarms()).size(), 1);

        const DeviceStatusResponse status = CHECKED_VALUE(WAIT_FOR_TASK(fetchDeviceStatus(base(), token())));
        const std::optional<DeviceStatus> device = CHECKED_VALUE(status.getStatus());
        QVERIFY(device);
        QCOMPARE(device->gsmNumber, QStringLiteral("+905321234567"));
        QCOMPARE(device->storages.size(), 2);

        // Replaces the status reply with a three-item array: the request still succeeds, but the
        // status getter gives none.
        logger().setFault(QStringLiteral("/api/v1/device-status"),
            FakeFault::status(200, Json { { "status", Json::array({ true, false, 0 }) } }));
        const DeviceStatusResponse shortStatus = CHECKED_VALUE(WAIT_FOR_TASK(fetchDeviceStatus(base(), token())));
        QVERIFY(!CHECKED_VALUE(shortStatus.getStatus()).has_value());

        // Two record setups, the second active with four channels.
        const RecordSetupInfoResponse setupList = CHECKED_VALUE(WAIT_FOR_TASK(fetchRecordSetupList(base(), token())));
        const QList<RecordSetup> setups = CHECKED_VALUE(setupList.getRecordSetups());
        QCOMPARE(setups.size(), 2);
        QCOMPARE(setups.at(0).recordChannels.size(), 1);
        QCOMPARE(setups.at(1).recordChannels.size(), 4);
        QCOMPARE(setups.at(1).isActive, true);

        const DeviceKeyValueTableFileResponse fileList
            = CHECKED_VALUE(WAIT_FOR_TASK(fetchDeviceKeyValueTableFile(base(), token())));
        const QList<DeviceKeyValueTableFile> files = CHECKED_VALUE(fileList.getDeviceKeyValueTableFile());
        QCOMPARE(files.size(), 2);
        QCOMPARE(files.at(0).fileName, QStringLiteral("kv_koprubasi.db"));
    }

    void stationSettingsWrittenAndReadBack()
    {
        QVERIFY(CHECKED_VALUE(WAIT_FOR_TASK(fetchEditStationSettings(base(), token(), editedStation))));
        // Reading back after the edit gives exactly the settings sent, compared with
        // StationSettings' equality.
        QCOMPARE(CHECKED_VALUE(WAIT_FOR_TASK(fetchStationSettings(base(), token()))), editedStation);
    }

    void recordsPagedToTheEnd_data()
    {
        // The number of days of records the fake store makes, the page limit, and whether an end
        // date two days before now is set.
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("withEnd");
        QTest::newRow("one day, pages of 10") << 1 << 10 << false;
        QTest::newRow("four days, pages of 250") << 4 << 250 << false;
        QTest::newRow("four days up to an end date") << 4 << 100 << true;
        QTest::newRow("no records") << 0 << 50 << false;
    }

    void recordsPagedToTheEnd()
    {
        QFETCH(int, days);
        QFETCH(int, limit);
        QFETCH(bool, withEnd);
        FakeRecordState &store = logger().state().area<FakeRecordState>();
        store.setDays(days);
        // An end date two days before the session's now, in seconds, or none.
        const std::optional<qint64> endDate = withEnd ? std::optional<qint64>(nowSeconds() - 2 * 86400) : std::nullopt;
        qsizetype expected = 0;
        // The expected count comes from the store itself: all its records up to now, counting only
        // those at or before the end date when one is set.
        for (const FakeRecord &record : store.records(logger().state().area<FakeSetupState>(), nowSeconds())) {
            expected += !endDate || record.timestamp <= *endDate;
        }

        // As the record download walks the pages: from the last record received on.
        FetchRecordListParams params { 0, endDate, 0, 0, limit };
        QList<Records> received;
        qint64 total = -1;
        // One deadline is passed to every page's wait, so the whole walk shares a single time
        // budget.
        TaskWait::Deadline deadline;
        // Capped at 10000 pages, so paging that never empties ends the slot instead of looping.
        for (int page = 0; page < 10000; ++page) {
            const Result<RecordsResponse> response
                = WAIT_FOR_TASK_BY(fetchRecordListByData(base(), token(), params), deadline);
            QVERIFY2(response, failureText(response));
            const Result<QList<Records>> records = response->getRecords();
            QVERIFY2(records, failureText(records));
            // The first page's max_count is the total, and each later page reports what is left.
            // For example, a total of 30 with pages of 10 reports 20 on the second page.
            if (total < 0) {
                total = response->maxCount;
            } else {
                QCOMPARE(response->maxCount, total - received.size());
            }
            QVERIFY(records->size() <= limit);
            received += *records;
            // An empty page ends the walk.
            if (records->isEmpty()) {
                break;
            }
            const Records &last = records->last();
            // The next page starts from the last record's time, channel and value type, the key
            // that orders the pages.
            params = { last.timestamp.toSecsSinceEpoch(), endDate, last.channelId, last.valueType, limit };
        }

        QCOMPARE(total, qint64(expected));
        QCOMPARE(received.size(), expected);
        QCOMPARE(days > 0, !received.isEmpty());
        for (qsizetype i = 1; i < received.size(); ++i) {
            const Records &a = received.at(i - 1);
            const Records &b = received.at(i);
            // Records must rise strictly by (time, channel, value type), compared left to right as
            // tuples, so none repeats across a page edge; with the count check, none is lost
            // either.
            QVERIFY(
                std::tuple(a.timestamp, a.channelId, a.valueType) < std::tuple(b.timestamp, b.channelId, b.valueType));
        }
        if (endDate && !received.isEmpty()) {
            QVERIFY(received.last().timestamp.toSecsSinceEpoch() <= *endDate);
        }
    }

    void recordsOfSeveralSetupsAndValueTypes()
    {
        logger().state().area<FakeRecordState>().setDays(4);
        // A limit of 100000 takes all four days in one page.
        const RecordsResponse page
            = CHECKED_VALUE(WAIT_FOR_TASK(fetchRecordListByData(base(), token(), { 0, std::nullopt, 0, 0, 100000 })));
        QSet<QString> setups;
        QSet<int> valueTypes;
        const QList<Records> records = CHECKED_VALUE(page.getRecords());
        for (const Records &record : records) {
            setups.insert(record.setupId);
            valueTypes.insert(record.valueType);
            // Only the daily minimum and maximum say when they occurred.
            QCOMPARE(record.minMaxTimestamp.has_value(), record.valueType == 2 || record.valueType == 3);
        }
        // Records come from both setups and cover all five value types.
        QCOMPARE(setups, (QSet<QString> { activeSetupId, olderSetupId }));
        QCOMPARE(valueTypes, (QSet<int> { 1, 2, 3, 4, 5 }));
    }

    void setupCreatedEditedActivatedAndDeactivated()
    {
        const DeviceSetupDetail sent = CHECKED_VALUE(document(QString()));
        QVERIFY(CHECKED_VALUE(WAIT_FOR_TASK(fetchCreateSetup(base(), token(), sent))));
        const QList<DeviceSetup> setups = CHECKED_VALUE(WAIT_FOR_TASK(fetchDeviceSetupList(base(), token())));
        // The fake logger starts with two setups, so the new one is third and last in the list.
        QCOMPARE(setups.size(), 3);
        const DeviceSetup created = setups.last();
        QCOMPARE(created.description, QStringLiteral("Yeni kurulum"));
        // A non-empty id shows the logger assigned one to the created setup.
        QVERIFY(!created.setupId.isEmpty());
        QVERIFY(!created.isActive);

        // What was sent comes back, under the id the logger gave it.
        DeviceSetupDetail detail
            = CHECKED_VALUE(WAIT_FOR_TASK(fetchDeviceSetupDetail(base(), token(), created.setupId)));
        QCOMPARE(detail, CHECKED_VALUE(document(created.setupId)));

        // Two fields are edited, and the whole document goes back under the same id.
        detail.setup.description = QStringLiteral("Düzenlendi");
        detail.channels[0].offset = 7.5;
        QVERIFY(CHECKED_VALUE(WAIT_FOR_TASK(fetchEditSetup(base(), token(), detail))));
        QCOMPARE(CHECKED_VALUE(WAIT_FOR_TASK(fetchDeviceSetupDetail(base(), token(), created.setupId))), detail);

        QVERIFY(CHECKED_VALUE(WAIT_FOR_TASK(fetchActivateSetup(base(), token(), created.setupId))));
        QList<bool> active;
        const QList<DeviceSetup> after = CHECKED_VALUE(WAIT_FOR_TASK(fetchDeviceSetupList(base(), token())));
        for (const DeviceSetup &setup : after) {
            active.append(setup.isActive);
        }
        // Activating the new setup leaves both older ones inactive, including the one that was
        // active before.
        QCOMPARE(active, (QList<bool> { false, false, true }));
        // The logger now measures the channels of the activated setup.
        const InstantValuesResponse instants = CHECKED_VALUE(WAIT_FOR_TASK(fetchInstantValueList(base(), token())));
        const QList<InstantValue> values = CHECKED_VALUE(instants.getInstantValues());
        QCOMPARE(values.size(), 1);
        QCOMPARE(values.at(0).name, QStringLiteral("Baraj Seviyesi"));

        QVERIFY(CHECKED_VALUE(WAIT_FOR_TASK(fetchDeActivateSetup(base(), token(), created.setupId))));
        // After deactivating, the detail shows the setup inactive.
        QVERIFY(!CHECKED_VALUE(WAIT_FOR_TASK(fetchDeviceSetupDetail(base(), token(), created.setupId))).setup.isActive);
    }

    void setupEditOfAnUnknownSetupFails()
    {
        const DeviceSetupDetail unknown = CHECKED_VALUE(document(QStringLiteral("missing")));
        const Result<bool> result = WAIT_FOR_TASK(fetchEditSetup(base(), token(), unknown));
        QVERIFY(!result.has_value());
        // Editing an id the logger does not hold fails with the msg text carried by its reply.
        QCOMPARE(result.error(), QStringLiteral("Kurulum bulunamadı"));
    }

    void setupIdIsOnePathSegment()
    {
        const Result<DeviceSetupDetail> detail
            = WAIT_FOR_TASK(fetchDeviceSetupDetail(base(), token(), QStringLiteral("../x/y?z#")));
        // The id is percent-encoded as a single segment. '/', '?' and '#' become %2F, %3F and %23
        // while the dots stay, so the text cannot climb the path or start a query or fragment.
        QCOMPARE(logger().lastRequest().target, QByteArrayLiteral("/api/v1/setups/details/..%2Fx%2Fy%3Fz%23"));
        QVERIFY(!detail.has_value());
        // The logger looks up that literal id and finds no setup.
        QCOMPARE(detail.error(), QStringLiteral("Kurulum bulunamadı"));
    }

    void totalizersEditedAndReadBack()
    {
        const QList<TotalizerEndexData> before
            = CHECKED_VALUE(WAIT_FOR_TASK(fetchChannelTotalizerEndexDataList(base(), token(), activeSetupId)));
        QCOMPARE(before.size(), 1);
        QCOMPARE(before.at(0).channelId, 4);
        // The starting endex of channel 4 on the active setup.
        QCOMPARE(before.at(0).totalizerEndex, 182345.5);

        QVERIFY(CHECKED_VALUE(
            WAIT_FOR_TASK(fetchEditTotalizerEndexData(base(), token(), activeSetupId, { { 4, 200.25 } }))));
        QCOMPARE(CHECKED_VALUE(WAIT_FOR_TASK(fetchChannelTotalizerEndexDataList(base(), token(), activeSetupId)))
                     .at(0)
                     .totalizerEndex,
            200.25);

        // A channel without a totalizer is refused and nothing changes.
        const Result<bool> refused
            = WAIT_FOR_TASK(fetchEditTotalizerEndexData(base(), token(), activeSetupId, { { 4, 1.0 }, { 1, 5.0 } }));
        QVERIFY(!refused.has_value());
        QCOMPARE(refused.error(), QStringLiteral("Geçersiz istek"));
        // The fake state is read directly to show channel 4 kept 200.25, so the partly valid edit
        // was not half applied.
        QCOMPARE(logger().state().area<FakeSetupState>().totalizers.value(activeSetupId).value(4), 200.25);
    }

    // The logger refuses a setup document of the wrong shape with a "msg" naming the place, and
    // keeps what it had; the request routine hands that text on.
    void malformedSetupDocumentsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("pointer");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("failure");
        // Failures name the place after this prefix, in dotted form with list indexes in brackets.
        const QString prefix = QStringLiteral("Geçersiz kurulum belgesi: ");
        QTest::newRow("create: real as text")
            << QByteArray("POST") << QStringLiteral("/channels/0/max_value") << QByteArray(R"("10")")
            << prefix + QStringLiteral("channels[0].max_value");
        // An empty value column means the key is removed rather than replaced.
        QTest::newRow("create: header flag missing") << QByteArray("POST") << QStringLiteral("/setup/is_active")
                                                     << QByteArray() << prefix + QStringLiteral("setup.is_active");
        QTest::newRow("edit: sensor id as real")
            << QByteArray("PUT") << QStringLiteral("/sensors/0/sensor_id") << QByteArray("1.0")
            << prefix + QStringLiteral("sensors[0].sensor_id");
        QTest::newRow("edit: virtual sensors not a list")
            << QByteArray("PUT") << QStringLiteral("/virtual_sensors") << QByteArray("{}")
            << prefix + QStringLiteral("virtual_sensors");
        // A setup_id in the body that differs from the id in the path is refused with its own msg.
        QTest::newRow("edit: another setup's id") << QByteArray("PUT") << QStringLiteral("/setup/setup_id")
                                                  << QByteArray(R"("6a0d2c4e-1f3b-4b8e-9c51-2f7e8d9a0b11")")
                                                  << QStringLiteral("Kurulum kimliği adresle uyuşmuyor");
    }

    void malformedSetupDocumentsAreRefused()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, pointer);
        QFETCH(QByteArray, value);
        QFETCH(QString, failure);
        Json document = Json::parse(documentText(activeSetupId).toStdString());
        const Json::json_pointer at(pointer.toStdString());
        if (value.isEmpty()) {
            // Erasing the last token from the parent object removes the key itself.
            document[at.parent_pointer()].erase(at.back());
        } else {
            // Otherwise the value text is parsed and set in place.
            document[at] = Json::parse(value.toStdString());
        }
        // A copy of the fake logger's setups, compared afterwards to show the refusal changed
        // nothing.
        const QList<Json> before = logger().state().area<FakeSetupState>().setups;
        // Built by hand so the edited JSON goes out as the body as it stands, without passing
        // through DeviceSetupDetail. The last argument is the success status: 201 for create and
        // 204 for edit.
        LoggerRequest request(
            method, QStringLiteral("/api/v1/setups"), HeaderKind::JsonWrite, token(), method == "POST" ? 201 : 204);
        if (method == "PUT") {
            // For PUT the active id is passed as a path argument, making this an edit of that
            // setup.
            request.pathArguments = { activeSetupId };
        }
        request.body = document;
        // The request must fail, handing on the msg text of the logger's refusal.
        const Result<bool> sent = WAIT_FOR_TASK(requestConfirmation(base(), request));
        QVERIFY(!sent.has_value());
        QCOMPARE(sent.error(), failure);
        QCOMPARE(logger().state().area<FakeSetupState>().setups, before);
    }

    void withoutTokenTheLoggerRefuses()
    {
        // A token the logger does not know is refused, and the routine hands on the reply's msg
        // text.
        QCOMPARE(routines().value(QStringLiteral("fetchDeviceSetupList"))(base(), QStringLiteral("not-a-token")),
            QStringLiteral("Yetkisiz erişim"));
    }
};

// Runs these tests under a QCoreApplication with no GUI; the .moc include serves the Q_OBJECT
// class declared in this file.
QTEST_GUILESS_MAIN(TestDeviceRequests)
#include "tst_device_requests.moc"
