/*
 * Serves device status, instant values with the active alarms, and the station settings. Instant
 * values are made up from the active setup's channels. Each reading comes from a fixed daily sine
 * curve per channel, and the day's lowest and highest values are sampled hourly over the previous
 * 24 hours. Status, alarms and station settings are stored JSON held in FakeStatusState. The
 * station PUT accepts only its four text fields.
 */
#include "fake_area_support.h"
#include "fake_router.h"
#include "fake_setup_state.h"
#include "fake_status_state.h"

#include <cmath>

// Device status, instant values with the active alarms, and the station identity.

namespace {

using Json = nlohmann::ordered_json;

// A smooth daily swing around a level that depends on the channel.
double channelValue(int channelId, qint64 time)
{
    // Seconds since midnight scaled to one full turn per day, shifted by the channel id in
    // radians. The level is 5*id and the swing is 1+id, rounded to three decimals. For example,
    // channel 2 at time 0 gives 10 + 3*sin(2), which is 12.728.
    const double phase = 2.0 * M_PI * static_cast<double>(time % 86400) / 86400.0 + channelId;
    return std::round((5.0 * channelId + (1.0 + channelId) * std::sin(phase)) * 1000.0) / 1000.0;
}

// The type of the sensor that feeds a channel, and whether it is a virtual one.
std::pair<int, bool> sensorType(const Json &document, int sensorId)
{
    // Looks through physical sensors before virtual ones and takes the first matching sensor_id.
    // Type 0 and not virtual mean that no sensor matched.
    for (const char *list : { "sensors", "virtual_sensors" }) {
        for (const Json &sensor : document[list]) {
            if (fakeInteger(sensor, "sensor_id", -1) == sensorId) {
                return { fakeInteger(sensor, "sensor_type", 0), std::string_view(list) == "virtual_sensors" };
            }
        }
    }
    return { 0, false };
}

Json instantValues(const FakeSetupState &setups, qint64 now)
{
    Json instants = Json::array();
    // Without an active setup, the reply carries an empty list.
    const Json *document = setups.active();
    if (!document) {
        return instants;
    }
    for (const Json &channel : (*document)["channels"]) {
        const int id = fakeInteger(channel, "id", 0);
        const int sensorId = fakeInteger(channel, "sensor_id", -1);
        const auto [type, isVirtual] = sensorType(*document, sensorId);
        const double value = channelValue(id, now);
        // The lowest and highest of the last day's hourly readings.
        qint64 minTime = now;
        qint64 maxTime = now;
        for (qint64 time = now - 86400; time < now; time += 3600) {
            if (channelValue(id, time) < channelValue(id, minTime)) {
                minTime = time;
            }
            if (channelValue(id, time) > channelValue(id, maxTime)) {
                maxTime = time;
            }
        }
        Json instant = Json::array();
        instant.push_back(id);
        instant.push_back(fakeText(channel, "name"));
        instant.push_back(sensorId);
        instant.push_back(fakeInteger(channel, "sensor_channel_id", -1));
        instant.push_back(type);
        instant.push_back(isVirtual);
        instant.push_back(fakeInteger(channel, "measurement_code_id", 0));
        instant.push_back(fakeInteger(channel, "record_method", 0));
        instant.push_back(fakeInteger(channel, "unit_id", 0));
        // A channel whose sensor was not found gets status 3 and a message; otherwise it gets
        // status 0 and an empty message.
        instant.push_back(type == 0 ? 3 : 0);
        instant.push_back(type == 0 ? "Sensör bulunamadı" : "");
        // A second reading derived from the first: 400 times the value, rounded to one decimal.
        // For example, 12.728 gives 5091.2.
        instant.push_back(std::round(value * 4000.0) / 10.0);
        instant.push_back(value);
        // The route divides the clock by 1000, so the times here are in seconds.
        instant.push_back(now);
        instant.push_back(fakeInteger(channel, "interval", 0));
        instant.push_back(channelValue(id, minTime));
        instant.push_back(minTime);
        instant.push_back(channelValue(id, maxTime));
        instant.push_back(maxTime);
        instants.push_back(std::move(instant));
    }
    return instants;
}

bool isStationSettings(const Json &body)
{
    return FakeJson::hasString(body, "code") && FakeJson::hasString(body, "qdu_rbn")
        && FakeJson::hasString(body, "name") && FakeJson::hasString(body, "uuid");
}

} // namespace

void registerStatusRoutes(FakeRouter &router)
{
    router.add("GET", QStringLiteral("/api/v1/device-status"), [](FakeContext &context) {
        return FakeResponse::json(200, { { "status", context.state.area<FakeStatusState>().deviceStatus } });
    });
    router.add("GET", QStringLiteral("/api/v1/instant-values"), [](FakeContext &context) {
        Json reply = Json::object();
        reply["instants"]
            = instantValues(context.state.area<FakeSetupState>(), context.state.area<FakeClock>().now() / 1000);
        reply["alarms"] = context.state.area<FakeStatusState>().alarms;
        return FakeResponse::json(200, reply);
    });
    router.add("GET", QStringLiteral("/api/v1/station-settings"), [](FakeContext &context) {
        return FakeResponse::json(200, context.state.area<FakeStatusState>().stationSettings);
    });
    router.add("PUT", QStringLiteral("/api/v1/station-settings"), [](FakeContext &context) {
        const Json body = context.request.json();
        if (!isStationSettings(body)) {
            return FakeResponse::message(400, QStringLiteral("Geçersiz istasyon ayarları"));
        }
        Json stored = Json::object();
        // Stores only the four known keys, dropping any other fields in the body.
        for (const char *key : { "code", "qdu_rbn", "name", "uuid" }) {
            stored[key] = body[key];
        }
        context.state.area<FakeStatusState>().stationSettings = std::move(stored);
        return FakeResponse::empty(204);
    });
}
