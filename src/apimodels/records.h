#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include <nlohmann/json.hpp>

// One stored value of a channel. valueType: 0 unknown, 1 periodic, 2 daily minimum,
// 3 daily maximum, 4 daily average, 5 daily total.
struct Records
{
    QString setupId;
    int channelId = 0;
    int valueType = 0;
    QDateTime timestamp;
    std::optional<QDateTime> minMaxTimestamp;
    double value = 0.0;
    int errorCode = 0;

    // Both times are written as ISO-8601 text.
    nlohmann::ordered_json toJson() const;

    bool operator==(const Records &) const = default;
};
