/*
 * Each typed setter converts its value through JsonWrite and passes it to value(), which stores it
 * under the key and returns the writer so calls chain. toText() dumps the gathered object as
 * UTF-8.
 */
#include "apimodels/settings_json_writer.h"

#include "apimodels/json_write.h"

SettingsJsonWriter &SettingsJsonWriter::integer(std::string_view key, qint64 value)
{
    return this->value(key, JsonWrite::integer(value));
}

SettingsJsonWriter &SettingsJsonWriter::real(std::string_view key, double value)
{
    return this->value(key, JsonWrite::real(value));
}

SettingsJsonWriter &SettingsJsonWriter::text(std::string_view key, const QString &value)
{
    return this->value(key, JsonWrite::text(value));
}

SettingsJsonWriter &SettingsJsonWriter::value(std::string_view key, nlohmann::ordered_json value)
{
    // A key added twice keeps its first position but takes the later value.
    m_object[std::string(key)] = std::move(value);
    return *this;
}

QString SettingsJsonWriter::toText() const
{
    return QString::fromUtf8(JsonWrite::dump(m_object));
}
