#pragma once

#include "common/result.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

// The header of a setup document, also one element of the setup list.
struct DeviceSetup
{
    QString description;
    // Hours, minutes and seconds in UTC with a trailing Z, e.g. "20:59:00Z".
    QString endOfDayTime;
    bool isActive = false;
    bool saveSensorErrorAsRecord = false;
    // Empty until the setup has been created on the logger.
    QString setupId;
    QDateTime timestamp;
    bool waitForExactTime = false;

    static Result<DeviceSetup> fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;

    bool operator==(const DeviceSetup &) const = default;
};
