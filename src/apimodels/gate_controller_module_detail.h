#pragma once

#include "common/result.h"

#include <QList>

#include <nlohmann/json.hpp>

// The live state of one gate controller module; every key is required.
struct GateControllerModuleDetail
{
    // Analog inputs 1 to 4 of the module.
    double ain1 = 0.0;
    double ain2 = 0.0;
    double ain3 = 0.0;
    double ain4 = 0.0;
    bool bottomLevelLimitActive = false;
    bool buttonBottomPressed = false;
    bool buttonStopPressed = false;
    bool buttonTopPressed = false;
    bool contactor1Active = false;
    bool contactor2Active = false;
    bool din15Active = false;
    bool din16Active = false;
    bool earthquakeDetected = false;
    double gateLevelOffset = 0.0;
    // The movement command in force.
    int gateMovementCommand = 0;
    // Current gate opening in centimetres.
    double gateOpeningLevel = 0.0;
    // 0 on hold, 1 opening, 2 closing, 4 at the bottom, 8 at the top.
    int gateStatus = 0;
    // Target level of the running movement.
    double gateTargetLevel = 0.0;
    int laserSensorLevel = 0;
    int laserSensorQuality = 0;
    // Allowed range of the gate level in centimetres.
    double maximumGateLevel = 0.0;
    double minimumGateLevel = 0.0;
    bool oilLevelOk = false;
    bool oilPressureOk = false;
    bool phaseHealthyOk = false;
    // Remote control mode; else the module is in manual mode.
    bool remoteModeActive = false;
    // Current issue codes in the order the logger gave them (0 normal, 1..11 faults).
    QList<int> systemIssues;
    bool thermalRelay1Tripped = false;
    bool thermalRelay2Tripped = false;
    bool topLevelLimitActive = false;

    static Result<GateControllerModuleDetail> fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
