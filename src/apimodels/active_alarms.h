#pragma once

#include <QDateTime>

#include <nlohmann/json.hpp>

// One alarm that is active now; alarmType is a position of the alarm type vocabulary.
struct ActiveAlarms
{
    int targetChannelId = 0;
    int alarmType = 0;
    QDateTime triggeredTimestamp;
    double triggeredValue = 0.0;

    nlohmann::ordered_json toJson() const;

    bool operator==(const ActiveAlarms &) const = default;
};
