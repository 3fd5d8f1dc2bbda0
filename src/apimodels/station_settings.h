#pragma once

#include "common/result.h"

#include <QString>

#include <nlohmann/json.hpp>

// The station identity: read from the logger and written back by the station settings screen.
// Its uuid names the station's local database and folders.
struct StationSettings
{
    QString code;
    QString qduRbn;
    QString name;
    QString uuid;

    static Result<StationSettings> fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;

    bool operator==(const StationSettings &) const = default;
};
