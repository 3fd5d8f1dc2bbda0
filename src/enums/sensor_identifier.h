#pragma once

// The physical sensor types ("sensor_type" of a sensor). The value is the number exchanged with the
// logger, so the order and the numbers never change; 0 is no sensor type and is never offered or sent.
enum class SensorIdentifier : int {
    Sensor_None = 0,
    Sensor_RandomDataSensor = 1,
    Sensor_KorvalisPelkan2_Over_RS485 = 2,
    Sensor_KorvalisPelkan3_Over_RS485 = 3,
    Sensor_VegaAnalogRadarSensor = 4,
    Sensor_EnelsanElectromagneticFlowmeter_Over_RS485 = 5,
    Sensor_Analog420mA = 6,
    Sensor_MultipleModbusRTU_Over_Serial = 7,
    Sensor_PulseReader = 8,
    Sensor_MultipleModbusTcpSensor = 9,
};
