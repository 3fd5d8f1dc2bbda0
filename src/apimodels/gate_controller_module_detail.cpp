#include "apimodels/gate_controller_module_detail.h"

#include "apimodels/json_fields.h"
#include "apimodels/json_read.h"
#include "apimodels/json_write.h"

Result<GateControllerModuleDetail> GateControllerModuleDetail::fromJson(const nlohmann::ordered_json &json)
{
    GateControllerModuleDetail detail;
    JsonFields fields;
    fields.read(detail.ain1, JsonRead::readReal(json, "ain1"));
    fields.read(detail.ain2, JsonRead::readReal(json, "ain2"));
    fields.read(detail.ain3, JsonRead::readReal(json, "ain3"));
    fields.read(detail.ain4, JsonRead::readReal(json, "ain4"));
    fields.read(detail.bottomLevelLimitActive, JsonRead::readBool(json, "bottom_level_limit_active"));
    fields.read(detail.buttonBottomPressed, JsonRead::readBool(json, "button_bottom_pressed"));
    fields.read(detail.buttonStopPressed, JsonRead::readBool(json, "button_stop_pressed"));
    fields.read(detail.buttonTopPressed, JsonRead::readBool(json, "button_top_pressed"));
    fields.read(detail.contactor1Active, JsonRead::readBool(json, "contactor_1_active"));
    fields.read(detail.contactor2Active, JsonRead::readBool(json, "contactor_2_active"));
    fields.read(detail.din15Active, JsonRead::readBool(json, "din15_active"));
    fields.read(detail.din16Active, JsonRead::readBool(json, "din16_active"));
    fields.read(detail.earthquakeDetected, JsonRead::readBool(json, "earthquake_detected"));
    fields.read(detail.gateLevelOffset, JsonRead::readReal(json, "gate_level_offset"));
    fields.read(detail.gateMovementCommand, JsonRead::readInt<int>(json, "gate_movement_command"));
    fields.read(detail.gateOpeningLevel, JsonRead::readReal(json, "gate_opening_level"));
    fields.read(detail.gateStatus, JsonRead::readInt<int>(json, "gate_status"));
    fields.read(detail.gateTargetLevel, JsonRead::readReal(json, "gate_target_level"));
    fields.read(detail.laserSensorLevel, JsonRead::readInt<int>(json, "laser_sensor_level"));
    fields.read(detail.laserSensorQuality, JsonRead::readInt<int>(json, "laser_sensor_quality"));
    fields.read(detail.maximumGateLevel, JsonRead::readReal(json, "maximum_gate_level"));
    fields.read(detail.minimumGateLevel, JsonRead::readReal(json, "minimum_gate_level"));
    fields.read(detail.oilLevelOk, JsonRead::readBool(json, "oil_level_ok"));
    fields.read(detail.oilPressureOk, JsonRead::readBool(json, "oil_pressure_ok"));
    fields.read(detail.phaseHealthyOk, JsonRead::readBool(json, "phase_healthy_ok"));
    fields.read(detail.remoteModeActive, JsonRead::readBool(json, "remote_mode_active"));
    fields.read(detail.systemIssues, readIntList(json, "system_issues"));
    fields.read(detail.thermalRelay1Tripped, JsonRead::readBool(json, "thermal_relay_1_tripped"));
    fields.read(detail.thermalRelay2Tripped, JsonRead::readBool(json, "thermal_relay_2_tripped"));
    fields.read(detail.topLevelLimitActive, JsonRead::readBool(json, "top_level_limit_active"));
    if (!fields.ok()) {
        return failure(fields.error());
    }
    return detail;
}

nlohmann::ordered_json GateControllerModuleDetail::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["ain1"] = JsonWrite::real(ain1);
    json["ain2"] = JsonWrite::real(ain2);
    json["ain3"] = JsonWrite::real(ain3);
    json["ain4"] = JsonWrite::real(ain4);
    json["bottom_level_limit_active"] = bottomLevelLimitActive;
    json["button_bottom_pressed"] = buttonBottomPressed;
    json["button_stop_pressed"] = buttonStopPressed;
    json["button_top_pressed"] = buttonTopPressed;
    json["contactor_1_active"] = contactor1Active;
    json["contactor_2_active"] = contactor2Active;
    json["din15_active"] = din15Active;
    json["din16_active"] = din16Active;
    json["earthquake_detected"] = earthquakeDetected;
    json["gate_level_offset"] = JsonWrite::real(gateLevelOffset);
    json["gate_movement_command"] = JsonWrite::integer(gateMovementCommand);
    json["gate_opening_level"] = JsonWrite::real(gateOpeningLevel);
    json["gate_status"] = JsonWrite::integer(gateStatus);
    json["gate_target_level"] = JsonWrite::real(gateTargetLevel);
    json["laser_sensor_level"] = JsonWrite::integer(laserSensorLevel);
    json["laser_sensor_quality"] = JsonWrite::integer(laserSensorQuality);
    json["maximum_gate_level"] = JsonWrite::real(maximumGateLevel);
    json["minimum_gate_level"] = JsonWrite::real(minimumGateLevel);
    json["oil_level_ok"] = oilLevelOk;
    json["oil_pressure_ok"] = oilPressureOk;
    json["phase_healthy_ok"] = phaseHealthyOk;
    json["remote_mode_active"] = remoteModeActive;
    json["system_issues"] = writeIntList(systemIssues);
    json["thermal_relay_1_tripped"] = thermalRelay1Tripped;
    json["thermal_relay_2_tripped"] = thermalRelay2Tripped;
    json["top_level_limit_active"] = topLevelLimitActive;
    return json;
}
