/*
 * Keeps a fake logger's setup documents in memory, seeded with one passive and one active setup,
 * and answers the setup routes from them. Every lookup matches the header's "setup_id" through
 * find, and the "is_active" flags in the headers are the only record of which setup runs:
 * activate, deactivate and create change them, and active reads them back. documentProblem checks
 * a client's document against per-section field tables and reports the first path that breaks
 * them. fakeInteger and fakeText read single values from stored documents without trusting their
 * types.
 */
#include "fake_setup_state.h"

#include <utility>

namespace {

using Json = nlohmann::ordered_json;

// The setups were made at fixed moments: the older one on 2024-01-21, the running one on 2024-02-10.
constexpr qint64 olderSetupTime = 1705838400;
constexpr qint64 activeSetupTime = 1707566400;

// Builds one channel row carrying every key that channelFields checks, so the seeded setups pass
// documentProblem as stored. The arguments are positional and several are plain ints, so swapping
// two of them compiles silently. Category, sub-category and channel type are always 1, gain and
// multiplier 1.0, and offset 0.0.
Json channel(int id, const char *name, int sensorId, int sensorChannelId, int code, int unit, int interval,
    int recordMethod, int endOfDayMethod, double minValue, double maxValue)
{
    Json json = Json::object();
    json["category_id"] = 1;
    json["channel_type"] = 1;
    json["extra_settings_as_json"] = "{}";
    json["id"] = id;
    json["interval"] = interval;
    json["max_value"] = maxValue;
    json["measurement_code_id"] = code;
    json["min_max_end_of_day_method"] = endOfDayMethod;
    json["min_value"] = minValue;
    json["name"] = name;
    json["record_method"] = recordMethod;
    json["sensor_channel_id"] = sensorChannelId;
    json["sensor_id"] = sensorId;
    json["sub_category_id"] = 1;
    json["unit_id"] = unit;
    json["gain"] = 1.0;
    json["multiplier"] = 1.0;
    json["offset_working_method"] = 0;
    json["offset"] = 0.0;
    json["need_calculate_offset_diff"] = false;
    return json;
}

// Builds a setup header with each key headerFields requires. "end_of_day_time" and
// "wait_for_exact_time" are the same for both seeded setups; only the id, description, active flag
// and timestamp differ.
Json header(const char *setupId, const char *description, bool active, qint64 timestamp)
{
    Json json = Json::object();
    json["description"] = description;
    json["end_of_day_time"] = "20:59:00Z";
    json["is_active"] = active;
    json["save_sensor_error_as_record"] = false;
    json["setup_id"] = setupId;
    json["timestamp"] = timestamp;
    json["wait_for_exact_time"] = true;
    return json;
}

// The older setup: one radar level sensor whose optional values were never set (null).
Json olderSetup()
{
    // The four sleep and init values are null here, which fits() accepts only because sensorFields
    // marks them OptionalFlag or OptionalInteger; making any of them required would make this
    // seeded document fail its own check.
    Json sensor = Json::object();
    sensor["sensor_id"] = 1;
    // The sensor settings are stored as a JSON text inside a string field; sensorFields only
    // checks that the value is a string, so nothing here parses its contents.
    sensor["sensor_settings_as_jsonstr"] = R"({"analog_input_channel_index":0,"max_measuremenet_level_as_meter":15.0})";
    sensor["sensor_type"] = 4;
    sensor["sleep_mode_enabled"] = nullptr;
    sensor["digital_output_index"] = nullptr;
    sensor["sleep_mode_duration_sec"] = nullptr;
    sensor["init_duration_sec"] = nullptr;

    Json document = Json::object();
    // Stored as passive, so active() skips it and returns the running setup.
    document["setup"] = header("6a0d2c4e-1f3b-4b8e-9c51-2f7e8d9a0b11", "Köprübaşı seviye", false, olderSetupTime);
    document["sensors"] = Json::array({ sensor });
    document["virtual_sensors"] = Json::array();
    document["channels"] = Json::array({ channel(1, "Su Seviyesi", 1, 1, 17, 16, 60, 1, 1, 0.0, 10.0) });
    return document;
}

// The running setup: a level/temperature/conductivity probe and a rating-table flow sensor on it.
Json activeSetup()
{
    Json sensor = Json::object();
    sensor["sensor_id"] = 1;
    sensor["sensor_settings_as_jsonstr"] = R"({"device_address":1,"baud_rate":9600})";
    sensor["sensor_type"] = 3;
    sensor["sleep_mode_enabled"] = false;
    sensor["digital_output_index"] = 0;
    sensor["sleep_mode_duration_sec"] = 0;
    sensor["init_duration_sec"] = 5;

    // A virtual sensor hangs off physical sensor 1 through "parent_sensor_id"; channels 3 and 4
    // below refer to it by its "sensor_id" 1001 instead of to the physical sensor.
    Json flow = Json::object();
    flow["parent_sensor_id"] = 1;
    flow["sensor_id"] = 1001;
    flow["sensor_settings_as_jsonstr"] = R"({"referense_sensor_channel_index":0,)"
                                         R"("key_value_table_file_name":"kv_koprubasi.db",)"
                                         R"("key_channel_record_period_as_second":3600})";
    flow["sensor_type"] = 1;

    Json document = Json::object();
    document["setup"]
        = header("c3b1f0e2-7a44-4d0b-8e3f-5a9c6d2e7f10", "Köprübaşı seviye ve debi", true, activeSetupTime);
    document["sensors"] = Json::array({ sensor });
    document["virtual_sensors"] = Json::array({ flow });
    // Four channels with ids 1 to 4. Channels 1 and 2 read sensor 1 on its sensor channels 1 and
    // 2, and channels 3 and 4 read the virtual sensor 1001 on its channels 1 and 2.
    document["channels"] = Json::array({
        channel(1, "Su Seviyesi", 1, 1, 17, 16, 15, 1, 1, 0.0, 10.0),
        channel(2, "Su Sıcaklığı", 1, 2, 19, 5, 15, 2, 1, -5.0, 40.0),
        channel(3, "Debi", 1001, 1, 16, 22, 15, 2, 2, 0.0, 500.0),
        channel(4, "Su Miktarı", 1001, 2, 15, 18, 60, 5, 0, 0.0, 1.0e9),
    });
    return document;
}

} // namespace

FakeSetupState::FakeSetupState()
{
    // setups keeps this order, so find and active return the first match in it.
    setups = { olderSetup(), activeSetup() };
    // Seeds a totalizer reading for channel 4 of the running setup. The key must match the id that
    // activeSetup puts in its header; if one string changes, the other must change with it.
    totalizers[QStringLiteral("c3b1f0e2-7a44-4d0b-8e3f-5a9c6d2e7f10")][4] = 182345.5;
}

// Writes the interval into each channel row of each stored setup, the passive ones included.
// Setups created later keep the intervals they were sent with.
void FakeSetupState::setRecordInterval(int minutes)
{
    for (Json &setup : setups) {
        for (Json &channel : setup["channels"]) {
            channel["interval"] = minutes;
        }
    }
}

// Compares each header's "setup_id" with the UTF-8 form of the asked id and returns the first
// match, or nullptr. The pointer points into setups, so it becomes invalid once setups
// reallocates, for example in create.
nlohmann::ordered_json *FakeSetupState::find(const QString &setupId)
{
    const std::string id = setupId.toStdString();
    for (Json &document : setups) {
        if (document["setup"]["setup_id"] == id) {
            return &document;
        }
    }
    return nullptr;
}

const nlohmann::ordered_json *FakeSetupState::find(const QString &setupId) const
{
    // Reuses the non-const lookup. The const_cast only widens the pointer's type and is returned
    // as a const pointer.
    return const_cast<FakeSetupState *>(this)->find(setupId);
}

const nlohmann::ordered_json *FakeSetupState::active() const
{
    // Returns the first document whose "is_active" is the boolean true. A missing flag or a value
    // of another type counts as not active.
    for (const Json &document : setups) {
        const auto active = document["setup"].find("is_active");
        if (active != document["setup"].end() && active->is_boolean() && active->get<bool>()) {
            return &document;
        }
    }
    return nullptr;
}

QString FakeSetupState::create(Json document)
{
    // Generates ids from a per-instance counter padded to twelve digits: the first call gives
    // "f1e2d3c4-0000-4000-8000-000000000001", the second "…000000000002". The counter is never
    // reset, so ids are not reused within one state.
    const QString setupId = QStringLiteral("f1e2d3c4-0000-4000-8000-%1").arg(++m_created, 12, 10, QLatin1Char('0'));
    // Any "setup_id" or "is_active" the client sent is overwritten, so a created setup always
    // starts passive under a fresh id.
    document["setup"]["setup_id"] = setupId.toStdString();
    document["setup"]["is_active"] = false;
    setups.append(std::move(document));
    return setupId;
}

bool FakeSetupState::activate(const QString &setupId)
{
    // An unknown id leaves every flag as it was.
    if (!find(setupId)) {
        return false;
    }
    const std::string id = setupId.toStdString();
    // Sets each flag to the result of the id comparison, so the matching setup becomes active and
    // all the others are switched off in the same pass.
    for (Json &document : setups) {
        document["setup"]["is_active"] = document["setup"]["setup_id"] == id;
    }
    return true;
}

bool FakeSetupState::deactivate(const QString &setupId)
{
    // Clears only this setup's flag. Deactivating the running setup leaves no active setup, and
    // active() then returns nullptr.
    Json *document = find(setupId);
    if (!document) {
        return false;
    }
    (*document)["setup"]["is_active"] = false;
    return true;
}

namespace {

enum class Kind { Integer, Number, Text, Flag, OptionalInteger, OptionalFlag };

struct Field
{
    const char *key;
    Kind kind;
};

// Absent and null are treated alike: they pass only for the optional kinds. Integer kinds reject
// 15.0, while Number also accepts integers, so "max_value": 10 passes.
bool fits(const nlohmann::ordered_json &object, const Field &field)
{
    const auto value = object.find(field.key);
    const bool optional = field.kind == Kind::OptionalInteger || field.kind == Kind::OptionalFlag;
    if (value == object.end() || value->is_null()) {
        return optional;
    }
    switch (field.kind) {
    case Kind::Integer:
    case Kind::OptionalInteger:
        return value->is_number_integer();
    case Kind::Number:
        return value->is_number();
    case Kind::Text:
        return value->is_string();
    case Kind::Flag:
    case Kind::OptionalFlag:
        return value->is_boolean();
    }
    // Reached only for a kind value outside the enumerators.
    return false;
}

const QList<Field> headerFields { { "description", Kind::Text }, { "end_of_day_time", Kind::Text },
    { "is_active", Kind::Flag }, { "save_sensor_error_as_record", Kind::Flag }, { "setup_id", Kind::Text },
    { "timestamp", Kind::Integer }, { "wait_for_exact_time", Kind::Flag } };
const QList<Field> sensorFields { { "sensor_id", Kind::Integer }, { "sensor_settings_as_jsonstr", Kind::Text },
    { "sensor_type", Kind::Integer }, { "sleep_mode_enabled", Kind::OptionalFlag },
    { "digital_output_index", Kind::OptionalInteger }, { "sleep_mode_duration_sec", Kind::OptionalInteger },
    { "init_duration_sec", Kind::OptionalInteger } };
const QList<Field> virtualSensorFields { { "parent_sensor_id", Kind::Integer }, { "sensor_id", Kind::Integer },
    { "sensor_settings_as_jsonstr", Kind::Text }, { "sensor_type", Kind::Integer } };
const QList<Field> channelFields { { "category_id", Kind::Integer }, { "channel_type", Kind::Integer },
    { "extra_settings_as_json", Kind::Text }, { "id", Kind::Integer }, { "interval", Kind::Integer },
    { "max_value", Kind::Number }, { "measurement_code_id", Kind::Integer },
    { "min_max_end_of_day_method", Kind::Integer }, { "min_value", Kind::Number }, { "name", Kind::Text },
    { "record_method", Kind::Integer }, { "sensor_channel_id", Kind::Integer }, { "sensor_id", Kind::Integer },
    { "sub_category_id", Kind::Integer }, { "unit_id", Kind::Integer }, { "gain", Kind::Number },
    { "multiplier", Kind::Number }, { "offset_working_method", Kind::Integer }, { "offset", Kind::Number },
    { "need_calculate_offset_diff", Kind::Flag } };

std::optional<QString> objectProblem(
    const nlohmann::ordered_json &object, const QString &where, const QList<Field> &fields)
{
    // A row that is not an object is reported by its place alone, for example "sensors[0]",
    // without a key.
    if (!object.is_object()) {
        return where;
    }
    for (const Field &field : fields) {
        if (!fits(object, field)) {
            // Reports the first failing key in table order, for example "setup.timestamp".
            return where + u'.' + QLatin1String(field.key);
        }
    }
    return std::nullopt;
}

std::optional<QString> listProblem(const nlohmann::ordered_json &document, const char *key, const QList<Field> &fields)
{
    const auto list = document.find(key);
    // A missing section and a section of the wrong type are both reported by the bare key. An
    // empty array passes, but "virtual_sensors" must still be present.
    if (list == document.end() || !list->is_array()) {
        return QLatin1String(key);
    }
    for (std::size_t index = 0; index < list->size(); ++index) {
        if (auto problem
            = objectProblem((*list)[index], QStringLiteral("%1[%2]").arg(QLatin1String(key)).arg(index), fields)) {
            return problem;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> FakeSetupState::documentProblem(const Json &document)
{
    // Checks in a fixed order: body, then the header, then the sensors, virtual sensors and
    // channels. Each assignment inside the condition stops the chain at the first problem, so only
    // one place is ever reported.
    std::optional<QString> problem;
    if (!document.is_object()) {
        problem = QStringLiteral("body");
    } else if (!document.contains("setup")) {
        problem = QStringLiteral("setup");
    } else if (!(problem = objectProblem(document["setup"], QStringLiteral("setup"), headerFields))
        && !(problem = listProblem(document, "sensors", sensorFields))
        && !(problem = listProblem(document, "virtual_sensors", virtualSensorFields))) {
        problem = listProblem(document, "channels", channelFields);
    }
    if (!problem) {
        return std::nullopt;
    }
    // Every problem is reported as a fixed prefix followed by the place.
    return QStringLiteral("Geçersiz kurulum belgesi: ") + *problem;
}

int fakeInteger(const nlohmann::ordered_json &object, const char *key, int fallback)
{
    if (!object.is_object()) {
        return fallback;
    }
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer()) {
        return fallback;
    }
    const auto value = found->get<std::int64_t>();
    // Values that do not fit in an int fall back. For example 3000000000 is a valid integer in the
    // JSON but returns the fallback instead of wrapping.
    return std::in_range<int>(value) ? static_cast<int>(value) : fallback;
}

std::string fakeText(const nlohmann::ordered_json &object, const char *key)
{
    if (!object.is_object()) {
        return {};
    }
    const auto found = object.find(key);
    // A non-object, a missing key or a non-string value all give an empty string, so callers
    // cannot tell these apart from a stored empty text.
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}
