#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <string_view>

// Reads a form's stored settings text the way every sensor and virtual sensor form does when it opens:
// each key the form knows is taken when it is present; an absent or null key leaves the form's start
// value. The first failure (a text that is not a JSON object, a value of the wrong type) ends the
// reading without a message: every later read leaves its target alone, and what was taken before stays.
//
//     SettingsJsonReader settings(sensor.sensorSettingsAsJsonstr);
//     settings.readInteger("analog_input_channel_index", m_analogInput);
//     settings.readValueText("value_of_4_mah", m_lowText);
//
// Each read says whether it took a value.
class SettingsJsonReader
{
public:
    explicit SettingsJsonReader(const QString &settingsText);

    // False once a read failed, and from the start for a text that is not a JSON object.
    bool ok() const { return m_ok; }

    // A JSON integer that fits the target; a real (5.0) is the wrong type.
    bool readInteger(std::string_view key, int &target);
    bool readInteger(std::string_view key, qint64 &target);
    // A JSON real; an integer (20 instead of 20.0) is the wrong type.
    bool readReal(std::string_view key, double &target);
    // Any JSON number, integer or real, as a real (20 gives 20.0).
    bool readNumber(std::string_view key, double &target);
    bool readText(std::string_view key, QString &target);
    // What a number field shows for a stored value: an integer in digits ("4"), a real as formatReal
    // writes it ("4.0", "12.5"), a text as it is, a boolean as "true" or "false". A list or an object
    // is the wrong type.
    bool readValueText(std::string_view key, QString &target);

    // The stored value for a form to take apart itself (a list of records); nullptr when it is
    // absent or null, and once reading has ended. A form that finds it wrong calls fail().
    const nlohmann::ordered_json *find(std::string_view key) const;
    // Ends the reading, as a value of the wrong type does.
    void fail() { m_ok = false; }

private:
    template <typename Integer> bool readWholeNumber(std::string_view key, Integer &target);

    nlohmann::ordered_json m_object;
    bool m_ok = false;
};
