/*
 * Keeps the alarm, system, ravnet and clock settings held in FakeSettingsState and exposes gpio
 * values read-only. Each GET returns the stored JSON. Each PUT checks the whole body before it
 * changes anything and then ends in accepted(). That call appends a system log entry naming the
 * setting and answers 204 with no body. The clock is not stored as a time but as an offset from
 * FakeClock, so the reported time keeps advancing after it is set.
 */
#include "fake_router.h"
#include "routes/fake_area_support.h"
#include "routes/fake_settings_state.h"
#include "routes/fake_system_log_state.h"

#include <QSet>

namespace {

using Json = nlohmann::ordered_json;

FakeResponse invalid()
{
    return FakeResponse::message(400, QStringLiteral("Geçersiz istek"));
}

// A write the logger accepted: noted in its system log as a setting change.
FakeResponse accepted(FakeContext &context, const char *setting)
{
    // The log entry takes the clock time in milliseconds and the caller's username, or an empty
    // string when the request has no user. It also records a fixed loopback address, type 3 and a
    // JSON text such as {"setting":"alarm-settings"}.
    const qint64 now = context.state.area<FakeClock>().now();
    const Json data = { { "setting", setting } };
    context.state.area<FakeSystemLogState>().add(now, context.user ? context.user->username : QString(),
        QStringLiteral("127.0.0.1"), 3, QString::fromStdString(data.dump()));
    return FakeResponse::empty(204);
}

bool isAlarm(const Json &alarm)
{
    using namespace FakeJson;
    // Accepts an alarm only when all nine fields are present with these types. Extra fields pass
    // the check and are stored as sent.
    return hasString(alarm, "alarm_name") && hasInteger(alarm, "alarm_type") && hasInteger(alarm, "channel_id")
        && hasInteger(alarm, "id") && hasInteger(alarm, "level") && hasNumber(alarm, "reset_value")
        && hasString(alarm, "sms_numbers") && hasInteger(alarm, "sms_resend_interval")
        && hasNumber(alarm, "trigger_value");
}

// The request replaces the whole alarm list with its "updated" entries. A stored alarm that is
// neither updated nor removed is therefore not carried over either.
FakeResponse editAlarms(FakeContext &context)
{
    FakeSettingsState &settings = context.state.area<FakeSettingsState>();
    const Json body = context.request.json();
    if (!FakeJson::hasString(body, "setup_id") || !FakeJson::hasArray(body, "removed")
        || !FakeJson::hasArray(body, "updated")) {
        return invalid();
    }
    // The comparison is between JSON values, so a setup_id of the same text but a different JSON
    // type would not match.
    if (body["setup_id"] != settings.alarmSettings["setup_id"]) {
        return FakeResponse::message(400, QStringLiteral("Kurulum bulunamadı"));
    }
    QSet<qint64> stored;
    for (const Json &alarm : settings.alarmSettings["settings"]) {
        stored.insert(alarm["id"].get<qint64>());
    }
    QSet<qint64> removed;
    for (const Json &id : body["removed"]) {
        // Each removed id must be an integer, belong to a stored alarm and appear only once. For
        // example, "removed": [4, 4] is refused even when alarm 4 exists.
        if (!id.is_number_integer() || !stored.contains(id.get<qint64>()) || removed.contains(id.get<qint64>())) {
            return invalid();
        }
        removed.insert(id.get<qint64>());
    }
    Json alarms = Json::array();
    for (const Json &alarm : body["updated"]) {
        if (!isAlarm(alarm)) {
            return invalid();
        }
        const qint64 id = alarm["id"].get<qint64>();
        // An id of -1 marks a new alarm. Any other id must be stored and must not be removed in
        // the same request.
        if (id != -1 && (!stored.contains(id) || removed.contains(id))) {
            return invalid();
        }
        Json kept = alarm;
        if (id == -1) {
            // A new alarm takes the current nextAlarmId, and the counter then moves on. If the
            // counter holds 7, two new alarms get 7 and 8 and the counter ends at 9.
            kept["id"] = settings.nextAlarmId++;
        }
        alarms.push_back(std::move(kept));
    }
    // The list is written only after every entry has passed, so a refused request leaves the
    // stored alarms unchanged.
    settings.alarmSettings["settings"] = std::move(alarms);
    return accepted(context, "alarm-settings");
}

FakeResponse editSystemSettings(FakeContext &context)
{
    const Json body = context.request.json();
    if (!FakeJson::hasArray(body, "settings")) {
        return invalid();
    }
    // This first pass only checks the pairs. No pair is applied unless every pair is a two-string
    // array.
    for (const Json &pair : body["settings"]) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
            return invalid();
        }
    }
    // Known keys take their new values in place; keys the logger did not have are added.
    Json &held = context.state.area<FakeSettingsState>().systemSettings["settings"];
    for (const Json &pair : body["settings"]) {
        // Matches on the key in position 0 with a linear search. A key repeated within one request
        // ends with its last value. For example, [["a","1"],["a","2"]] for an unknown "a" first
        // appends ["a","1"] and then overwrites it with "2".
        auto found = std::find_if(held.begin(), held.end(), [&pair](const Json &old) { return old[0] == pair[0]; });
        if (found != held.end()) {
            (*found)[1] = pair[1];
        } else {
            held.push_back(pair);
        }
    }
    return accepted(context, "system-settings");
}

FakeResponse editRavnetSettings(FakeContext &context)
{
    using namespace FakeJson;
    const Json body = context.request.json();
    if (!hasBool(body, "send_data_to_ravnet") || !hasString(body, "ravnet_server_url")
        || !hasInteger(body, "ravnet_server_port") || !hasString(body, "ravnet_server_post_path")
        || !hasString(body, "ravnet_station_code") || !hasString(body, "ravnet_security_code")) {
        return invalid();
    }
    // Builds the stored object from the six known keys only, so extra fields in the body are
    // dropped.
    Json stored = Json::object();
    for (const char *key : { "send_data_to_ravnet", "ravnet_server_url", "ravnet_server_port",
             "ravnet_server_post_path", "ravnet_station_code", "ravnet_security_code" }) {
        stored[key] = body[key];
    }
    context.state.area<FakeSettingsState>().ravnetSettings = std::move(stored);
    return accepted(context, "ravnet-settings");
}

} // namespace

void registerSettingsRoutes(FakeRouter &router)
{
    router.add("GET", QStringLiteral("/api/v1/alarm-settings"), [](FakeContext &context) {
        return FakeResponse::json(200, context.state.area<FakeSettingsState>().alarmSettings);
    });
    router.add("PUT", QStringLiteral("/api/v1/alarm-settings"), &editAlarms);

    router.add("GET", QStringLiteral("/api/v1/system-settings"), [](FakeContext &context) {
        return FakeResponse::json(200, context.state.area<FakeSettingsState>().systemSettings);
    });
    router.add("PUT", QStringLiteral("/api/v1/system-settings"), &editSystemSettings);

    router.add("GET", QStringLiteral("/api/v1/system-datetime"), [](FakeContext &context) {
        const qint64 now = context.state.area<FakeClock>().now();
        // Reports the clock plus the stored offset, which is zero until a PUT sets it.
        return FakeResponse::json(
            200, { { "utc_epoch_ms", now + context.state.area<FakeSettingsState>().clockOffsetMilliseconds } });
    });
    router.add("PUT", QStringLiteral("/api/v1/system-datetime"), [](FakeContext &context) {
        const Json body = context.request.json();
        if (!FakeJson::hasInteger(body, "utc_epoch_ms")) {
            return invalid();
        }
        const qint64 now = context.state.area<FakeClock>().now();
        // Stores the difference from the clock rather than the time itself. With a request of 1000
        // and a clock at 400, the offset is 600, and a GET when the clock reads 500 reports 1100.
        context.state.area<FakeSettingsState>().clockOffsetMilliseconds = body["utc_epoch_ms"].get<qint64>() - now;
        return accepted(context, "system-datetime");
    });

    router.add("GET", QStringLiteral("/api/v1/gpio-values"), [](FakeContext &context) {
        return FakeResponse::json(200, context.state.area<FakeSettingsState>().gpioValues);
    });

    router.add("GET", QStringLiteral("/api/v1/ravnet-settings"), [](FakeContext &context) {
        return FakeResponse::json(200, context.state.area<FakeSettingsState>().ravnetSettings);
    });
    router.add("PUT", QStringLiteral("/api/v1/ravnet-settings"), &editRavnetSettings);
}
