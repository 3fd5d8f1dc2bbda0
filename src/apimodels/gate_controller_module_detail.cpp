/*
 * Converts the live state of one gate controller module between a JSON object and the struct.
 * fromJson reads all thirty keys as required values, each with the reader for its JSON type, and
 * JsonFields keeps the first failure, so a detail is returned only when every key read. toJson
 * writes the same keys in the order fromJson reads them.
 */
#include "apimodels/gate_controller_module_detail.h"

#include "apimodels/json_fields.h"
#include "apimodels/json_lists.h"
#include "apimodels/json_read.h"
#include "apimodels/json_write.h"

Result<GateControllerModuleDetail> GateControllerModuleDetail::fromJson(const nlohmann::ordered_json &json)
{
    GateControllerModuleDetail detail;
    JsonFields fields;
    // The four analog inputs accept a JSON integer or real; another type, null or a missing key
    // fails the read.
    fields.take(JsonRead::readReal(json, "ain1"), detail.ain1);
    fields.take(JsonRead::readReal(json, "ain2"), detail.ain2);
    fields.take(JsonRead::readReal(json, "ain3"), detail.ain3);
    fields.take(JsonRead::readReal(json, "ain4"), detail.ain4);
    // Booleans must be JSON true or false: 0 or 1 are refused, so numbers sent for these flags
    // fail the whole detail.
    fields.take(JsonRead::readBool(json, "bottom_level_limit_active"), detail.bottomLevelLimitActive);
    fields.take(JsonRead::readBool(json, "button_bottom_pressed"), detail.buttonBottomPressed);
    fields.take(JsonRead::readBool(json, "button_stop_pressed"), detail.buttonStopPressed);
    fields.take(JsonRead::readBool(json, "button_top_pressed"), detail.buttonTopPressed);
    fields.take(JsonRead::readBool(json, "contactor_1_active"), detail.contactor1Active);
    fields.take(JsonRead::readBool(json, "contactor_2_active"), detail.contactor2Active);
    fields.take(JsonRead::readBool(json, "din15_active"), detail.din15Active);
    fields.take(JsonRead::readBool(json, "din16_active"), detail.din16Active);
    fields.take(JsonRead::readBool(json, "earthquake_detected"), detail.earthquakeDetected);
    fields.take(JsonRead::readReal(json, "gate_level_offset"), detail.gateLevelOffset);
    // Read as int: a JSON real such as 1.0 fails, and a value outside int's range fails as out of
    // range rather than being cut down.
    fields.take(JsonRead::readInt<int>(json, "gate_movement_command"), detail.gateMovementCommand);
    fields.take(JsonRead::readReal(json, "gate_opening_level"), detail.gateOpeningLevel);
    // Taken as sent: it is not checked against the status codes listed at the field, so an unknown
    // code reads without failing.
    fields.take(JsonRead::readInt<int>(json, "gate_status"), detail.gateStatus);
    fields.take(JsonRead::readReal(json, "gate_target_level"), detail.gateTargetLevel);
    fields.take(JsonRead::readInt<int>(json, "laser_sensor_level"), detail.laserSensorLevel);
    fields.take(JsonRead::readInt<int>(json, "laser_sensor_quality"), detail.laserSensorQuality);
    fields.take(JsonRead::readReal(json, "maximum_gate_level"), detail.maximumGateLevel);
    fields.take(JsonRead::readReal(json, "minimum_gate_level"), detail.minimumGateLevel);
    fields.take(JsonRead::readBool(json, "oil_level_ok"), detail.oilLevelOk);
    fields.take(JsonRead::readBool(json, "oil_pressure_ok"), detail.oilPressureOk);
    fields.take(JsonRead::readBool(json, "phase_healthy_ok"), detail.phaseHealthyOk);
    fields.take(JsonRead::readBool(json, "remote_mode_active"), detail.remoteModeActive);
    // An array of integers in the order sent; an empty array gives an empty list, and one element
    // such as 3.5 fails the whole detail.
    fields.take(readIntList(json, "system_issues"), detail.systemIssues);
    fields.take(JsonRead::readBool(json, "thermal_relay_1_tripped"), detail.thermalRelay1Tripped);
    fields.take(JsonRead::readBool(json, "thermal_relay_2_tripped"), detail.thermalRelay2Tripped);
    fields.take(JsonRead::readBool(json, "top_level_limit_active"), detail.topLevelLimitActive);
    // The text names the first key in this order that failed; no partly filled detail is handed
    // out.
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
    // Booleans go in as JSON true/false directly; the numbers go through the JsonWrite helpers.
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
    // A JSON array in list order, the form readIntList reads.
    json["system_issues"] = writeIntList(systemIssues);
    json["thermal_relay_1_tripped"] = thermalRelay1Tripped;
    json["thermal_relay_2_tripped"] = thermalRelay2Tripped;
    json["top_level_limit_active"] = topLevelLimitActive;
    return json;
}
