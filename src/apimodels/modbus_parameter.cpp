/*
 * Moves a Modbus record's ten integer fields to and from settings JSON and table rows. One table
 * pairs each key with the member it fills, so reading, writing and row conversion share the same
 * keys and key order. fromSettingsJson passes each read's outcome to JsonFields and returns either
 * the record or the failure. toRow and fromRow work with QVariantMap for the parameter table.
 */
#include "apimodels/modbus_parameter.h"

#include "apimodels/json_fields.h"
#include "apimodels/json_read.h"

#include <array>
#include <string_view>

namespace {

using Json = nlohmann::ordered_json;

// A settings key paired with a pointer to the ModbusParameter member it fills, so one loop can
// read or write every field.
struct Field
{
    std::string_view key;
    qint64 ModbusParameter::*member;
};

// The order in which the settings store a record's keys.
constexpr std::array<Field, 10> settingsOrder { {
    { "slave_id", &ModbusParameter::slaveId },
    { "register_address", &ModbusParameter::registerAddress },
    { "quantity", &ModbusParameter::quantity },
    { "data_type", &ModbusParameter::dataType },
    { "endian_type", &ModbusParameter::endianType },
    { "timeout_milliseconds", &ModbusParameter::timeoutMilliseconds },
    { "try_count", &ModbusParameter::tryCount },
    { "measurement_code_id", &ModbusParameter::measurementCodeId },
    { "unit_id", &ModbusParameter::unitId },
    { "function_code", &ModbusParameter::functionCode },
} };

} // namespace

Result<ModbusParameter> ModbusParameter::fromSettingsJson(const Json &json)
{
    if (!json.is_object()) {
        return failure(QStringLiteral("a parameter is not an object"));
    }
    ModbusParameter parameter;
    JsonFields fields;
    for (const Field &field : settingsOrder) {
        // "function_code" is the only key that may be absent. Every other key must hold an
        // integer.
        if (field.key == "function_code") {
            // Settings written before the function could be chosen hold none: they read holding registers.
            std::optional<qint64> code = defaultFunctionCode;
            fields.take(JsonRead::readOptionalInt(json, field.key), code);
            // An empty optional falls back to 3. For example, a record stored without the key
            // reads with functionCode 3.
            parameter.functionCode = code.value_or(defaultFunctionCode);
            continue;
        }
        // Each outcome goes to fields, and result() at the end decides between the record and an
        // error.
        fields.take(JsonRead::readInt(json, field.key), parameter.*field.member);
    }
    return fields.result(parameter);
}

Json ModbusParameter::toSettingsJson() const
{
    Json json = Json::object();
    for (const Field &field : settingsOrder) {
        // Every member is written, a function code of 3 included, so the written record always has
        // all ten keys.
        json[field.key] = this->*field.member;
    }
    return json;
}

QVariantMap ModbusParameter::toRow(int index) const
{
    QVariantMap row;
    for (const Field &field : settingsOrder) {
        // The key is built from its data and its explicit size, because a string_view does not
        // promise a terminating zero.
        row.insert(QString::fromLatin1(field.key.data(), qsizetype(field.key.size())), this->*field.member);
    }
    // "index" is added after the ten fields. fromRow never looks it up.
    row.insert(QStringLiteral("index"), index);
    return row;
}

ModbusParameter ModbusParameter::fromRow(const QVariantMap &row)
{
    ModbusParameter parameter;
    for (const Field &field : settingsOrder) {
        bool ok = false;
        const qint64 value
            = row.value(QString::fromLatin1(field.key.data(), qsizetype(field.key.size()))).toLongLong(&ok);
        if (ok) {
            parameter.*field.member = value;
        }
    }
    return parameter;
}
