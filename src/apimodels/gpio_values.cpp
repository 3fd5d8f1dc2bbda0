/*
 * Converts one input-port sample between a JSON object holding two integer arrays and the struct;
 * the read fails on the first key that is missing, not an array, or holds a non-integer element.
 */
#include "apimodels/gpio_values.h"

#include "apimodels/json_fields.h"
#include "apimodels/json_lists.h"
#include "apimodels/json_read.h"
#include "apimodels/json_write.h"

Result<GpioValues> GpioValues::fromJson(const nlohmann::ordered_json &json)
{
    GpioValues values;
    JsonFields fields;
    fields.take(readIntList(json, "analog_inputs"), values.analogInputs);
    fields.take(readIntList(json, "digital_inputs"), values.digitalInputs);
    if (!fields.ok()) {
        return failure(fields.error());
    }
    return values;
}

nlohmann::ordered_json GpioValues::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["analog_inputs"] = writeIntList(analogInputs);
    json["digital_inputs"] = writeIntList(digitalInputs);
    return json;
}
