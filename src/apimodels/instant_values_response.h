#pragma once

#include "apimodels/active_alarms.h"
#include "apimodels/instant_value.h"
#include "common/result.h"

#include <QList>

#include <nlohmann/json.hpp>

// The reply of the instant values read; both positional arrays are kept as they came.
struct InstantValuesResponse
{
    nlohmann::ordered_json instants = nlohmann::ordered_json::array();
    nlohmann::ordered_json alarms = nlohmann::ordered_json::array();

    static Result<InstantValuesResponse> fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;

    // Elements that are not arrays or are too short are skipped; a mistyped item fails the whole list.
    Result<QList<InstantValue>> getInstantValues() const;
    Result<QList<ActiveAlarms>> getActiveAlarms() const;
};
