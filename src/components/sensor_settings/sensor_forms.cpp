/*
 * Maps a sensor type number to its settings form. hasFrame() accepts the identifier range from the
 * Pelkan-2 probe to the Modbus TCP sensor. create() builds the matching widget and hands the apply
 * and cancel callbacks to every form except the two probe labels.
 */
#include "components/sensor_settings/sensor_forms.h"

#include "components/sensor_settings/analog_420ma_sensor.h"
#include "components/sensor_settings/enelsan_etrans_em_flowmeter_sensor.h"
#include "components/sensor_settings/multiple_modbus_rtu_over_serial.h"
#include "components/sensor_settings/multiple_modbus_tcp_sensor.h"
#include "components/sensor_settings/pelkan2.h"
#include "components/sensor_settings/pelkan3.h"
#include "components/sensor_settings/pulse_reader_sensor.h"
#include "components/sensor_settings/vega_analog_radar_sensor.h"
#include "enums/sensor_identifier.h"

#include <utility>

bool SensorForms::hasFrame(int sensorType)
{
    // A range check rather than a list, so any number between the two bounds counts as framed; if
    // it has no case in create(), the frame shows only the general settings.
    return sensorType >= std::to_underlying(SensorIdentifier::Sensor_KorvalisPelkan2_Over_RS485)
        && sensorType <= std::to_underlying(SensorIdentifier::Sensor_MultipleModbusTcpSensor);
}

QWidget *SensorForms::create(int sensorType, const DeviceSensor &sensor, SensorTypeForm::ApplyCallback onApply,
    SensorTypeForm::CancelCallback onCancel)
{
    // Any int is cast; a number without a case reaches default and gives nullptr. Each widget is
    // made without a parent, for the caller to place.
    switch (static_cast<SensorIdentifier>(sensorType)) {
    case SensorIdentifier::Sensor_KorvalisPelkan2_Over_RS485:
        // The probe placeholders are labels only, so onApply and onCancel are dropped for these
        // two types.
        return new Pelkan2;
    case SensorIdentifier::Sensor_KorvalisPelkan3_Over_RS485:
        return new Pelkan3;
    case SensorIdentifier::Sensor_VegaAnalogRadarSensor:
        return new VegaAnalogRadarSensor(sensor, std::move(onApply), std::move(onCancel));
    case SensorIdentifier::Sensor_EnelsanElectromagneticFlowmeter_Over_RS485:
        return new EnelsanETransEMFlowmeterSensor(sensor, std::move(onApply), std::move(onCancel));
    case SensorIdentifier::Sensor_Analog420mA:
        return new Analog420mASensor(sensor, std::move(onApply), std::move(onCancel));
    case SensorIdentifier::Sensor_PulseReader:
        return new PulseReaderSensor(sensor, std::move(onApply), std::move(onCancel));
    case SensorIdentifier::Sensor_MultipleModbusRTU_Over_Serial:
        return new MultipleModbusRTUOverSerial(sensor, std::move(onApply), std::move(onCancel));
    case SensorIdentifier::Sensor_MultipleModbusTcpSensor:
        return new MultipleModbusTCPSensor(sensor, std::move(onApply), std::move(onCancel));
    default:
        return nullptr;
    }
}
