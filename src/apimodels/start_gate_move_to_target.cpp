/*
 * Reads and writes the reply to a gate command. fromJson reads both keys through JsonFields and,
 * if either read failed, returns the error JsonFields gathered. toJson writes the same two keys
 * back in the same order.
 */
#include "apimodels/start_gate_move_to_target.h"

#include "apimodels/json_fields.h"
#include "apimodels/json_read.h"
#include "apimodels/json_write.h"

Result<StartGateMoveToTarget> StartGateMoveToTarget::fromJson(const nlohmann::ordered_json &json)
{
    StartGateMoveToTarget reply;
    JsonFields fields;
    fields.take(JsonRead::readInt<int>(json, "code"), reply.code);
    fields.take(JsonRead::readString(json, "msg"), reply.msg);
    if (!fields.ok()) {
        return failure(fields.error());
    }
    return reply;
}

nlohmann::ordered_json StartGateMoveToTarget::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["code"] = JsonWrite::integer(code);
    json["msg"] = JsonWrite::text(msg);
    return json;
}
