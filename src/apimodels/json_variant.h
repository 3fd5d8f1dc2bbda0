#pragma once

#include <QVariant>
#include <QVariantMap>

#include <nlohmann/json.hpp>

// A logger document as Qt values, for views that show a model's written form key by key
// (a table row per object): integers stay integers and reals reals, texts are read as UTF-8,
// null becomes an invalid QVariant, arrays lists and objects maps.
namespace JsonVariant {

QVariant toVariant(const nlohmann::ordered_json &value);

// The keys of an object; an empty map for anything else.
QVariantMap toVariantMap(const nlohmann::ordered_json &object);

} // namespace JsonVariant
