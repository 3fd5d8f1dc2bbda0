#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The fixed choices of the sensor settings forms, the same in both languages.

// The digital outputs that can power a sensor; the index (0 to 3) is its "digital_output_index".
const QStringList &DigitalOutputNames();

// The serial ports of the RS485 flowmeter, by number.
const QMap<int, QString> &UartRS485Interfaces();

// The serial ports of a Modbus RTU sensor, by number.
const QMap<int, QString> &MultipleModbusSerialInterfaces();

// The Modbus function codes a read parameter can use.
const QMap<int, QString> &modbusFunctionCodesNames();

// How the registers of a Modbus read parameter are decoded.
const QMap<int, QString> &MultipleModbusSerialDataType();

// The word and byte order of a Modbus read parameter.
const QMap<int, QString> &MultipleModbusSerialEndianType();
