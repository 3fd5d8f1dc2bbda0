#pragma once

#include <nlohmann/json.hpp>

// The station identity, the device status and the active alarms of a fake logger. The instant
// values are not kept: they are made from the channels of the active setup at each request.
struct FakeStatusState
{
    FakeStatusState();

    nlohmann::ordered_json stationSettings;
    // The positional "status" array, as the logger sends it.
    nlohmann::ordered_json deviceStatus;
    // [channel id, alarm type, triggered time, triggered value] per active alarm.
    nlohmann::ordered_json alarms;
};
