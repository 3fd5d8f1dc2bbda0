/*
 * Fills a fake logger's station identity, positional device status and alarm list with fixed
 * values at construction; the routes read and change these three JSON members directly.
 */
#include "fake_status_state.h"

#include <QtGlobal>

namespace {
// The panel door was last opened on 2024-02-28 09:00 UTC; the alarm went off on 2024-03-01 11:45.
constexpr qint64 lastDoorOpening = 1709110800;
constexpr qint64 alarmTime = 1709293500;
} // namespace

FakeStatusState::FakeStatusState()
{
    using Json = nlohmann::ordered_json;
    stationSettings = {
        { "code", "D12A031" },
        { "qdu_rbn", "12-03-1201" },
        { "name", "Kızılırmak - Köprübaşı" },
        { "uuid", "7d4f6a2b-93c1-4e8a-b5d0-1c2e3f4a5b6c" },
    };
    // The array is positional, so its order must be kept; inserting an element shifts the meaning
    // of every later slot.
    deviceStatus = Json::array({
        true,
        false,
        lastDoorOpening,
        true,
        18.4,
        12.7,
        12.1,
        74,
        Json::array({ 41.0255, 34.0312 }),
        Json::array({ Json::array({ "eth0", "192.168.1.20" }), Json::array({ "ppp0", "10.64.12.7" }) }),
        Json::array({ Json::array({ "sdcard", 30436.5, 21004.25 }), Json::array({ "internal", 3900, 1200.5 }) }),
        "+905321234567",
    });
    // A single alarm row, on channel 1, a channel id present in both seeded setups.
    alarms = Json::array({ Json::array({ 1, 1, alarmTime, 3.42 }) });
}
