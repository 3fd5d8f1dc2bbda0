#include "fake_setup_state.h"

#include <utility>

namespace {

using Json = nlohmann::ordered_json;

// The setups were made at fixed moments: the older one on 2024-01-21, the running one on 2024-02-10.
constexpr qint64 olderSetupTime = 1705838400;
constexpr qint64 activeSetupTime = 1707566400;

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

// The older setup: one radar level sensor, without the optional sensor keys.
Json olderSetup()
{
    Json sensor = Json::object();
    sensor["sensor_id"] = 1;
    sensor["sensor_settings_as_jsonstr"] = R"({"analog_input_index":0,"min_level":0.0,"max_level":10.0})";
    sensor["sensor_type"] = 4;

    Json document = Json::object();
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

    Json flow = Json::object();
    flow["parent_sensor_id"] = 1;
    flow["sensor_id"] = 1001;
    flow["sensor_settings_as_jsonstr"] = R"({"kv_table_file_name":"kv_koprubasi.db","sensor_channel_index":1})";
    flow["sensor_type"] = 1;

    Json document = Json::object();
    document["setup"]
        = header("c3b1f0e2-7a44-4d0b-8e3f-5a9c6d2e7f10", "Köprübaşı seviye ve debi", true, activeSetupTime);
    document["sensors"] = Json::array({ sensor });
    document["virtual_sensors"] = Json::array({ flow });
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
    setups = { olderSetup(), activeSetup() };
    totalizers[QStringLiteral("c3b1f0e2-7a44-4d0b-8e3f-5a9c6d2e7f10")][4] = 182345.5;
    keyValueFiles = Json::array({
        Json::array({ "kv_koprubasi.db", "Köprübaşı debi", 16 }),
        Json::array({ "kv_baraj_hacim.db", "Baraj hacim", 20 }),
    });
}

void FakeSetupState::setRecordInterval(int minutes)
{
    for (Json &setup : setups) {
        for (Json &channel : setup["channels"]) {
            channel["interval"] = minutes;
        }
    }
}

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
    return const_cast<FakeSetupState *>(this)->find(setupId);
}

const nlohmann::ordered_json *FakeSetupState::active() const
{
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
    const QString setupId = QStringLiteral("f1e2d3c4-0000-4000-8000-%1").arg(++m_created, 12, 10, QLatin1Char('0'));
    document["setup"]["setup_id"] = setupId.toStdString();
    document["setup"]["is_active"] = false;
    setups.append(std::move(document));
    return setupId;
}

bool FakeSetupState::activate(const QString &setupId)
{
    if (!find(setupId)) {
        return false;
    }
    const std::string id = setupId.toStdString();
    for (Json &document : setups) {
        document["setup"]["is_active"] = document["setup"]["setup_id"] == id;
    }
    return true;
}

bool FakeSetupState::deactivate(const QString &setupId)
{
    Json *document = find(setupId);
    if (!document) {
        return false;
    }
    (*document)["setup"]["is_active"] = false;
    return true;
}

bool FakeSetupState::isDocument(const Json &document)
{
    return document.is_object() && document.contains("setup") && document["setup"].is_object()
        && document.contains("sensors") && document["sensors"].is_array() && document.contains("virtual_sensors")
        && document["virtual_sensors"].is_array() && document.contains("channels") && document["channels"].is_array();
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
    return std::in_range<int>(value) ? static_cast<int>(value) : fallback;
}

std::string fakeText(const nlohmann::ordered_json &object, const char *key)
{
    if (!object.is_object()) {
        return {};
    }
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}
