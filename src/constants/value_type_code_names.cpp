/*
 * Built once into a function-local static and shared by const reference; QMap iterates keys 0 to 5
 * in ascending order.
 */
#include "constants/value_type_code_names.h"

const QMap<int, QString> &valueTypeCodeNames()
{
    static const QMap<int, QString> names = {
        {0, QStringLiteral("Bilinmeyen")},
        {1, QStringLiteral("Periyodik")},
        {2, QStringLiteral("Min")},
        {3, QStringLiteral("Maks")},
        {4, QStringLiteral("Ortalama")},
        {5, QStringLiteral("Toplam")},
    };
    return names;
}
