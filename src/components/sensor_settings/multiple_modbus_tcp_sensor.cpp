/*
 * Builds the Modbus TCP form from the stored settings text. Each interface value starts at its
 * default and is replaced when its key reads. The values are then shown as the host field and
 * three number fields, and the base class reads the parameter list and adds the table below them.
 * writeInterface() writes the host text as held and each number as typed, or as the same default
 * when the field is empty or unreadable; these are the keys the base class places between
 * "channel_count" and "parameters".
 */
#include "components/sensor_settings/multiple_modbus_tcp_sensor.h"

#include "apimodels/settings_json_reader.h"
#include "apimodels/settings_json_writer.h"
#include "components/held_field_text.h"
#include "components/input_decoration.h"
#include "components/number_field.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QLineEdit>

MultipleModbusTCPSensor::MultipleModbusTCPSensor(
    const DeviceSensor &sensor, ApplyCallback onApply, CancelCallback onCancel, QWidget *parent)
    : MultipleModbusSensorForm(sensor, std::move(onApply), std::move(onCancel), parent)
    , m_slaveHost(new QLineEdit)
{
    setObjectName(QStringLiteral("multipleModbusTCPSensor"));
    // The values a field opens with when the stored text gives nothing for its key.
    QString slaveHost = QStringLiteral("127.0.0.1");
    QString slavePort = QString::number(defaultPort);
    QString waitTime = QString::number(defaultWaitTime);
    QString baseAddress = QString::number(defaultBaseAddress);
    // One reader serves both the interface keys here and the parameter list in
    // readParametersAndBuild(), so both come from the same parsed text.
    SettingsJsonReader settings(sensor.sensorSettingsAsJsonstr);
    settings.readValueText("slave_ip", slaveHost);
    settings.readValueText("slave_port", slavePort);
    settings.readValueText("wait_time_between_parameters", waitTime);
    settings.readValueText("modbus_base_address", baseAddress);

    // Any text: an address or a host name, written exactly as typed.
    m_slaveHost->setObjectName(QStringLiteral("slaveHostField"));
    getDefaultTextFieldDecoration(AppContext::instance()->colorNotifire().secondaryText(), QStringLiteral("ip/host"))
        .apply(m_slaveHost);
    // The host goes in and out through HeldFieldText, so writeInterface() reads it back with
    // HeldFieldText::of rather than text().
    HeldFieldText::set(m_slaveHost, slaveHost);
    addField(trEn(QStringLiteral("Slave IP/Host Adresi"), QStringLiteral("Slave IP/Host Address")),
        HeldFieldText::withNote(m_slaveHost));
    // At most five digits, held at 65535 while typed and when left, so a typed 70000 stays at
    // 65535; an unreadable text gives defaultPort.
    m_slavePort = interfaceField(QStringLiteral("slavePortField"), 5, 65535, defaultPort,
        QStringLiteral("min: 1, varsayılan:502, max: 65535"), slavePort);
    addField(QStringLiteral("Slave Port"), m_slavePort);
    m_baseAddress = addBaseAddressField(baseAddress);
    m_waitTime = addWaitTimeField(waitTime);

    // Last, so that the notice, the parameter heading and the table are placed below the interface
    // fields.
    readParametersAndBuild(settings, sensor.sensorSettingsAsJsonstr);
}

bool MultipleModbusTCPSensor::interfaceAccepted()
{
    // Host before port, so one Apply shows at most one warning; any non-empty host text passes,
    // whether an address or a name.
    if (m_slaveHost->text().isEmpty()) {
        warn(trEn(QStringLiteral("Lütfen slave ip/host adresi giriniz!"),
            QStringLiteral("Please enter a slave ip/host address!")));
        return false;
    }
    // Only an empty port is refused here, because the field itself keeps the number at 65535 or
    // below.
    if (m_slavePort->text().isEmpty()) {
        warn(trEn(QStringLiteral("Lütfen slave port giriniz!"), QStringLiteral("Please enter a slave port!")));
        return false;
    }
    return true;
}

void MultipleModbusTCPSensor::writeInterface(SettingsJsonWriter &settings) const
{
    // The fallbacks repeat the constructor's defaults, so a cleared wait-time field writes 50 and
    // a cleared base-address field writes 1.
    settings.text("slave_ip", HeldFieldText::of(m_slaveHost))
        .integer("slave_port", fieldValue(m_slavePort, defaultPort))
        .integer("wait_time_between_parameters", fieldValue(m_waitTime, defaultWaitTime))
        .integer("modbus_base_address", fieldValue(m_baseAddress, defaultBaseAddress));
}
