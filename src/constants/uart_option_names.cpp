/*
 * Each table is a function-local static, built on the first call and returned by const reference.
 * The QMaps keep their numeric keys sorted, which gives the editors their ascending order. nameOf
 * turns a stored number into display text and falls back to the number itself. The ripple-filter
 * helpers list the analog filter's sample counts and label them.
 */
#include "constants/uart_option_names.h"

namespace UartOptionNames {

const QMap<int, QString> &interfaceTypes()
{
    static const QMap<int, QString> names { { 1, QStringLiteral("RS232_1") }, { 2, QStringLiteral("RS485_1") },
        { 3, QStringLiteral("RS485_2") }, { 6, QStringLiteral("UART_LORA") } };
    return names;
}

const QMap<int, QString> &baudRates()
{
    // Filled once by an immediately invoked lambda: each rate in the list becomes both the key and
    // the number in its label, e.g. 9600 gives key 9600.
    static const QMap<int, QString> names = [] {
        QMap<int, QString> built;
        for (const int rate : { 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200 }) {
            built.insert(rate, QStringLiteral("%1 Mbps").arg(rate));
        }
        return built;
    }();
    return names;
}

const QMap<int, QString> &wordLengths()
{
    static const QMap<int, QString> names { { 8, QStringLiteral("8 Bits") }, { 9, QStringLiteral("9 Bits") } };
    return names;
}

const QMap<int, QString> &parities()
{
    static const QMap<int, QString> names { { 1, QStringLiteral("None") }, { 2, QStringLiteral("Even") },
        { 3, QStringLiteral("Odd") } };
    return names;
}

const QMap<int, QString> &stopBits()
{
    static const QMap<int, QString> names { { 1, QStringLiteral("Spot Bit 1") }, { 2, QStringLiteral("Spot Bit 2") } };
    return names;
}

const QMap<int, QString> &flowControls()
{
    static const QMap<int, QString> names { { 0, QStringLiteral("Disable") }, { 1, QStringLiteral("CTS Only") },
        { 2, QStringLiteral("RTS Only") }, { 3, QStringLiteral("CTS & RTS") } };
    return names;
}

QString nameOf(const QMap<int, QString> &table, int value)
{
    // QMap::value with a default: a number absent from the table, e.g. 5 in parities, comes back
    // as the text "5".
    return table.value(value, QString::number(value));
}

} // namespace UartOptionNames

namespace RippleFilterOptions {

const QList<int> &sampleCounts()
{
    // Every even count up to 30 but 6, which the logger's filter does not offer.
    static const QList<int> counts { 0, 2, 4, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30 };
    return counts;
}

QString sampleCountText(int count)
{
    return count == 0 ? QStringLiteral("Kapalı") : QString::number(count);
}

} // namespace RippleFilterOptions
