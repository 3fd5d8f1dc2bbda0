/*
 * Converts one gate controller module between a JSON object and the struct: fromJson reads six
 * required keys, with JsonFields keeping the first failure, and returns the module only when all
 * six read; toJson writes the same keys in the same order.
 */
#include "apimodels/gate_controller_module.h"

#include "apimodels/json_fields.h"
#include "apimodels/json_read.h"
#include "apimodels/json_write.h"

Result<GateControllerModule> GateControllerModule::fromJson(const nlohmann::ordered_json &json)
{
    GateControllerModule module;
    JsonFields fields;
    fields.take(JsonRead::readReal(json, "gate_max_level"), module.gateMaxLevel);
    fields.take(JsonRead::readReal(json, "gate_min_level"), module.gateMinLevel);
    fields.take(JsonRead::readReal(json, "gate_offset"), module.gateOffset);
    fields.take(JsonRead::readInt<int>(json, "id"), module.id);
    fields.take(JsonRead::readInt<int>(json, "modbus_id"), module.modbusId);
    fields.take(JsonRead::readString(json, "name"), module.name);
    // Reads after a failure are skipped, so the error names the first bad key in this order: a
    // missing "gate_min_level" is reported even if "name" is also wrong.
    if (!fields.ok()) {
        return failure(fields.error());
    }
    return module;
}

nlohmann::ordered_json GateControllerModule::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["gate_max_level"] = JsonWrite::real(gateMaxLevel);
    json["gate_min_level"] = JsonWrite::real(gateMinLevel);
    json["gate_offset"] = JsonWrite::real(gateOffset);
    json["id"] = JsonWrite::integer(id);
    json["modbus_id"] = JsonWrite::integer(modbusId);
    json["name"] = JsonWrite::text(name);
    return json;
}
