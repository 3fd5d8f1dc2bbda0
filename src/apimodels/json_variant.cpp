/*
 * Turns a JSON value into Qt variants by recursion: toVariant picks a branch by JSON type, walks
 * arrays element by element and hands objects to toVariantMap, which calls toVariant again for
 * each member.
 */
#include "apimodels/json_variant.h"

#include <QVariantList>

QVariant JsonVariant::toVariant(const nlohmann::ordered_json &value)
{
    using Type = nlohmann::ordered_json::value_t;
    // Null and any other type not listed fall to the default branch and give an invalid QVariant.
    switch (value.type()) {
    case Type::boolean:
        return value.get<bool>();
    case Type::number_integer:
        // Signed and unsigned integers take separate branches, so an unsigned value above the
        // qint64 range keeps its full value as a quint64.
        return QVariant::fromValue(value.get<qint64>());
    case Type::number_unsigned:
        return QVariant::fromValue(value.get<quint64>());
    case Type::number_float:
        return value.get<double>();
    case Type::string:
        return QString::fromStdString(value.get_ref<const std::string &>());
    case Type::array: {
        QVariantList list;
        // The size is known up front, so the list is allocated once before the elements are
        // converted.
        list.reserve(static_cast<qsizetype>(value.size()));
        for (const auto &element : value) {
            list.append(toVariant(element));
        }
        return list;
    }
    case Type::object:
        return toVariantMap(value);
    default:
        return {};
    }
}

QVariantMap JsonVariant::toVariantMap(const nlohmann::ordered_json &object)
{
    // QVariantMap sorts its keys, so the object's member order is not kept; a non-object gives
    // this empty map.
    QVariantMap map;
    if (!object.is_object()) {
        return map;
    }
    for (const auto &[key, value] : object.items()) {
        map.insert(QString::fromStdString(key), toVariant(value));
    }
    return map;
}
