/*
 * Each function builds its table once into a function-local static on the first call and returns a
 * const reference to it, so all the forms share one copy. The QMap tables are keyed by the number
 * a setting stores and iterate in ascending key order. The output names are a plain list, so a
 * name's position in it is the stored value.
 */
#include "constants/sensor_form_options.h"

const QStringList &DigitalOutputNames()
{
    static const QStringList names = {
        QStringLiteral("Output - 1"),
        QStringLiteral("Output - 2"),
        QStringLiteral("Output - 3"),
        QStringLiteral("Output - 4"),
    };
    return names;
}

const QMap<int, QString> &UartRS485Interfaces()
{
    static const QMap<int, QString> names = {
        {1, QStringLiteral("RS485_1")},
        {2, QStringLiteral("RS485_2")},
    };
    return names;
}

const QMap<int, QString> &MultipleModbusSerialInterfaces()
{
    // Shares keys 1 and 2 with UartRS485Interfaces and adds key 3 for the RS232 port.
    static const QMap<int, QString> names = {
        {1, QStringLiteral("RS485_1")},
        {2, QStringLiteral("RS485_2")},
        {3, QStringLiteral("RS232_1")},
    };
    return names;
}

const QMap<int, QString> &modbusFunctionCodesNames()
{
    // Only codes 3 and 4 have names; looking up any other key with QMap::value yields an empty
    // QString.
    static const QMap<int, QString> names = {
        {3, QStringLiteral("Read Holding Regs. (0x03)")},
        {4, QStringLiteral("Read Input Regs. (0x04)")},
    };
    return names;
}

const QMap<int, QString> &MultipleModbusSerialDataType()
{
    static const QMap<int, QString> names = {
        {1, QStringLiteral("16 Bit Signed Int")},
        {2, QStringLiteral("16 Bit Unsigned Int")},
        {3, QStringLiteral("32 Bit Signed Int")},
        {4, QStringLiteral("32 Bit Unsigned Int")},
        {5, QStringLiteral("64 Bit Signed Int")},
        {6, QStringLiteral("64 Bit Unsigned Int")},
        {7, QStringLiteral("32 Bit Float")},
        {8, QStringLiteral("64 Bit Double")},
    };
    return names;
}

const QMap<int, QString> &MultipleModbusSerialEndianType()
{
    static const QMap<int, QString> names = {
        {1, QStringLiteral("Big-endian")},
        {2, QStringLiteral("Little-endian")},
        {3, QStringLiteral("Big-endian byte swap")},
        {4, QStringLiteral("Little-endian byte swap")},
    };
    return names;
}
