#pragma once

#include "common/result.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

// One entry of the logger's system log.
struct SystemLogs
{
    qint64 id = 0;
    // Read as UTC from milliseconds since 1970; written back in whole milliseconds.
    QDateTime createdAt;
    QString createdBy;
    QString ipAddress;
    // 0 unknown, 1 application started, 2 login made, 3 setting change, 4 panel cover status,
    // 5 onboard camera.
    int actionType = 0;
    // The event's details as JSON text.
    QString actionDataAsJson;

    static Result<SystemLogs> fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
