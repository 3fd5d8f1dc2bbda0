#pragma once

#include "common/result.h"

#include <QString>

#include <nlohmann/json.hpp>

// One gate controller module that the logger reaches over Modbus.
struct GateControllerModule
{
    double gateMaxLevel = 0.0;
    double gateMinLevel = 0.0;
    double gateOffset = 0.0;
    // Used by the detail read and the two gate commands.
    int id = 0;
    int modbusId = 0;
    QString name;

    static Result<GateControllerModule> fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
