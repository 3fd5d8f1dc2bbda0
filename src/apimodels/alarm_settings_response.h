#pragma once

#include "apimodels/alarm_settings.h"
#include "common/result.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

// The logger's alarm settings: the setup whose channels they watch, and the alarms.
struct AlarmSettingsResponse
{
    QString setupId;
    QList<AlarmSettings> settings;

    // Every alarm must read; one that does not fails the whole reply.
    static Result<AlarmSettingsResponse> fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
