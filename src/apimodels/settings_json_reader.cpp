/*
 * Parses a form's settings text once, in the constructor, and then serves typed reads by key.
 * Every read goes through find, which gives nullptr for an absent or null key and after reading
 * has ended. A value of the wrong type calls fail, which clears m_ok, so every later find gives
 * nullptr. A read writes its target only on success.
 */
#include "apimodels/settings_json_reader.h"

#include "apimodels/json_read.h"
#include "extension/number_text.h"

SettingsJsonReader::SettingsJsonReader(const QString &settingsText)
{
    // If parsing fails or the top level is not an object (such as "[1,2]" or "5"), m_ok stays
    // false and every read returns false.
    Result<nlohmann::ordered_json> parsed = JsonRead::parse(settingsText.toUtf8());
    if (parsed && parsed->is_object()) {
        m_object = std::move(*parsed);
        m_ok = true;
    }
}

const nlohmann::ordered_json *SettingsJsonReader::find(std::string_view key) const
{
    if (!m_ok) {
        return nullptr;
    }
    const auto found = m_object.find(key);
    // An explicit null counts as absent, so the form keeps its start value instead of failing.
    return found == m_object.end() || found->is_null() ? nullptr : &*found;
}

template <typename Integer> bool SettingsJsonReader::readWholeNumber(std::string_view key, Integer &target)
{
    const nlohmann::ordered_json *value = find(key);
    if (!value) {
        return false;
    }
    // The key names the value for toInt's message. The message is dropped; only the failure ends
    // the reading.
    const Result<Integer> number = JsonRead::toInt<Integer>(*value, JsonRead::ValueName::key(key));
    if (!number) {
        fail();
        return false;
    }
    // The target is assigned only after the conversion succeeded.
    target = *number;
    return true;
}

bool SettingsJsonReader::readInteger(std::string_view key, int &target)
{
    return readWholeNumber(key, target);
}

bool SettingsJsonReader::readInteger(std::string_view key, qint64 &target)
{
    return readWholeNumber(key, target);
}

bool SettingsJsonReader::readReal(std::string_view key, double &target)
{
    const nlohmann::ordered_json *value = find(key);
    if (!value) {
        return false;
    }
    // is_number_float is false for an integer, so 20 ends the reading here.
    if (!value->is_number_float()) {
        fail();
        return false;
    }
    target = value->get<double>();
    return true;
}

bool SettingsJsonReader::readNumber(std::string_view key, double &target)
{
    const nlohmann::ordered_json *value = find(key);
    if (!value) {
        return false;
    }
    if (!value->is_number()) {
        fail();
        return false;
    }
    // get<double> converts an integer too; 20 gives 20.0.
    target = value->get<double>();
    return true;
}

bool SettingsJsonReader::readText(std::string_view key, QString &target)
{
    const nlohmann::ordered_json *value = find(key);
    if (!value) {
        return false;
    }
    if (!value->is_string()) {
        fail();
        return false;
    }
    target = QString::fromStdString(value->get<std::string>());
    return true;
}

bool SettingsJsonReader::readValueText(std::string_view key, QString &target)
{
    const nlohmann::ordered_json *value = find(key);
    if (!value) {
        return false;
    }
    if (value->is_number_float()) {
        target = formatReal(value->get<double>());
    } else if (value->is_number_unsigned()) {
        target = QString::number(value->get<std::uint64_t>());
    } else if (value->is_number_integer()) {
        target = QString::number(value->get<std::int64_t>());
    } else if (value->is_string()) {
        target = QString::fromStdString(value->get<std::string>());
    } else if (value->is_boolean()) {
        target = value->get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    } else {
        // Arrays and objects have no field text and end the reading.
        fail();
        return false;
    }
    return true;
}
