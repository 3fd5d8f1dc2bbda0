#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Writing the logger's JSON documents. Models build an nlohmann::ordered_json object key by key in
// their documented order; these helpers give each value its wire form: texts as UTF-8, reals always
// as JSON reals (5.0, not 5), integers without a fraction, absent optional values as null, times as
// whole seconds (or milliseconds) since 1970.
namespace JsonWrite {

using Json = nlohmann::ordered_json;

Json text(const QString &value);
Json text(const std::optional<QString> &value);
Json real(double value);
Json real(const std::optional<double> &value);
Json integer(qint64 value);
Json integer(const std::optional<qint64> &value);
Json seconds(const QDateTime &value);
Json seconds(const std::optional<QDateTime> &value);
Json milliseconds(const QDateTime &value);

// The compact UTF-8 text of a document; never throws.
QByteArray dump(const Json &value);

} // namespace JsonWrite
