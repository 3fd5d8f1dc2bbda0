// Feeds arbitrary bytes, read as a sensor's stored settings text, to what the sensor forms read
// it with: every key of the text is read as every kind of value, the Modbus parameter records
// and the channel count. A read may refuse; once one has refused, no later read takes anything;
// a number shown as text reads back as the same number; a Modbus record reads back as written.

#include "apimodels/json_read.h"
#include "apimodels/modbus_parameter.h"
#include "apimodels/settings_json_reader.h"
#include "extension/number_text.h"
#include "models/sensor_info.h"

#include <QByteArray>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace sensorSettingsFuzz {

using Json = nlohmann::ordered_json;

void require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

void readParameters(SettingsJsonReader &settings)
{
    const Json *stored = settings.find("parameters");
    if (!stored || !stored->is_array()) {
        return;
    }
    for (const Json &element : *stored) {
        const Result<ModbusParameter> parameter = ModbusParameter::fromSettingsJson(element);
        if (!parameter) {
            settings.fail();
            return;
        }
        const Result<ModbusParameter> again = ModbusParameter::fromSettingsJson(parameter->toSettingsJson());
        require(again.has_value() && *again == *parameter);
        require(ModbusParameter::fromRow(parameter->toRow(0)) == *parameter);
    }
}

enum class Read { Integer, Wide, Real, Number, Text, ValueText };

// One kind of read of the key, checked against what it may take; a read that takes nothing
// leaves its target alone.
void readOneWay(SettingsJsonReader &settings, const std::string &key, Read kind)
{
    const bool wasOk = settings.ok();
    const Json *value = settings.find(key);
    require(wasOk || !value);

    int integer = -7;
    qint64 wide = -7;
    double real = -7;
    QString text = QStringLiteral("unchanged");
    bool taken = false;
    switch (kind) {
    case Read::Integer:
        taken = settings.readInteger(key, integer);
        require(!taken || (value->is_number_integer() && value->get<std::int64_t>() == integer));
        require(taken || integer == -7);
        break;
    case Read::Wide:
        taken = settings.readInteger(key, wide);
        require(!taken || (value->is_number_integer() && value->get<std::int64_t>() == wide));
        require(taken || wide == -7);
        break;
    case Read::Real:
        taken = settings.readReal(key, real);
        require(!taken || value->is_number_float());
        require(taken || real == -7);
        break;
    case Read::Number:
        taken = settings.readNumber(key, real);
        require(!taken || value->is_number());
        require(taken || real == -7);
        break;
    case Read::Text:
        taken = settings.readText(key, text);
        require(!taken || value->is_string());
        require(taken || text == QStringLiteral("unchanged"));
        break;
    case Read::ValueText:
        taken = settings.readValueText(key, text);
        require(taken || text == QStringLiteral("unchanged"));
        if (!taken) {
            break;
        }
        if (value->is_number_float() && std::isfinite(value->get<double>())) {
            // A number field shows the value; reading the field back must give that value.
            const std::optional<double> read = readRealText(text);
            require(read.has_value() && *read == value->get<double>());
        } else if (value->is_number_unsigned()) {
            require(text.toULongLong() == value->get<std::uint64_t>());
        } else if (value->is_number_integer()) {
            require(text.toLongLong() == value->get<std::int64_t>());
        }
        break;
    }
    require(!taken || wasOk);
}

int run(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const int channels = SensorInfo::channelCountFromSettings(text);
    require(channels >= 0 && channels <= SensorInfo::maxDynamicChannelCount);

    SettingsJsonReader parameters(text);
    readParameters(parameters);

    std::vector<std::string> keys;
    // The keys of the text, and a few it may lack.
    const Result<Json> parsed = JsonRead::parse(text.toUtf8());
    if (parsed && parsed->is_object()) {
        for (const auto &[key, value] : parsed->items()) {
            keys.push_back(key);
        }
    }
    keys.insert(keys.end(), { "channel_count", "analog_input_channel_index", "missing" });
    // A reader per kind of read, so that each kind meets every key until one is refused.
    for (const Read kind : { Read::Integer, Read::Wide, Read::Real, Read::Number, Read::Text, Read::ValueText }) {
        SettingsJsonReader settings(text);
        for (const std::string &key : keys) {
            readOneWay(settings, key, kind);
        }
    }
    return 0;
}

} // namespace sensorSettingsFuzz

#ifndef STELVANE_FUZZ_BODIES_ONLY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return sensorSettingsFuzz::run(data, size);
}
#endif
