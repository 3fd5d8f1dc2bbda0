#pragma once

#include "common/result.h"

#include <QVariantMap>

#include <nlohmann/json.hpp>

// One register read of a Modbus sensor (serial or TCP): which slave, which registers with which
// function, how to decode them, how long to wait and how often to try, and the measurement code and
// unit of the value. The records of a sensor form an ordered list whose position, counted from 1, is
// the channel number that the setup's channels refer to. A new record has the values below.
struct ModbusParameter
{
    qint64 slaveId = 1;
    qint64 functionCode = 3;
    qint64 registerAddress = 1;
    qint64 quantity = 4;
    qint64 dataType = 1;
    qint64 endianType = 1;
    qint64 timeoutMilliseconds = 1000;
    qint64 tryCount = 1;
    qint64 measurementCodeId = 1;
    qint64 unitId = 1;

    // The function code that a missing or unchosen one stands for: read holding registers.
    static constexpr qint64 defaultFunctionCode = 3;

    // A record as a sensor's settings store it: every key an integer; a missing or null
    // "function_code" reads as 3.
    static Result<ModbusParameter> fromSettingsJson(const nlohmann::ordered_json &json);
    // The record as the settings store it, "function_code" last.
    nlohmann::ordered_json toSettingsJson() const;
    // The record as the parameter table shows it, one key per column, with its position under "index".
    QVariantMap toRow(int index) const;
    // The record of a table row; keys that are missing or not whole numbers keep a new record's values.
    static ModbusParameter fromRow(const QVariantMap &row);

    bool operator==(const ModbusParameter &) const = default;
};

// The serial and the TCP sensor keep the same records.
using MultipleModbusRTUParameter = ModbusParameter;
using MultipleModbusTcpParameter = ModbusParameter;
