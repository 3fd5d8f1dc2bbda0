/*
 * Holds one channel's totalizer reading as read from or sent to the logger; the defaulted equality
 * compares all six fields, the real value exactly.
 */
#pragma once

#include "common/result.h"

#include <QString>

#include <nlohmann/json.hpp>

// The totalizer reading of one channel of a setup.
struct TotalizerEndexData
{
    QString setupId;
    int channelId = 0;
    QString channelName;
    int measurementCodeId = 0;
    int unitId = 0;
    double totalizerEndex = 0.0;

    static Result<TotalizerEndexData> fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;

    bool operator==(const TotalizerEndexData &) const = default;
};
