#pragma once

#include "common/result.h"

#include <QString>

#include <nlohmann/json.hpp>

// The logger's answer to a login.
struct LoginResponse
{
    QString username;
    // Sent unchanged as the Authorization header of every later request; never shown or logged.
    QString token;
    // 1 system administrator, 2 administrator, 3 standard user; a missing or null type gives the
    // lowest rights.
    int userType = 3;

    static Result<LoginResponse> fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
