#pragma once

#include "components/sensor_settings/multiple_modbus_sensor_form.h"

class QLineEdit;

// The form of a Modbus TCP sensor: the slave's IP address or host name and port, the Modbus base
// address (0 or 1) and the wait between two parameters, above the parameter list. Its settings, in
// this order: "channel_count", "slave_ip", "slave_port", "wait_time_between_parameters",
// "modbus_base_address", "parameters".
//
// Controls: "slaveHostField", "slavePortField", "baseAddressField", "waitTimeField".
class MultipleModbusTCPSensor : public MultipleModbusSensorForm
{
    Q_OBJECT

public:
    MultipleModbusTCPSensor(
        const DeviceSensor &sensor, ApplyCallback onApply, CancelCallback onCancel, QWidget *parent = nullptr);

protected:
    bool interfaceAccepted() override;
    void writeInterface(SettingsJsonWriter &settings) const override;

private:
    QLineEdit *m_slaveHost;
    NumberField *m_slavePort;
    NumberField *m_baseAddress;
    NumberField *m_waitTime;
};
