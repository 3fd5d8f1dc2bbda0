#pragma once

#include "common/result.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <concepts>
#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>
#include <variant>

// Typed reading of the logger's JSON documents, so that every model reads the same way:
// an integer accepts only a JSON integer (5, not 5.0), a real a JSON integer or real, a text
// only a string, a boolean only true/false, a list only an array. A required value that is
// missing, null or of another JSON type fails; the optional forms give std::nullopt for a
// missing or null value and still fail on another type. Failure texts name the key or
// position, never the value (a value may be a token or a password).
namespace JsonRead {

using Json = nlohmann::ordered_json;

// The deepest nesting of lists and objects that parse() accepts. The logger's documents nest a few
// levels; copying or writing a value recurses once per level, so a reply nested many thousands
// deep would overflow the stack.
inline constexpr int maximumDepth = 100;

// Parses UTF-8 text; never throws. Text nested deeper than maximumDepth is refused.
Result<Json> parse(const QByteArray &utf8);

// How a failure text names the value read: a caller's text, a key ("\"code\"") or a position
// ("item 3"). The text is only built when a read fails: a page of records reads thousands of valid
// values, and formatting a name for each cost more than reading it. Made from a caller's text
// implicitly; it lives only as long as the call it is passed to.
class ValueName
{
public:
    ValueName(QString text)
        : m_name(std::move(text))
    { }
    static ValueName key(std::string_view key) { return ValueName(key); }
    static ValueName index(std::size_t index) { return ValueName(index); }

    QString text() const;

private:
    explicit ValueName(std::string_view key)
        : m_name(key)
    { }
    explicit ValueName(std::size_t index)
        : m_name(index)
    { }

    std::variant<QString, std::string_view, std::size_t> m_name;
};

// The value itself.
template <std::integral T = qint64> Result<T> toInt(const Json &value, const ValueName &what);
Result<double> toReal(const Json &value, const ValueName &what);
Result<QString> toString(const Json &value, const ValueName &what);
Result<bool> toBool(const Json &value, const ValueName &what);
Result<Json> toList(const Json &value, const ValueName &what);
// Whole seconds since 1970 into a UTC time; milliseconds since 1970 likewise.
Result<QDateTime> toSecondsTime(const Json &value, const ValueName &what);
Result<QDateTime> toMillisecondsTime(const Json &value, const ValueName &what);

// A key of an object: fails when `object` is not an object or the key is missing. The optional
// form gives nullptr for a missing or null key.
Result<const Json *> member(const Json &object, std::string_view key);
Result<const Json *> optionalMember(const Json &object, std::string_view key);

template <std::integral T = qint64> Result<T> readInt(const Json &object, std::string_view key);
Result<double> readReal(const Json &object, std::string_view key);
Result<QString> readString(const Json &object, std::string_view key);
Result<bool> readBool(const Json &object, std::string_view key);
Result<Json> readList(const Json &object, std::string_view key);
// As above, moving the list out of a document the caller no longer needs instead of copying it.
Result<Json> readList(Json &&object, std::string_view key);
Result<QDateTime> readSecondsTime(const Json &object, std::string_view key);
Result<QDateTime> readMillisecondsTime(const Json &object, std::string_view key);

template <std::integral T = qint64> Result<std::optional<T>> readOptionalInt(const Json &object, std::string_view key);
Result<std::optional<double>> readOptionalReal(const Json &object, std::string_view key);
Result<std::optional<QString>> readOptionalString(const Json &object, std::string_view key);
Result<std::optional<bool>> readOptionalBool(const Json &object, std::string_view key);
Result<std::optional<QDateTime>> readOptionalSecondsTime(const Json &object, std::string_view key);

// An item of a positional array (the logger sends status, values, records... as arrays of arrays).
Result<const Json *> item(const Json &array, std::size_t index);

template <std::integral T = qint64> Result<T> readIntAt(const Json &array, std::size_t index);
Result<double> readRealAt(const Json &array, std::size_t index);
Result<QString> readStringAt(const Json &array, std::size_t index);
Result<bool> readBoolAt(const Json &array, std::size_t index);
Result<Json> readListAt(const Json &array, std::size_t index);
Result<QDateTime> readSecondsTimeAt(const Json &array, std::size_t index);
template <std::integral T = qint64> Result<std::optional<T>> readOptionalIntAt(const Json &array, std::size_t index);
Result<std::optional<QDateTime>> readOptionalSecondsTimeAt(const Json &array, std::size_t index);

// Maps every element of a JSON array with `read` (Json -> Result<T>); the first failure fails all.
template <typename Read>
auto readEach(const Json &array, const QString &what, Read read)
    -> Result<QList<typename decltype(read(array))::value_type>>
{
    using T = typename decltype(read(array))::value_type;
    if (!array.is_array()) {
        return failure(what + QStringLiteral(" is not a list"));
    }
    QList<T> items;
    items.reserve(static_cast<qsizetype>(array.size()));
    for (const Json &element : array) {
        Result<T> one = read(element);
        if (!one) {
            return failure(one.error());
        }
        items.append(std::move(*one));
    }
    return items;
}

// Positional replies: each element that is an array of at least `minimumLength` items is turned
// into a T by `read`; other elements (not arrays, too short) are skipped. An element long enough
// but holding an item of the wrong type fails the whole list.
template <typename Read>
auto readPositional(const Json &elements, std::size_t minimumLength, Read read)
    -> Result<QList<typename decltype(read(elements))::value_type>>
{
    using T = typename decltype(read(elements))::value_type;
    if (!elements.is_array()) {
        return failure(QStringLiteral("the positional list is not a list"));
    }
    // No room made from the count: elements that are skipped would have it sized by the sender.
    QList<T> items;
    for (const Json &element : elements) {
        if (!element.is_array() || element.size() < minimumLength) {
            continue;
        }
        Result<T> one = read(element);
        if (!one) {
            return failure(one.error());
        }
        items.append(std::move(*one));
    }
    return items;
}

QString keyName(std::string_view key);
QString indexName(std::size_t index);

template <std::integral T> Result<T> toInt(const Json &value, const ValueName &what)
{
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
            return failure(what.text() + QStringLiteral(" is out of range"));
        }
        return static_cast<T>(number);
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (!std::in_range<T>(number)) {
            return failure(what.text() + QStringLiteral(" is out of range"));
        }
        return static_cast<T>(number);
    }
    return failure(what.text() + (value.is_null() ? QStringLiteral(" is null") : QStringLiteral(" is not an integer")));
}

template <std::integral T> Result<T> readInt(const Json &object, std::string_view key)
{
    const Result<const Json *> value = member(object, key);
    if (!value) {
        return failure(value.error());
    }
    return toInt<T>(**value, ValueName::key(key));
}

template <std::integral T> Result<std::optional<T>> readOptionalInt(const Json &object, std::string_view key)
{
    const Result<const Json *> value = optionalMember(object, key);
    if (!value) {
        return failure(value.error());
    }
    if (*value == nullptr) {
        return std::optional<T>();
    }
    const Result<T> number = toInt<T>(**value, ValueName::key(key));
    if (!number) {
        return failure(number.error());
    }
    return std::optional<T>(*number);
}

template <std::integral T> Result<T> readIntAt(const Json &array, std::size_t index)
{
    const Result<const Json *> value = item(array, index);
    if (!value) {
        return failure(value.error());
    }
    return toInt<T>(**value, ValueName::index(index));
}

template <std::integral T> Result<std::optional<T>> readOptionalIntAt(const Json &array, std::size_t index)
{
    const Result<const Json *> value = item(array, index);
    if (!value) {
        return failure(value.error());
    }
    if ((*value)->is_null()) {
        return std::optional<T>();
    }
    const Result<T> number = toInt<T>(**value, ValueName::index(index));
    if (!number) {
        return failure(number.error());
    }
    return std::optional<T>(*number);
}

} // namespace JsonRead
