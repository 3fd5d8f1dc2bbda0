/*
 * Holds the two fixed catalogues of sensor types. Each is built once into a function-local static
 * on the first call and handed out by const reference, so every caller shares one copy for the
 * life of the program. Each entry pairs an identifier with a display name and its measurement
 * codes. Physical sensors also carry a flag, which is true only for the two Modbus types; their
 * channel lists are placeholders of maxDynamicChannelCount unknown codes.
 */
#include "constants/sensor_catalogue.h"

const QList<SensorInfo> &AvaibleSensorList()
{
    using enum MeasurementCode;
    using enum SensorIdentifier;
    // The Modbus types hold as many channels as their settings say; the full list stands for the most
    // they can have.
    static const QList<MeasurementCode> modbusChannels(SensorInfo::maxDynamicChannelCount, MeasurementCode_Unknown);
    // Built once, on the first call, under C++'s thread-safe static initialisation; both Modbus
    // entries copy modbusChannels, which is why that list is declared as a static above.
    static const QList<SensorInfo> list = {
        {Sensor_RandomDataSensor, QStringLiteral("RandomData Sensor"),
            {MeasurementCode_WAL, MeasurementCode_WAT, MeasurementCode_EC}, false},
        {Sensor_KorvalisPelkan2_Over_RS485, QStringLiteral("Korvalis Pelkan-2"),
            {MeasurementCode_WAL, MeasurementCode_WAT}, false},
        {Sensor_KorvalisPelkan3_Over_RS485, QStringLiteral("Korvalis Pelkan-3"),
            {MeasurementCode_WAL, MeasurementCode_WAT, MeasurementCode_EC}, false},
        {Sensor_VegaAnalogRadarSensor, QStringLiteral("Vega Analog Radar Sensor"), {MeasurementCode_WAL}, false},
        {Sensor_EnelsanElectromagneticFlowmeter_Over_RS485, QStringLiteral("Enelsan ETRANS EM FLOWMETER over RS485"),
            {MeasurementCode_WAF, MeasurementCode_WAA}, false},
        {Sensor_Analog420mA, QStringLiteral("Analog 4-20 mA Sensor"), {MeasurementCode_Unknown}, false},
        {Sensor_MultipleModbusRTU_Over_Serial, QStringLiteral("Modbus/RTU over Serial"), modbusChannels, true},
        {Sensor_PulseReader, QStringLiteral("Pulse Reader"), {MeasurementCode_Unknown}, false},
        {Sensor_MultipleModbusTcpSensor, QStringLiteral("Modbus/TCP Sensor"), modbusChannels, true},
    };
    // A reference to the static, valid for the rest of the program; no copy is made on each call.
    return list;
}

const QList<VirtualSensorInfo> &AvaibleVirtualSensorList()
{
    using enum MeasurementCode;
    using enum VirtualSensorIdentifier;
    static const QList<VirtualSensorInfo> list = {
        {VirtualSensor_KvTableWaterAmountVirtualSensor, QStringLiteral("ABAK Tablosu Seviye/Debi"),
            {MeasurementCode_WAF, MeasurementCode_WAA}},
        {VirtualSensor_KvTableWaterCapacityFullnessVirtualSensor, QStringLiteral("ABAK Tablosu Seviye/Kapasite"),
            {MeasurementCode_WAV, MeasurementCode_WAF}},
        {Virtualsensor_ReservoirFullnessPercentageVirtualSensor,
            QStringLiteral("Seviye ile Reservuar Doluluk Oranı Hesaplayıcı"), {MeasurementCode_WFP}},
    };
    return list;
}
