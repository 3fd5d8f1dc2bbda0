/*
 * Reads the stored settings JSON of the flowmeter sensor into one port choice and two number
 * fields, then on Apply checks them and writes them back as JSON. A value that is missing, of the
 * wrong type or out of range opens as an unchosen port or an empty field. settingsText is the base
 * form's hook: it returns the text to store, or nothing once refuse() has reported the reason.
 */
#include "components/sensor_settings/enelsan_etrans_em_flowmeter_sensor.h"

#include "apimodels/settings_json_reader.h"
#include "apimodels/settings_json_writer.h"
#include "components/choice_dropdown.h"
#include "components/number_field.h"
#include "constants/sensor_form_options.h"
#include "extension/number_text.h"
#include "l10n/app_localizations.h"

#include <utility>

namespace {

// Both values are whole numbers, yet the fields let a fraction through; Apply then stops silently.
const QString wholeNumberPattern = QStringLiteral("^-?\\d{0,8}(\\.\\d{0,2})?");

constexpr qint64 lowestSlaveAddress = 0;
constexpr qint64 highestSlaveAddress = 255;
// The timeout bounds are shared by the opening check and the Apply check. For example, a stored 40
// opens as an empty field, and a typed 40 is refused.
constexpr qint64 shortestTimeout = 50;
constexpr qint64 longestTimeout = 5000;

// The stored number as a field shows it, when it lies in [minimum, maximum]; outside it the field
// stays empty. A value that is not a number ends the reading.
void readNumberWithin(
    SettingsJsonReader &settings, std::string_view key, double minimum, double maximum, QString &target)
{
    // If readNumber fails or the value is out of range, target keeps its incoming value (empty
    // here). Otherwise readValueText copies the stored value as text.
    double stored = 0.0;
    if (settings.readNumber(key, stored) && stored >= minimum && stored <= maximum) {
        settings.readValueText(key, target);
    }
}

} // namespace

EnelsanETransEMFlowmeterSensor::EnelsanETransEMFlowmeterSensor(
    const DeviceSensor &sensor, ApplyCallback onApply, CancelCallback onCancel, QWidget *parent)
    : SensorTypeForm(std::move(onApply), std::move(onCancel), parent)
{
    setObjectName(QStringLiteral("enelsanETransEMFlowmeterSensor"));
    // -1 stands for no choice, which Apply refuses with a message.
    int port = -1;
    QString slaveAddress;
    QString timeout;
    SettingsJsonReader settings(sensor.sensorSettingsAsJsonstr);
    // Any port but the two, whatever its type, is simply left unchosen.
    if (const nlohmann::ordered_json *stored = settings.find("target_rs485_interface");
        stored && stored->is_number_integer() && (*stored == 1 || *stored == 2)) {
        port = stored->get<int>();
    }
    // An address of 0 passes Apply but is not shown when the form opens.
    readNumberWithin(settings, "modbus_slave_address", 1, highestSlaveAddress, slaveAddress);
    readNumberWithin(settings, "timeout_ms", shortestTimeout, longestTimeout, timeout);

    m_port = choiceDropdown(QStringLiteral("rs485InputDropdown"), UartRS485Interfaces(), port);
    m_slaveAddress = numberField(QStringLiteral("slaveAddressField"), wholeNumberPattern,
        trEn(QStringLiteral("slave adresi 0~255"), QStringLiteral("slave adress 0~255")), slaveAddress);
    m_timeout = numberField(QStringLiteral("timeoutField"), wholeNumberPattern,
        trEn(QStringLiteral("milisaniye 50~5000"), QStringLiteral("millisecond 50~5000")), timeout);

    addField(trEn(QStringLiteral("RS485 Girişi"), QStringLiteral("RS485 Input")), m_port);
    addField(trEn(QStringLiteral("Modbus Slave Adresi"), QStringLiteral("Modbus Slave Address")), m_slaveAddress);
    addField(trEn(QStringLiteral("Zaman Aşımı"), QStringLiteral("Timeout")), m_timeout);
}

std::optional<QString> EnelsanETransEMFlowmeterSensor::settingsText()
{
    // The checks run in order (port, then address, then timeout), and the first failure ends
    // Apply.
    if (m_port->intValue() == -1) {
        return refuse(trEn(QStringLiteral("Lütfen sensörün bağlı olduğu RS485 girişi seçiniz"),
            QStringLiteral("Please select the RS485 input to which the sensor is connected")));
    }
    // An empty field, or text that parseInteger does not accept, returns nullopt without a
    // message.
    const std::optional<qint64> slaveAddress = parseInteger(m_slaveAddress->text());
    if (!slaveAddress) {
        return std::nullopt;
    }
    // Apply accepts any whole address from 0 to 255. For example, 300 is refused with a message,
    // while 0 passes.
    if (*slaveAddress < lowestSlaveAddress || *slaveAddress > highestSlaveAddress) {
        return refuse(trEn(QStringLiteral("Lütfen slave address değerini 0 ile 255 arasında giriniz"),
            QStringLiteral("Please enter the slave address value between 0 and 255")));
    }
    const std::optional<qint64> timeout = parseInteger(m_timeout->text());
    if (!timeout) {
        return std::nullopt;
    }
    if (*timeout < shortestTimeout || *timeout > longestTimeout) {
        return refuse(trEn(QStringLiteral("Lütfen zaman aşımı değerini 50 ile 5000 arasında giriniz"),
            QStringLiteral("Please enter the timeout value between 50 and 5000")));
    }
    // The keys are written in this order, and the port as the dropdown's value (1 or 2).
    return SettingsJsonWriter()
        .integer("target_rs485_interface", m_port->intValue())
        .integer("modbus_slave_address", *slaveAddress)
        .integer("timeout_ms", *timeout)
        .toText();
}
