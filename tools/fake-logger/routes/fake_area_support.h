#pragma once

#include "fake_http.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

// Pieces the fake logger's settings, user, log, image and gate areas share.

// The fake logger's wall clock in milliseconds since 1970. Tests replace `now` to make times and
// gate movements deterministic:
//     logger.state().area<FakeClock>().now = [&] { return milliseconds; };
struct FakeClock
{
    std::function<qint64()> now = [] { return QDateTime::currentMSecsSinceEpoch(); };
};

// The "start_date" (milliseconds) and "limit" of a paged list request; none when either is not a
// number or the limit is not positive.
struct FakePageQuery
{
    qint64 startDate = 0;
    int limit = 0;

    static std::optional<FakePageQuery> of(const FakeRequest &request)
    {
        bool startValid = false;
        bool limitValid = false;
        const FakePageQuery query { request.queryValue(QStringLiteral("start_date")).toLongLong(&startValid),
            request.queryValue(QStringLiteral("limit")).toInt(&limitValid) };
        if (!startValid || !limitValid || query.limit <= 0) {
            return std::nullopt;
        }
        return query;
    }
};

// Shape checks of request bodies: the fake logger refuses what a logger would not accept.
namespace FakeJson {

inline bool hasInteger(const nlohmann::ordered_json &object, const char *key)
{
    return object.is_object() && object.contains(key) && object[key].is_number_integer();
}

inline bool hasNumber(const nlohmann::ordered_json &object, const char *key)
{
    return object.is_object() && object.contains(key) && object[key].is_number();
}

inline bool hasString(const nlohmann::ordered_json &object, const char *key)
{
    return object.is_object() && object.contains(key) && object[key].is_string();
}

inline bool hasBool(const nlohmann::ordered_json &object, const char *key)
{
    return object.is_object() && object.contains(key) && object[key].is_boolean();
}

inline bool hasArray(const nlohmann::ordered_json &object, const char *key)
{
    return object.is_object() && object.contains(key) && object[key].is_array();
}

inline QString text(const nlohmann::ordered_json &value)
{
    return QString::fromStdString(value.get<std::string>());
}

} // namespace FakeJson
