#pragma once

#include "common/result.h"

#include <QString>

#include <nlohmann/json.hpp>

// How the logger forwards its data to the external Ravnet server.
struct RavnetSettings
{
    bool sendDataToRavnet = false;
    QString ravnetServerUrl;
    int ravnetServerPort = 0;
    QString ravnetServerPostPath;
    QString ravnetStationCode;
    // Presented by the logger to the server: a secret, never logged.
    QString ravnetSecurityCode;

    static Result<RavnetSettings> fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
