#pragma once

#include "common/result.h"

#include <QString>
#include <QtGlobal>

#include <nlohmann/json.hpp>

// One alarm of the logger's alarm settings.
struct AlarmSettings
{
    QString alarmName;
    // AlarmType value: 0 passive, 1 greater than or equal, 2 less than or equal.
    int alarmType = 0;
    int channelId = 0;
    // -1 for an alarm added in the editor that the logger has not stored yet.
    int id = -1;
    // The alarm stage; the user types it, so it is as wide as the logger's integers.
    qint64 level = 0;
    double resetValue = 0.0;
    // Phone numbers joined by ",".
    QString smsNumbers;
    // Minutes between repeated messages.
    qint64 smsResendInterval = 0;
    double triggerValue = 0.0;

    static Result<AlarmSettings> fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
