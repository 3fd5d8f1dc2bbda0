#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <string_view>

// The settings text a sensor or virtual sensor form hands over on Apply: one JSON object with its keys
// in the order they are added, written compactly (no blanks, no line breaks). Integers are written as
// digits, reals always with a fraction or an exponent (100.0, 0.5, 1e+21), texts as UTF-8:
//
//     onApply(SettingsJsonWriter()
//                 .integer("analog_input_channel_index", input)
//                 .real("value_of_4_mah", *low)
//                 .real("value_of_20_mah", *high)
//                 .toText());
class SettingsJsonWriter
{
public:
    SettingsJsonWriter &integer(std::string_view key, qint64 value);
    // JSON has no infinity or NaN: pass finite values (readRealText never gives others).
    SettingsJsonWriter &real(std::string_view key, double value);
    SettingsJsonWriter &text(std::string_view key, const QString &value);
    // A value the form built itself, such as a list of objects each made by a writer of its own.
    SettingsJsonWriter &value(std::string_view key, nlohmann::ordered_json value);

    const nlohmann::ordered_json &object() const { return m_object; }
    QString toText() const;

private:
    nlohmann::ordered_json m_object = nlohmann::ordered_json::object();
};
