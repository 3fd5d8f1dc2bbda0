/*
 * Turns one cell value into its shown text by its stored type. Signed and unsigned whole numbers
 * go through separate 64-bit conversions, so a large unsigned value keeps its digits.
 */
#include "helpers/cell_text.h"

#include "extension/number_text.h"
#include "helpers/tools.h"

QString cellText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return Tools::shortened(value.toString());
    case QMetaType::Double:
    case QMetaType::Float:
        return formatReal(value.toDouble());
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return QString::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        return QString::number(value.toULongLong());
    // Any other type, booleans and dates among them, falls back to QVariant's own text form and is
    // cut like a text.
    default:
        return Tools::shortened(value.toString());
    }
}
