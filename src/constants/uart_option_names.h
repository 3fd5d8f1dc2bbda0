#pragma once

#include <QList>
#include <QMap>
#include <QString>

// The names of the numbers a UART port's parameters are exchanged as, the same in every language.
// Each table lists its numbers in ascending order, as the editors offer them.
namespace UartOptionNames {

const QMap<int, QString> &interfaceTypes();
const QMap<int, QString> &baudRates();
const QMap<int, QString> &wordLengths();
const QMap<int, QString> &parities();
const QMap<int, QString> &stopBits();
const QMap<int, QString> &flowControls();

// The name of `value` in the table, or the number itself when the table lacks it (a value the
// logger holds that no editor offers).
QString nameOf(const QMap<int, QString> &table, int value);

} // namespace UartOptionNames

// The sample counts the ripple filter of an analog input can be set to; 0 turns it off.
namespace RippleFilterOptions {

const QList<int> &sampleCounts();

// "Kapalı" for 0 (in every language), else the number.
QString sampleCountText(int count);

} // namespace RippleFilterOptions
