/*
 * Builds the form of a 4-20 mA analog sensor from its stored JSON settings and turns the form back
 * into settings text. The constructor reads the input channel and both values into locals, then
 * builds two number fields and a dropdown and adds them as labelled fields. settingsText checks
 * the dropdown first, then parses each value in turn, and writes all three keys only when every
 * check passes.
 */
#include "components/sensor_settings/analog_420ma_sensor.h"

#include "apimodels/settings_json_reader.h"
#include "apimodels/settings_json_writer.h"
#include "components/choice_dropdown.h"
#include "components/number_field.h"
#include "constants/measurement_manager.h"
#include "extension/number_text.h"
#include "l10n/app_localizations.h"

namespace {

// An optional sign, at most ten digits, then at most six decimals.
const QString valuePattern = QStringLiteral("^-?\\d{0,10}(\\.\\d{0,6})?");

} // namespace

Analog420mASensor::Analog420mASensor(
    const DeviceSensor &sensor, ApplyCallback onApply, CancelCallback onCancel, QWidget *parent)
    : SensorTypeForm(std::move(onApply), std::move(onCancel), parent)
{
    setObjectName(QStringLiteral("analog420mASensor"));
    // -1 is the starting value handed to the reader and stands for no channel; settingsText
    // refuses while the dropdown still gives it.
    int analogInput = -1;
    QString value4mA;
    QString value20mA;
    SettingsJsonReader settings(sensor.sensorSettingsAsJsonstr);
    settings.readInteger("analog_input_channel_index", analogInput);
    settings.readValueText("value_of_4_mah", value4mA);
    settings.readValueText("value_of_20_mah", value20mA);

    // Both fields accept only text that matches valuePattern and start with the stored text as
    // read.
    m_value4mA = numberField(QStringLiteral("value4mAField"), valuePattern,
        trEn(QStringLiteral("4 mA değeri"), QStringLiteral("4 mA value")), value4mA);
    m_value20mA = numberField(QStringLiteral("value20mAField"), valuePattern,
        trEn(QStringLiteral("20 mA değeri"), QStringLiteral("20 mA value")), value20mA);
    // A stored input outside 0..5 is kept: the dropdown shows no choice and Apply writes it back.
    m_analogInput = choiceDropdown(
        QStringLiteral("analogInputDropdown"), MeasurementManager::AnalogInputChannelNames(), analogInput);

    addField(trEn(QStringLiteral("Sensör 4 mA Değeri"), QStringLiteral("Sensor 4 mA Value")), m_value4mA);
    addField(trEn(QStringLiteral("Sensör 20 mA Değeri"), QStringLiteral("Sensor 20 mA Value")), m_value20mA);
    addField(trEn(QStringLiteral("Bağlı Analog Giriş"), QStringLiteral("Connected Analog Input")), m_analogInput);
}

std::optional<QString> Analog420mASensor::settingsText()
{
    // An input that was never chosen stops Apply with a message through refuse, before any value
    // is parsed.
    if (m_analogInput->intValue() == -1) {
        return refuse(trEn(QStringLiteral("Lütfen sensörün bağlı olduğu analog girişi seciniz"),
            QStringLiteral("Please select the analog input to which the sensor is connected")));
    }
    // If readRealText gives no number, settingsText ends with nullopt; the 20 mA value is read
    // only after the 4 mA value parsed.
    const std::optional<double> value4mA = readRealText(m_value4mA->text());
    if (!value4mA) {
        return std::nullopt;
    }
    const std::optional<double> value20mA = readRealText(m_value20mA->text());
    if (!value20mA) {
        return std::nullopt;
    }
    // The keys are written in the same names the constructor reads, so a saved form opens again
    // with the same values.
    return SettingsJsonWriter()
        .integer("analog_input_channel_index", m_analogInput->intValue())
        .real("value_of_4_mah", *value4mA)
        .real("value_of_20_mah", *value20mA)
        .toText();
}
