/*
 * Builds the pulse reader form from the stored settings. The digital input and unit start at -1
 * and the factor empty, and each is replaced when its key reads. They are shown as two numbered
 * dropdowns and a number field limited by a pattern. settingsText() refuses an unchosen input or
 * unit with an error dialog. Otherwise it writes the input and unit as integers and the factor as
 * a real number.
 */
#include "components/sensor_settings/pulse_reader_sensor.h"

#include "apimodels/settings_json_reader.h"
#include "apimodels/settings_json_writer.h"
#include "components/choice_dropdown.h"
#include "components/number_field.h"
#include "constants/measurement_manager.h"
#include "constants/measurement_units.h"
#include "enums/measurement_unit.h"
#include "extension/number_text.h"
#include "l10n/app_localizations.h"

#include <utility>

namespace {

// An optional sign, at most ten digits, then at most six decimals.
const QString factorPattern = QStringLiteral("^-?\\d{0,10}(\\.\\d{0,6})?");

// Every unit the logger knows, in its numbering, by its symbol; "N/A" for a unit without one.
QMap<int, QString> everyUnit()
{
    // The enum's last value bounds the loop, so every number from 0 to it gets an entry, even
    // those measurementUnitNames() has no name for.
    constexpr int lastUnit = std::to_underlying(MeasurementUnit::MeasurementUnit_RelativeFluorescenceUnit);
    QMap<int, QString> units;
    for (int unit = 0; unit <= lastUnit; ++unit) {
        units.insert(unit, measurementUnitNames().value(unit, QStringLiteral("N/A")));
    }
    return units;
}

} // namespace

PulseReaderSensor::PulseReaderSensor(
    const DeviceSensor &sensor, ApplyCallback onApply, CancelCallback onCancel, QWidget *parent)
    : SensorTypeForm(std::move(onApply), std::move(onCancel), parent)
{
    setObjectName(QStringLiteral("pulseReaderSensor"));
    // -1 stays when the key is missing; settingsText() refuses -1, so Apply asks for a choice
    // until one is made.
    int digitalInput = -1;
    QString factorPerPulse;
    int unit = -1;
    SettingsJsonReader settings(sensor.sensorSettingsAsJsonstr);
    settings.readInteger("digital_input_channel_index", digitalInput);
    settings.readValueText("factor_per_pulse", factorPerPulse);
    settings.readInteger("unit_id", unit);

    // A stored input or unit without a choice of its own is kept: the dropdown shows none and Apply
    // writes it back.
    m_digitalInput = choiceDropdown(
        QStringLiteral("digitalInputDropdown"), MeasurementManager::DigitalInputChannelNames(), digitalInput);
    m_unit = choiceDropdown(QStringLiteral("unitDropdown"), everyUnit(), unit);
    m_factorPerPulse = numberField(QStringLiteral("factorPerPulseField"), factorPattern,
        trEn(QStringLiteral("ölçüm başına çarpan"), QStringLiteral("per factor pulse")), factorPerPulse);

    addField(trEn(QStringLiteral("Dijital Giriş"), QStringLiteral("Digital Input")), m_digitalInput);
    addField(trEn(QStringLiteral("Ölçüm Birimi"), QStringLiteral("Measurement Unit")), m_unit);
    addField(trEn(QStringLiteral("Ölçüm Başına Çarpan"), QStringLiteral("Per Factor Pulse")), m_factorPerPulse);
}

std::optional<QString> PulseReaderSensor::settingsText()
{
    // The input is checked before the unit, so one press reports only the first missing choice.
    if (m_digitalInput->intValue() == -1) {
        return refuse(
            trEn(QStringLiteral("Lütfen Dijital Giriş Seçin"), QStringLiteral("Please Select Digital Input")));
    }
    if (m_unit->intValue() == -1) {
        return refuse(trEn(QStringLiteral("Lütfen Birim Seçin"), QStringLiteral("Please Select Unit")));
    }
    // When readRealText gives no value, Apply stops here without a dialog from this method.
    const std::optional<double> factorPerPulse = readRealText(m_factorPerPulse->text());
    if (!factorPerPulse) {
        return std::nullopt;
    }
    // The key order here is the order of the written text: input, factor, then unit.
    return SettingsJsonWriter()
        .integer("digital_input_channel_index", m_digitalInput->intValue())
        .real("factor_per_pulse", *factorPerPulse)
        .integer("unit_id", m_unit->intValue())
        .toText();
}
