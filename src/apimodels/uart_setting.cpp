/*
 * Copies a serial port's six parameters from another setting, and writes them as a JSON object
 * with one integer key per field, in the order the fields are declared.
 */
#include "apimodels/uart_setting.h"

#include "apimodels/json_write.h"

void UartSetting::clone(const UartSetting &other)
{
    // The id is copied too, so the copy stands for the same port.
    id = other.id;
    baudrate = other.baudrate;
    wordLength = other.wordLength;
    parity = other.parity;
    stopBits = other.stopBits;
    flowControl = other.flowControl;
}

nlohmann::ordered_json UartSetting::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = JsonWrite::integer(id);
    json["baudrate"] = JsonWrite::integer(baudrate);
    json["word_length"] = JsonWrite::integer(wordLength);
    json["parity"] = JsonWrite::integer(parity);
    json["stop_bits"] = JsonWrite::integer(stopBits);
    json["flow_control"] = JsonWrite::integer(flowControl);
    return json;
}
