#pragma once

#include "common/result.h"

#include <QString>

#include <nlohmann/json.hpp>

// The logger's answer to both gate commands.
struct StartGateMoveToTarget
{
    int code = 0;
    QString msg;

    // Both keys are required, even though a 200 reply alone means the command was accepted.
    static Result<StartGateMoveToTarget> fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
