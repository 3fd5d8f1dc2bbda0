#pragma once

#include "components/sensor_settings/multiple_modbus_sensor_form.h"

// The form of a Modbus RTU sensor read through one of the logger's serial ports: the port, the wait
// between two parameters, the Modbus base address (0 or 1) and the time the port's buffer is given,
// above the parameter list. Its settings, in this order: "channel_count", "sensor_interface",
// "wait_time_between_parameters", "modbus_base_address", "modbus_serial_buffer_processing_time",
// "parameters".
//
// Controls: "sensorInterfaceDropdown", "waitTimeField", "baseAddressField", "bufferTimeField".
class MultipleModbusRTUOverSerial : public MultipleModbusSensorForm
{
    Q_OBJECT

public:
    MultipleModbusRTUOverSerial(
        const DeviceSensor &sensor, ApplyCallback onApply, CancelCallback onCancel, QWidget *parent = nullptr);

protected:
    bool interfaceAccepted() override;
    void writeInterface(SettingsJsonWriter &settings) const override;

private:
    ChoiceDropdown *m_interface;
    NumberField *m_waitTime;
    NumberField *m_baseAddress;
    NumberField *m_bufferTime;
};
