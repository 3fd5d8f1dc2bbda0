#pragma once

#include "components/sensor_settings/sensor_type_form.h"

// The form of an electromagnetic flowmeter read over Modbus on one of the two RS485 ports: the port,
// the flowmeter's slave address and how long the logger waits for its reply. Its settings:
// "target_rs485_interface" (1 or 2), "modbus_slave_address" (0..255) and "timeout_ms" (50..5000).
// A stored address of 0 is not shown, although Apply accepts it.
//
// Controls: "rs485InputDropdown", "slaveAddressField", "timeoutField".
class EnelsanETransEMFlowmeterSensor : public SensorTypeForm
{
    Q_OBJECT

public:
    EnelsanETransEMFlowmeterSensor(
        const DeviceSensor &sensor, ApplyCallback onApply, CancelCallback onCancel, QWidget *parent = nullptr);

protected:
    std::optional<QString> settingsText() override;

private:
    ChoiceDropdown *m_port;
    NumberField *m_slaveAddress;
    NumberField *m_timeout;
};
