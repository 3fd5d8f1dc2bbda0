#include "apimodels/gpio_values.h"

#include "apimodels/json_fields.h"
#include "apimodels/json_read.h"
#include "apimodels/json_write.h"

Result<GpioValues> GpioValues::fromJson(const nlohmann::ordered_json &json)
{
    GpioValues values;
    JsonFields fields;
    fields.read(values.analogInputs, readIntList(json, "analog_inputs"));
    fields.read(values.digitalInputs, readIntList(json, "digital_inputs"));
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
