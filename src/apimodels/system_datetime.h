#pragma once

#include "common/result.h"

#include <QDateTime>

#include <nlohmann/json.hpp>

// The logger's clock.
struct SystemDatetime
{
    // Read as UTC from milliseconds since 1970; written back in whole milliseconds.
    QDateTime utcEpochMs;

    static Result<SystemDatetime> fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
