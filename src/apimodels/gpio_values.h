#pragma once

#include "common/result.h"

#include <QList>

#include <nlohmann/json.hpp>

// One sample of the logger's input ports, in input order (element 0 is the first input).
struct GpioValues
{
    // Raw ADC readings.
    QList<int> analogInputs;
    QList<int> digitalInputs;

    static Result<GpioValues> fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
