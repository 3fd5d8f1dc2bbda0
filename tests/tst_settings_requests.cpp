/*
 * Runs each settings routine against a fake logger and checks three things: the requests it sends,
 * how it treats each answer status, and how its replies parse and turn back into JSON. routines()
 * maps a routine name to a lambda that runs the routine to the end with WAIT_FOR_TASK and reduces
 * the result with failureOf. This lets the shared table-driven checks verifyRequestAsSent and
 * verifyAnswer call any routine by the name in a data row. The other tests either change the
 * logger's settings state or set a canned answer for a path, then call a routine and compare the
 * parsed fields or the JSON written back. init builds a fresh LoggerSession before each test
 * function and row, and cleanup destroys it.
 */
#include "api/device_manager/settings_requests.h"
#include "routes/fake_settings_state.h"
#include "routes/fake_system_log_state.h"
#include "support/checked_value.h"
#include "support/logger_session.h"
#include "support/task_wait.h"

#include <QCoro/QCoroTask>
#include <QTest>

using Json = nlohmann::ordered_json;

namespace {

// Failure text the routines give when an answer has no usable "msg". Every failing row that does
// not carry the logger's own message expects this text, and so does every parse failure.
const QString connectionError = QStringLiteral("Bağlantı hatası!");
// Content type expected on every write row. Read rows expect an empty content type and an empty
// body.
const QByteArray jsonWrite = QByteArrayLiteral("application/json; charset=utf-8");

// One alarm edit shared by the request table and the write tests. It removes alarm id 2 and
// updates alarm 1. resetValue 140 and triggerValue 150 appear as 140.0 and 150.0 in the expected
// body, so those two fields go out as reals while the other numbers stay integers.
SetAlarmSettingRequestParams alarmEdit()
{
    AlarmSettings alarm;
    alarm.alarmName = QStringLiteral("Seviye yüksek");
    alarm.alarmType = 1;
    alarm.channelId = 1;
    alarm.id = 1;
    alarm.level = 1;
    alarm.resetValue = 140;
    alarm.smsNumbers = QStringLiteral("+905551112233");
    alarm.smsResendInterval = 60;
    alarm.triggerValue = 150;
    // Fields in the order setup id, ids to remove, alarms to write, matching the setup_id, removed
    // and updated keys of the expected body.
    return SetAlarmSettingRequestParams { QStringLiteral("c3b1f0e2-7a44-4d0b-8e3f-5a9c6d2e7f10"), { 2 }, { alarm } };
}

// Settings for the Ravnet write row and the round trip. Both compare against ravnet() built again,
// so each call gives the same values.
RavnetSettings ravnet()
{
    // Positional fields follow the key order of the expected write body: send flag, server URL,
    // port, post path, station code, security code.
    return RavnetSettings { false, QStringLiteral("collector.example.org"), 9000, QStringLiteral("/post"),
        QStringLiteral("ST-7"), QStringLiteral("code-7") };
}

// Every routine of the settings endpoints, by name, with the arguments the tables use.
const Routines &routines()
{
    // Built once, on the first call. Each lambda takes the session's base address and token and
    // returns failureOf the awaited result. The shared checks compare that against a row's
    // expected text, which is empty in the one success row of the status table.
    static const Routines calls {
        { QStringLiteral("fetchAlarmSettingList"),
            [](const QString &base, const QString &token) {
                // Reads take only base and token. Writes also need a fixed document, so each write
                // below builds the value its request row expects.
                return failureOf(WAIT_FOR_TASK(fetchAlarmSettingList(base, token)));
            } },
        { QStringLiteral("fetchEditAlarmSettingList"),
            [](const QString &base, const QString &token) {
                return failureOf(WAIT_FOR_TASK(fetchEditAlarmSettingList(base, token, alarmEdit())));
            } },
        { QStringLiteral("fetchSystemSettings"),
            [](const QString &base, const QString &token) {
                return failureOf(WAIT_FOR_TASK(fetchSystemSettings(base, token)));
            } },
        { QStringLiteral("fetchEditSystemSettings"),
            [](const QString &base, const QString &token) {
                // Built from key/value pairs. The request row expects them on the wire as
                // two-element arrays in this order, not as objects.
                const SystemSettingsResponse settings = SystemSettingsResponse::fromSystemSettings(
                    { { QStringLiteral("IP_CAM_TIMEOUT_SEC"), QStringLiteral("600") },
                        { QStringLiteral("SCREEN_PWR_SAVING_MODE_ENABLED"), QStringLiteral("1") } });
                return failureOf(WAIT_FOR_TASK(fetchEditSystemSettings(base, token, settings)));
            } },
        { QStringLiteral("fetchSystemDatetime"),
            [](const QString &base, const QString &token) {
                return failureOf(WAIT_FOR_TASK(fetchSystemDatetime(base, token)));
            } },
        { QStringLiteral("fetchEditSystemDatetime"),
            [](const QString &base, const QString &token) {
                // 1'720'000'123'456 ms is expected unchanged as utc_epoch_ms in the write body, so
                // the routine sends whole milliseconds as an integer.
                const SystemDatetime datetime { QDateTime::fromMSecsSinceEpoch(1'720'000'123'456, Qt::UTC) };
                return failureOf(WAIT_FOR_TASK(fetchEditSystemDatetime(base, token, datetime)));
            } },
        { QStringLiteral("fetchGpioValues"),
            [](const QString &base, const QString &token) {
                return failureOf(WAIT_FOR_TASK(fetchGpioValues(base, token)));
            } },
        { QStringLiteral("fetchRavnetSettings"),
            [](const QString &base, const QString &token) {
                return failureOf(WAIT_FOR_TASK(fetchRavnetSettings(base, token)));
            } },
        { QStringLiteral("fetchEditRavnetSettings"),
            [](const QString &base, const QString &token) {
                return failureOf(WAIT_FOR_TASK(fetchEditRavnetSettings(base, token, ravnet())));
            } },
    };
    return calls;
}

} // namespace

class TestSettingsRequests : public QObject
{
    Q_OBJECT

private:
    // Recreated for every test function and data row by init. It owns the fake logger and the
    // state the tests read and change.
    std::unique_ptr<LoggerSession> m_session;

    // Shortcut to the logger's settings area. The alarm read test compares the written-back JSON
    // with it, and the Ravnet test rewrites the stored document here before reading.
    FakeSettingsState &settings() { return m_session->logger().state().area<FakeSettingsState>(); }

private Q_SLOTS:
    // A new session per row keeps changes from one row away from the next. For example, the alarm
    // added by the round trip or the port turned into a real.
    void init() { m_session = std::make_unique<LoggerSession>(); }
    // Destroying the session here shuts the fake logger down before the next row builds its own.
    void cleanup() { m_session.reset(); }

    // The request each routine sends, as the fake logger received it, and the logger accepting it.
    void requestAsSent_data()
    {
        // Columns the shared check reads, in row order: routine name, method, path, content type
        // and the exact body bytes.
        addRequestColumns();

        // Reads are GETs with no content type and no body. The empty QByteArrays in both places
        // stand for that.
        QTest::newRow("alarm settings read") << QStringLiteral("fetchAlarmSettingList") << QByteArray("GET")
                                             << QByteArray("/api/v1/alarm-settings") << QByteArray() << QByteArray();
        // The body is compared byte for byte. Key order, the ids as integers and the .0 on
        // reset_value and trigger_value are all part of what is checked.
        QTest::newRow("alarm settings write")
            << QStringLiteral("fetchEditAlarmSettingList") << QByteArray("PUT") << QByteArray("/api/v1/alarm-settings")
            << jsonWrite
            << QByteArray(R"({"setup_id":"c3b1f0e2-7a44-4d0b-8e3f-5a9c6d2e7f10","removed":[2],"updated":[{"alarm_name":"Seviye yüksek",)"
                          R"("alarm_type":1,"channel_id":1,"id":1,"level":1,"reset_value":140.0,)"
                          R"("sms_numbers":"+905551112233","sms_resend_interval":60,"trigger_value":150.0}]})");
        QTest::newRow("system settings read") << QStringLiteral("fetchSystemSettings") << QByteArray("GET")
                                              << QByteArray("/api/v1/system-settings") << QByteArray() << QByteArray();
        // Each SystemSetting goes out as a [key, value] array inside "settings", in the order the
        // list held them.
        QTest::newRow("system settings write: pairs, never key/value objects")
            << QStringLiteral("fetchEditSystemSettings") << QByteArray("PUT") << QByteArray("/api/v1/system-settings")
            << jsonWrite
            << QByteArray(R"({"settings":[["IP_CAM_TIMEOUT_SEC","600"],["SCREEN_PWR_SAVING_MODE_ENABLED","1"]]})");
        QTest::newRow("clock read") << QStringLiteral("fetchSystemDatetime") << QByteArray("GET")
                                    << QByteArray("/api/v1/system-datetime") << QByteArray() << QByteArray();
        // 1720000123456 is the same millisecond count the routines table builds. It is sent as a
        // bare integer under utc_epoch_ms.
        QTest::newRow("clock write") << QStringLiteral("fetchEditSystemDatetime") << QByteArray("PUT")
                                     << QByteArray("/api/v1/system-datetime") << jsonWrite
                                     << QByteArray(R"({"utc_epoch_ms":1720000123456})");
        QTest::newRow("input sample") << QStringLiteral("fetchGpioValues") << QByteArray("GET")
                                      << QByteArray("/api/v1/gpio-values") << QByteArray() << QByteArray();
        QTest::newRow("Ravnet read") << QStringLiteral("fetchRavnetSettings") << QByteArray("GET")
                                     << QByteArray("/api/v1/ravnet-settings") << QByteArray() << QByteArray();
        // The send flag goes out as a JSON boolean and the port as an integer, with every text
        // field as given.
        QTest::newRow("Ravnet write")
            << QStringLiteral("fetchEditRavnetSettings") << QByteArray("PUT") << QByteArray("/api/v1/ravnet-settings")
            << jsonWrite
            << QByteArray(R"({"send_data_to_ravnet":false,"ravnet_server_url":"collector.example.org",)"
                          R"("ravnet_server_port":9000,"ravnet_server_post_path":"/post","ravnet_station_code":"ST-7",)"
                          R"("ravnet_security_code":"code-7"})");
    }

    void requestAsSent() { verifyRequestAsSent(*m_session, routines()); }

    // Reads succeed on 200 only and writes on 204 only; every other answer fails with the reply's
    // "msg", or with the connection error text when there is none.
    void statuses_data()
    {
        // Columns in row order: routine name, path to answer on, status, reply body, and the
        // failure text expected (empty for success).
        addAnswerColumns();

        // A refused read passes the reply's msg through unchanged as its error text.
        QTest::newRow("read refused with msg")
            << QStringLiteral("fetchAlarmSettingList") << QStringLiteral("/api/v1/alarm-settings") << 404
            << QByteArray(R"({"msg":"Aktif kurulum yok"})") << QStringLiteral("Aktif kurulum yok");
        // A JSON body with no msg key falls back to the connection error text.
        QTest::newRow("read refused without msg")
            << QStringLiteral("fetchSystemSettings") << QStringLiteral("/api/v1/system-settings") << 500
            << QByteArray(R"({"error":1})") << connectionError;
        // Even a 200 read needs a JSON body. Plain text fails with the connection error.
        QTest::newRow("read answered 200 with no JSON")
            << QStringLiteral("fetchGpioValues") << QStringLiteral("/api/v1/gpio-values") << 200 << QByteArray("OK")
            << connectionError;
        // 204 fails a read, although it is the status that makes a write succeed.
        QTest::newRow("read answered 204")
            << QStringLiteral("fetchSystemDatetime") << QStringLiteral("/api/v1/system-datetime") << 204 << QByteArray()
            << connectionError;
        // A write answered 200 fails, even with a JSON body. Its msg becomes the error text.
        QTest::newRow("write answered 200 with msg")
            << QStringLiteral("fetchEditAlarmSettingList") << QStringLiteral("/api/v1/alarm-settings") << 200
            << QByteArray(R"({"msg":"Kaydedildi"})") << QStringLiteral("Kaydedildi");
        // 200 with no body on a write has no msg to pass on, so the connection error text is used.
        QTest::newRow("write answered 200 without body")
            << QStringLiteral("fetchEditSystemSettings") << QStringLiteral("/api/v1/system-settings") << 200
            << QByteArray() << connectionError;
        // The only success row: the expected text is empty and the non-JSON body is never parsed.
        QTest::newRow("write answered 204 with a body it does not read")
            << QStringLiteral("fetchEditSystemDatetime") << QStringLiteral("/api/v1/system-datetime") << 204
            << QByteArray("not JSON") << QString();
        QTest::newRow("write refused with msg")
            << QStringLiteral("fetchEditRavnetSettings") << QStringLiteral("/api/v1/ravnet-settings") << 400
            << QByteArray(R"({"msg":"Port geçersiz"})") << QStringLiteral("Port geçersiz");
        // 401 with an empty body has no msg, so it gives the connection error. This differs from
        // aFailingTokenIsRefused, where the logger itself answers the stale token with a msg.
        QTest::newRow("read of the Ravnet settings refused")
            << QStringLiteral("fetchRavnetSettings") << QStringLiteral("/api/v1/ravnet-settings") << 401 << QByteArray()
            << connectionError;
    }

    void statuses() { verifyAnswer(*m_session, routines()); }

    // The fake logger answers a token it does not accept with a msg, and the routine passes that
    // msg through as its error.
    void aFailingTokenIsRefused()
    {
        const Result<GpioValues> values = WAIT_FOR_TASK(fetchGpioValues(m_session->base(), QStringLiteral("stale")));
        QVERIFY(!values);
        QCOMPARE(values.error(), QStringLiteral("Yetkisiz erişim"));
    }

    // Reads the logger's seeded alarm list and checks the second entry field by field. resetValue
    // 1.5 and triggerValue 1.0 show the reals parsing, and smsNumbers keeps two comma-separated
    // numbers as one string.
    void alarmSettingsRead()
    {
        const Result<AlarmSettingsResponse> response
            = WAIT_FOR_TASK(fetchAlarmSettingList(m_session->base(), m_session->token()));
        QVERIFY(response);
        QCOMPARE(response->setupId, QStringLiteral("c3b1f0e2-7a44-4d0b-8e3f-5a9c6d2e7f10"));
        QCOMPARE(response->settings.size(), 2);
        const AlarmSettings &second = response->settings.at(1);
        QCOMPARE(second.alarmName, QStringLiteral("Debi düşük"));
        QCOMPARE(second.alarmType, 2);
        QCOMPARE(second.id, 2);
        QCOMPARE(second.resetValue, 1.5);
        QCOMPARE(second.smsNumbers, QStringLiteral("+905551112233,+905554445566"));
        QCOMPARE(second.smsResendInterval, qint64(30));
        QCOMPARE(second.triggerValue, 1.0);
        // Written back key for key as read.
        QCOMPARE(response->toJson().dump(), settings().alarmSettings.dump());
    }

    // One alarm that does not read fails the whole reply.
    void alarmSettingsTypes_data()
    {
        // Raw JSON of a single alarm, placed as the only element of the reply's settings array.
        QTest::addColumn<QByteArray>("alarm");
        QTest::addColumn<bool>("reads");

        // Integers are accepted for the real fields reset_value and trigger_value, and a negative
        // id reads.
        QTest::newRow("reals given as integers")
            << QByteArray(R"({"alarm_name":"a","alarm_type":0,"channel_id":3,"id":-1,"level":0,"reset_value":5,)"
                          R"("sms_numbers":"","sms_resend_interval":0,"trigger_value":7})")
            << true;
        // Integer fields are strict: 4.0 for id fails even though its value is whole.
        QTest::newRow("id as a real") << QByteArray(
            R"({"alarm_name":"a","alarm_type":0,"channel_id":3,"id":4.0,"level":0,"reset_value":5,)"
            R"("sms_numbers":"","sms_resend_interval":0,"trigger_value":7})")
                                      << false;
        // A real field given as a JSON string fails, even when the text is a number.
        QTest::newRow("trigger value as text")
            << QByteArray(R"({"alarm_name":"a","alarm_type":0,"channel_id":3,"id":4,"level":0,"reset_value":5,)"
                          R"("sms_numbers":"","sms_resend_interval":0,"trigger_value":"7"})")
            << false;
        // Every key is required. Dropping sms_numbers alone fails the alarm and with it the whole
        // reply.
        QTest::newRow("sms numbers missing")
            << QByteArray(R"({"alarm_name":"a","alarm_type":0,"channel_id":3,"id":4,"level":0,"reset_value":5,)"
                          R"("sms_resend_interval":0,"trigger_value":7})")
            << false;
        // An array where an alarm object should be fails the reply as well.
        QTest::newRow("not an object") << QByteArray("[1,2]") << false;
    }

    void alarmSettingsTypes()
    {
        QFETCH(QByteArray, alarm);
        QFETCH(bool, reads);

        // Wraps the row's alarm with setup id "s", so the result depends on that alarm alone.
        m_session->answer(QStringLiteral("/api/v1/alarm-settings"), 200,
            QByteArray(R"({"setup_id":"s","settings":[)") + alarm + "]}");
        const Result<AlarmSettingsResponse> response
            = WAIT_FOR_TASK(fetchAlarmSettingList(m_session->base(), m_session->token()));
        QCOMPARE(response.has_value(), reads);
        if (reads) {
            // The integer 5 reads as 5.0 and is written back with a fraction, and the 7 of
            // trigger_value becomes 7.0 the same way.
            QCOMPARE(response->settings.at(0).resetValue, 5.0);
            QCOMPARE(response->settings.at(0).toJson().dump(),
                std::string(R"({"alarm_name":"a","alarm_type":0,"channel_id":3,"id":-1,"level":0,"reset_value":5.0,)"
                            R"("sms_numbers":"","sms_resend_interval":0,"trigger_value":7.0})"));
        } else {
            // A parse failure gives the same connection error text as a transport failure, not a
            // separate message.
            QCOMPARE(response.error(), connectionError);
        }
    }

    // The editor's whole list replaces the logger's: new alarms get ids, deleted ones go.
    void alarmSettingsEditRoundTrip()
    {
        // Reads the seeded list, then sends it back with id 2 removed, alarm 1 kept and a copy of
        // alarm 1 under id -1.
        Result<AlarmSettingsResponse> read
            = WAIT_FOR_TASK(fetchAlarmSettingList(m_session->base(), m_session->token()));
        QVERIFY(read);
        AlarmSettings added = read->settings.at(0);
        // -1 marks an alarm the logger has not stored yet. After the write it comes back as id 3,
        // not the freed 2.
        added.id = -1;
        added.alarmName = QStringLiteral("Seviye kritik");
        added.triggerValue = 180;
        const SetAlarmSettingRequestParams edit { read->setupId, { 2 }, { read->settings.at(0), added } };
        // A successful write resolves to true, so the Result is compared with true directly.
        QCOMPARE(WAIT_FOR_TASK(fetchEditAlarmSettingList(m_session->base(), m_session->token(), edit)), true);

        read = WAIT_FOR_TASK(fetchAlarmSettingList(m_session->base(), m_session->token()));
        QVERIFY(read);
        // Two alarms remain: 1 unchanged and the new 3 carrying the edited name and trigger value.
        QCOMPARE(read->settings.size(), 2);
        QCOMPARE(read->settings.at(0).id, 1);
        QCOMPARE(read->settings.at(1).id, 3);
        QCOMPARE(read->settings.at(1).alarmName, QStringLiteral("Seviye kritik"));
        QCOMPARE(read->settings.at(1).triggerValue, 180.0);
    }

    // An empty removal list still goes out as an empty JSON array, not omitted or null.
    void alarmSettingsWriteWithNothingDeleted()
    {
        SetAlarmSettingRequestParams edit = alarmEdit();
        edit.removed.clear();
        QCOMPARE(WAIT_FOR_TASK(fetchEditAlarmSettingList(m_session->base(), m_session->token(), edit)), true);
        // The last request the logger received, with its body parsed as JSON.
        const Json body = m_session->logger().lastRequest().json();
        QVERIFY(body["removed"].is_array());
        QVERIFY(body["removed"].empty());
    }

    // A setup id the fake logger does not hold is refused, and the logger's msg becomes the error
    // text.
    void alarmSettingsWriteRefused()
    {
        SetAlarmSettingRequestParams edit = alarmEdit();
        edit.setupId = QStringLiteral("another-setup");
        const Result<bool> written
            = WAIT_FOR_TASK(fetchEditAlarmSettingList(m_session->base(), m_session->token(), edit));
        QVERIFY(!written);
        QCOMPARE(written.error(), QStringLiteral("Kurulum bulunamadı"));
    }

    // The pairs are kept as they came; the getter skips what is not a pair and fails on a
    // pair that is not text.
    void systemSettingsPairs_data()
    {
        // Raw reply the logger gives for the settings read.
        QTest::addColumn<QByteArray>("document");
        // routineSucceeds covers the shape of the reply itself. getterSucceeds covers reading the
        // held pairs afterwards.
        QTest::addColumn<bool>("routineSucceeds");
        QTest::addColumn<bool>("getterSucceeds");
        // Pairs the getter should give, written as key=value in reply order.
        QTest::addColumn<QStringList>("pairs");

        QTest::newRow("two pairs") << QByteArray(R"({"settings":[["A","1"],["B","x,y"]]})") << true << true
                                   << QStringList { QStringLiteral("A=1"), QStringLiteral("B=x,y") };
        // Elements after the second are ignored, so ["A","1","extra"] reads as A=1.
        QTest::newRow("three strings give the first two") << QByteArray(R"({"settings":[["A","1","extra"]]})") << true
                                                          << true << QStringList { QStringLiteral("A=1") };
        // Arrays of one element, plain strings and objects are dropped. Only ["D","4"] survives.
        QTest::newRow("one string and a non-array are skipped")
            << QByteArray(R"({"settings":[["A"],"B",{"key":"C","value":"3"},["D","4"]]})") << true << true
            << QStringList { QStringLiteral("D=4") };
        QTest::newRow("empty") << QByteArray(R"({"settings":[]})") << true << true << QStringList();
        // The routine accepts this because it keeps the pairs unread. Only the getter checks that
        // both members are text.
        QTest::newRow("a value that is not text")
            << QByteArray(R"({"settings":[["A",1]]})") << true << false << QStringList();
        // settings must be present and be an array, or the routine itself fails with the
        // connection error.
        QTest::newRow("settings missing") << QByteArray(R"({"pairs":[]})") << false << false << QStringList();
        QTest::newRow("settings an object")
            << QByteArray(R"({"settings":{"A":"1"}})") << false << false << QStringList();
    }

    void systemSettingsPairs()
    {
        QFETCH(QByteArray, document);
        QFETCH(bool, routineSucceeds);
        QFETCH(bool, getterSucceeds);
        QFETCH(QStringList, pairs);

        m_session->answer(QStringLiteral("/api/v1/system-settings"), 200, document);
        const Result<SystemSettingsResponse> response
            = WAIT_FOR_TASK(fetchSystemSettings(m_session->base(), m_session->token()));
        QCOMPARE(response.has_value(), routineSucceeds);
        // With the routine failed there is no response to query, so the getter and write-back
        // checks are skipped.
        if (!routineSucceeds) {
            QCOMPARE(response.error(), connectionError);
            return;
        }
        // Pairs are parsed here, not in the routine, so a bad pair shows up only at this point.
        const Result<QList<SystemSetting>> settings = response->getSystemSettings();
        QCOMPARE(settings.has_value(), getterSucceeds);
        if (getterSucceeds) {
            QStringList read;
            for (const SystemSetting &setting : *settings) {
                // Joined as key=value. A value that holds a comma stays whole, as in B=x,y.
                read.append(setting.key + QLatin1Char('=') + setting.value);
            }
            QCOMPARE(read, pairs);
        }
        // Written back as held, whatever the getter makes of it.
        QCOMPARE(response->toJson().dump(), document.toStdString());
    }

    // Reads the 16 seeded settings, changes IP_CAM_TIMEOUT_SEC at index 2 to 900, writes the whole
    // list back and reads again to see the change held.
    void systemSettingsWriteChangesTheLogger()
    {
        const Result<SystemSettingsResponse> read
            = WAIT_FOR_TASK(fetchSystemSettings(m_session->base(), m_session->token()));
        QVERIFY(read);
        QList<SystemSetting> pairs = CHECKED_VALUE(read->getSystemSettings());
        QCOMPARE(pairs.size(), 16);
        QCOMPARE(pairs.at(2).key, QStringLiteral("IP_CAM_TIMEOUT_SEC"));
        pairs[2].value = QStringLiteral("900");
        // fromSystemSettings turns the edited list back into the pair form the write sends.
        QCOMPARE(WAIT_FOR_TASK(fetchEditSystemSettings(
                     m_session->base(), m_session->token(), SystemSettingsResponse::fromSystemSettings(pairs))),
            true);

        const Result<SystemSettingsResponse> again
            = WAIT_FOR_TASK(fetchSystemSettings(m_session->base(), m_session->token()));
        QVERIFY(again);
        QCOMPARE(CHECKED_VALUE(again->getSystemSettings()).at(2).value, QStringLiteral("900"));
        // The logger notes the change in its system log.
        QCOMPARE(m_session->logger().state().area<FakeSystemLogState>().entries.constLast().actionType, 3);
    }

    // The fake logger's clock runs on m_session->now. Moving it after a write shows the device
    // clock advancing from the written time.
    void clockRoundTrip()
    {
        const QDateTime deviceTime = QDateTime(QDate(2024, 7, 3), QTime(10, 20, 30, 456), Qt::UTC);
        QCOMPARE(WAIT_FOR_TASK(fetchEditSystemDatetime(m_session->base(), m_session->token(), { deviceTime })), true);
        // 1500 ms later the read should be 10:20:30.456 plus 1.5 s, which is 10:20:31.956 UTC.
        m_session->now += 1500;

        const Result<SystemDatetime> read = WAIT_FOR_TASK(fetchSystemDatetime(m_session->base(), m_session->token()));
        QVERIFY(read);
        // The read time is built in UTC, not local time, so the comparison does not depend on the
        // machine's zone.
        QCOMPARE(read->utcEpochMs.timeSpec(), Qt::UTC);
        QCOMPARE(read->utcEpochMs, deviceTime.addMSecs(1500));
    }

    // The clock is whole milliseconds; any other JSON type fails the read.
    void clockTypes_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<qint64>("milliseconds");

        // Only a JSON integer reads. -1 marks the rows expected to fail, since no row uses a
        // negative time.
        QTest::newRow("integer") << QByteArray(R"({"utc_epoch_ms":1000})") << qint64(1000);
        QTest::newRow("real") << QByteArray(R"({"utc_epoch_ms":1000.0})") << qint64(-1);
        QTest::newRow("text") << QByteArray(R"({"utc_epoch_ms":"1000"})") << qint64(-1);
        QTest::newRow("null") << QByteArray(R"({"utc_epoch_ms":null})") << qint64(-1);
    }

    void clockTypes()
    {
        QFETCH(QByteArray, document);
        QFETCH(qint64, milliseconds);

        m_session->answer(QStringLiteral("/api/v1/system-datetime"), 200, document);
        const Result<SystemDatetime> read = WAIT_FOR_TASK(fetchSystemDatetime(m_session->base(), m_session->token()));
        // Success is expected exactly when the row gives a non-negative millisecond count.
        QCOMPARE(read.has_value(), milliseconds >= 0);
        if (read) {
            QCOMPARE(read->utcEpochMs.toMSecsSinceEpoch(), milliseconds);
        }
    }

    // Both lists must be integer arrays and both are required. One real or boolean element fails
    // the whole read.
    void inputSample_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<bool>("reads");

        QTest::newRow("integers") << QByteArray(R"({"analog_inputs":[1,2],"digital_inputs":[0]})") << true;
        QTest::newRow("an analog input as a real")
            << QByteArray(R"({"analog_inputs":[1,2.5],"digital_inputs":[0]})") << false;
        QTest::newRow("a digital input as a boolean")
            << QByteArray(R"({"analog_inputs":[1],"digital_inputs":[true]})") << false;
        QTest::newRow("digital inputs missing") << QByteArray(R"({"analog_inputs":[1]})") << false;
    }

    void inputSample()
    {
        QFETCH(QByteArray, document);
        QFETCH(bool, reads);

        // Replaces the logger's sample with the row's document for this one read.
        m_session->answer(QStringLiteral("/api/v1/gpio-values"), 200, document);
        const Result<GpioValues> values = WAIT_FOR_TASK(fetchGpioValues(m_session->base(), m_session->token()));
        QCOMPARE(values.has_value(), reads);
        if (reads) {
            QCOMPARE(values->analogInputs, (QList<int> { 1, 2 }));
            QCOMPARE(values->digitalInputs, QList<int> { 0 });
            // Written back byte for byte, with the keys in the order they were read.
            QCOMPARE(values->toJson().dump(), document.toStdString());
        }
    }

    // The seeded sample holds six analog values and eight digital ones.
    void inputSampleFromTheLogger()
    {
        const Result<GpioValues> values = WAIT_FOR_TASK(fetchGpioValues(m_session->base(), m_session->token()));
        QVERIFY(values);
        QCOMPARE(values->analogInputs, (QList<int> { 812, 2048, 0, 4095, 1500, 300 }));
        QCOMPARE(values->digitalInputs.size(), 8);
    }

    // Writes ravnet() and reads it back. The JSON comparison covers all six fields, and port and
    // flag are checked again as typed values.
    void ravnetRoundTrip()
    {
        QCOMPARE(WAIT_FOR_TASK(fetchEditRavnetSettings(m_session->base(), m_session->token(), ravnet())), true);
        const Result<RavnetSettings> read = WAIT_FOR_TASK(fetchRavnetSettings(m_session->base(), m_session->token()));
        QVERIFY(read);
        QCOMPARE(read->toJson().dump(), ravnet().toJson().dump());
        QCOMPARE(read->ravnetServerPort, 9000);
        QCOMPARE(read->sendDataToRavnet, false);
    }

    void ravnetPortAsRealFails()
    {
        // Changes only the port in the logger's stored document to a real. The other fields stay
        // valid, so the failure comes from the port alone.
        Json document = settings().ravnetSettings;
        document["ravnet_server_port"] = 8080.0;
        settings().ravnetSettings = document;
        const Result<RavnetSettings> read = WAIT_FOR_TASK(fetchRavnetSettings(m_session->base(), m_session->token()));
        QVERIFY(!read);
        // A type mismatch in the reply gives the connection error text.
        QCOMPARE(read.error(), connectionError);
    }
};

// The routines need no widgets, so the test runs with a core application only.
QTEST_GUILESS_MAIN(TestSettingsRequests)
#include "tst_settings_requests.moc"
