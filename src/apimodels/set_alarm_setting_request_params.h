#pragma once

#include "apimodels/alarm_settings.h"
#include "common/result.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

// The body of the alarm settings write: what the editor deleted and everything it holds.
struct SetAlarmSettingRequestParams
{
    // The "setup_id" of the alarm settings as read.
    QString setupId;
    // Ids of the stored alarms the user deleted, each once.
    QList<int> removed;
    // Every alarm the editor holds; new ones carry id -1.
    QList<AlarmSettings> updated;

    static Result<SetAlarmSettingRequestParams> fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
