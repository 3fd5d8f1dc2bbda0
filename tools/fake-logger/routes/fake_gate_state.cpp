/*
 * Models the gate controller modules. The constructor seeds two modules, and module finds one by
 * id. advance moves a commanded gate's level toward its target by elapsed clock time. status
 * derives the reported gate status, and the two JSON builders give the module list entry and the
 * detail document. advance, status and the builders are static and work on a Module passed in, so
 * the caller decides when to advance before reading the status.
 */
#include "routes/fake_gate_state.h"

#include <algorithm>
#include <cmath>

FakeGateState::FakeGateState()
{
    Module first;
    first.id = 1;
    first.modbusId = 1;
    first.name = QStringLiteral("Kapak 1");
    first.gateMaxLevel = 200.0;
    first.level = 50.0;
    first.target = 50.0;
    // Module 1 sits at 50.0 between its limits 0.0 and 200.0, so status reports OnHold.
    modules.append(first);

    Module second;
    second.id = 2;
    second.modbusId = 2;
    second.name = QStringLiteral("Kapak 2");
    second.gateMaxLevel = 150.0;
    second.gateOffset = 2.5;
    // Module 2 keeps level and target at 0.0, equal to gateMinLevel, so it reports AtBottom.
    // Remote mode is off.
    second.remoteModeActive = false;
    modules.append(second);
}

FakeGateState::Module *FakeGateState::module(int id)
{
    const auto found
        = std::find_if(modules.begin(), modules.end(), [id](const Module &module) { return module.id == id; });
    // Unknown ids give nullptr.
    return found == modules.end() ? nullptr : &*found;
}

void FakeGateState::advance(Module &module, double speedCentimetresPerSecond, qint64 now)
{
    // With no command, or with a clock that has not moved past movedAt, the level stays as it is.
    if (module.movementCommand != 0 && now > module.movedAt) {
        // Example: speed 2.0 cm/s and 1500 ms elapsed give a step of 3.0. From level 50 with
        // target 52 the gate lands on 52 and the command clears; with target 60 it reaches 53.
        const double step = speedCentimetresPerSecond * static_cast<double>(now - module.movedAt) / 1000.0;
        if (std::abs(module.target - module.level) <= step) {
            module.level = module.target;
            module.movementCommand = 0;
        } else {
            module.level += module.target > module.level ? step : -step;
        }
    }
    // movedAt also advances while idle and never goes back for an earlier now, so a later command
    // counts only time after the last advance call.
    module.movedAt = std::max(module.movedAt, now);
}

int FakeGateState::status(const Module &module)
{
    // The commands are checked first, so a moving gate reports Opening or Closing even when it is
    // at a limit.
    if (module.movementCommand == 1) {
        return Opening;
    }
    if (module.movementCommand == 2) {
        return Closing;
    }
    if (module.level <= module.gateMinLevel) {
        return AtBottom;
    }
    if (module.level >= module.gateMaxLevel) {
        return AtTop;
    }
    return OnHold;
}

nlohmann::ordered_json FakeGateState::moduleJson(const Module &module)
{
    return {
        { "gate_max_level", module.gateMaxLevel },
        { "gate_min_level", module.gateMinLevel },
        { "gate_offset", module.gateOffset },
        { "id", module.id },
        { "modbus_id", module.modbusId },
        { "name", module.name.toStdString() },
    };
}

nlohmann::ordered_json FakeGateState::detailJson(const Module &module)
{
    // The status is computed once, so the contactor flags always agree with gate_status.
    const int gateStatus = status(module);
    // The analog, button, sensor and safety values are constants. Only the level, target, command,
    // limits, offset, mode and issues follow the module. laser_sensor_level is the level times
    // ten, rounded, so 50.0 gives 500.
    return {
        { "ain1", 4.0 },
        { "ain2", 12.5 },
        { "ain3", 0.0 },
        { "ain4", 20.0 },
        { "bottom_level_limit_active", module.level <= module.gateMinLevel },
        { "button_bottom_pressed", false },
        { "button_stop_pressed", false },
        { "button_top_pressed", false },
        { "contactor_1_active", gateStatus == Opening },
        { "contactor_2_active", gateStatus == Closing },
        { "din15_active", false },
        { "din16_active", false },
        { "earthquake_detected", false },
        { "gate_level_offset", module.gateOffset },
        { "gate_movement_command", module.movementCommand },
        { "gate_opening_level", module.level },
        { "gate_status", gateStatus },
        { "gate_target_level", module.target },
        { "laser_sensor_level", static_cast<int>(std::lround(module.level * 10.0)) },
        { "laser_sensor_quality", 95 },
        { "maximum_gate_level", module.gateMaxLevel },
        { "minimum_gate_level", module.gateMinLevel },
        { "oil_level_ok", true },
        { "oil_pressure_ok", true },
        { "phase_healthy_ok", true },
        { "remote_mode_active", module.remoteModeActive },
        { "system_issues", module.systemIssues },
        { "thermal_relay_1_tripped", false },
        { "thermal_relay_2_tripped", false },
        { "top_level_limit_active", module.level >= module.gateMaxLevel },
    };
}
