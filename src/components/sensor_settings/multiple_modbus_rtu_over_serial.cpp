/*
 * The serial-port variant of the multiple Modbus form. Its constructor reads the port and three
 * timing and address values from the stored JSON, falling back to defaults, adds their fields,
 * then lets the base add the parameter heading and table below them. On Apply the base calls
 * interfaceAccepted first, then writeInterface, which adds these four keys after channel_count.
 */
#include "components/sensor_settings/multiple_modbus_rtu_over_serial.h"

#include "apimodels/settings_json_reader.h"
#include "apimodels/settings_json_writer.h"
#include "components/choice_dropdown.h"
#include "components/number_field.h"
#include "constants/sensor_form_options.h"
#include "l10n/app_localizations.h"

MultipleModbusRTUOverSerial::MultipleModbusRTUOverSerial(
    const DeviceSensor &sensor, ApplyCallback onApply, CancelCallback onCancel, QWidget *parent)
    : MultipleModbusSensorForm(sensor, std::move(onApply), std::move(onCancel), parent)
{
    setObjectName(QStringLiteral("multipleModbusRTUOverSerial"));
    // -1 means no port is chosen, unless the stored settings hold one.
    int interface = -1;
    // These defaults are shown wherever the stored JSON lacks the key.
    QString waitTime = QString::number(defaultWaitTime);
    QString baseAddress = QString::number(defaultBaseAddress);
    QString bufferTime = QString::number(defaultBufferTime);
    SettingsJsonReader settings(sensor.sensorSettingsAsJsonstr);
    settings.readInteger("sensor_interface", interface);
    settings.readValueText("wait_time_between_parameters", waitTime);
    settings.readValueText("modbus_base_address", baseAddress);
    settings.readValueText("modbus_serial_buffer_processing_time", bufferTime);

    // A stored port the logger does not list is kept: the dropdown shows no entry and Apply writes it back.
    m_interface = choiceDropdown(QStringLiteral("sensorInterfaceDropdown"), MultipleModbusSerialInterfaces(), interface);
    addField(trEn(QStringLiteral("Sensör Arayüzü"), QStringLiteral("Sensor Interface")), m_interface);
    m_waitTime = addWaitTimeField(waitTime);
    m_baseAddress = addBaseAddressField(baseAddress);
    // Accepts four digits at most, clamped to at most 2500. Text that does not read while typing
    // falls back to defaultBufferTime.
    m_bufferTime = interfaceField(QStringLiteral("bufferTimeField"), 4, 2500, defaultBufferTime,
        QStringLiteral("min: 10, varsayılan:250, max: 2500"), bufferTime);
    addField(trEn(QStringLiteral("Seriport Buffer İşleme Zamanı (ms)"),
                 QStringLiteral("Seriport Buffer Processing Time (ms)")),
        m_bufferTime);

    // This must come after the interface fields, so the heading and table appear below them. The
    // raw text is passed so an empty stored text counts as fully read.
    readParametersAndBuild(settings, sensor.sensorSettingsAsJsonstr);
}

bool MultipleModbusRTUOverSerial::interfaceAccepted()
{
    // The base stops Apply when this returns false; warn has already shown the message.
    if (m_interface->intValue() == -1) {
        warn(trEn(QStringLiteral("Lütfen sensör arayüzünü seçin"), QStringLiteral("Please select sensor interface")));
        return false;
    }
    return true;
}

void MultipleModbusRTUOverSerial::writeInterface(SettingsJsonWriter &settings) const
{
    // fieldValue writes an empty or unreadable field as its default. For example, an empty
    // wait-time field is written as defaultWaitTime.
    settings.integer("sensor_interface", m_interface->intValue())
        .integer("wait_time_between_parameters", fieldValue(m_waitTime, defaultWaitTime))
        .integer("modbus_base_address", fieldValue(m_baseAddress, defaultBaseAddress))
        .integer("modbus_serial_buffer_processing_time", fieldValue(m_bufferTime, defaultBufferTime));
}
