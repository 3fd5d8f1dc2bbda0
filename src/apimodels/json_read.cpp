/*
 * Implements the typed readers. Each read first finds the value, with member or optionalMember for
 * a key and item for a position, then converts it with one of the to* functions; requiredOf and
 * optionalOf join the two steps and pass the first failure through. parse guards the parser by
 * scanning the raw text for deep nesting first, and ValueName and nullOrWrong build failure texts
 * only once a read fails.
 */
#include "apimodels/json_read.h"

#include "extension/extended_date_time.h"

namespace JsonRead {

namespace {

// Reads a required value with `convert`, or gives std::nullopt when it is missing or null.
template <typename T, typename Convert>
Result<std::optional<T>> optionalOf(const Result<const Json *> &value, const ValueName &what, Convert convert)
{
    // A failure from the lookup, such as "not an object" or a missing index, passes through
    // unchanged.
    if (!value) {
        return failure(value.error());
    }
    // optionalMember gives nullptr for a missing or null key, while item gives a pointer to the
    // null element itself, so both checks are needed.
    if (*value == nullptr || (*value)->is_null()) {
        return std::optional<T>();
    }
    Result<T> converted = convert(**value, what);
    if (!converted) {
        return failure(converted.error());
    }
    return std::optional<T>(std::move(*converted));
}

template <typename T, typename Convert>
Result<T> requiredOf(const Result<const Json *> &value, const ValueName &what, Convert convert)
{
    if (!value) {
        return failure(value.error());
    }
    // The dereference holds because member and item never succeed with nullptr: member turns a
    // missing or null key into a failure.
    return convert(**value, what);
}

// Whether lists and objects nest deeper than `limit` anywhere in the text, brackets inside strings
// not counted. Text that is not JSON may be judged either way: the parser refuses it anyway.
bool nestsDeeperThan(const QByteArray &text, int limit)
{
    int depth = 0;
    const char *const bytes = text.constData();
    const qsizetype size = text.size();
    qsizetype index = 0;
    while (index < size) {
        // One pass over the bytes, counting opening and closing brackets outside strings; the
        // limit is compared only when the depth grows.
        switch (bytes[index++]) {
        case '"':
            // To the closing quote; an escaped character is skipped whatever it is.
            while (index < size && bytes[index] != '"') {
                // Stepping two bytes over a backslash keeps an escaped quote, as in "a\"b", from
                // ending the string.
                index += bytes[index] == '\\' ? 2 : 1;
            }
            // Steps over the closing quote; for an unterminated string this goes past the end and
            // the loop stops.
            ++index;
            break;
        case '[':
        case '{':
            // With the limit 100, the 101st open list or object returns true at once, without
            // scanning the rest.
            if (++depth > limit) {
                return true;
            }
            break;
        case ']':
        case '}':
            --depth;
            break;
        default:
            break;
        }
    }
    return false;
}

QString nullOrWrong(const Json &value, const ValueName &what, const QString &expected)
{
    // For key "code": null gives ""code" is null", a string where a number was wanted gives
    // ""code" is not a number"; the value itself never goes into the text.
    return what.text() + (value.is_null() ? QStringLiteral(" is null") : QStringLiteral(" is not ") + expected);
}

} // namespace

QString keyName(std::string_view key)
{
    return QLatin1Char('"') + QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())) + QLatin1Char('"');
}

QString indexName(std::size_t index)
{
    return QStringLiteral("item %1").arg(index);
}

QString ValueName::text() const
{
    if (const auto *key = std::get_if<std::string_view>(&m_name)) {
        return keyName(*key);
    }
    if (const auto *index = std::get_if<std::size_t>(&m_name)) {
        return indexName(*index);
    }
    return std::get<QString>(m_name);
}

Result<Json> parse(const QByteArray &utf8)
{
    // Measured on the text before anything is built. (A parser callback could drop a value that
    // starts too deep, but the parser then searches the enclosing list for dropped values after
    // every element, which makes a long list quadratic.)
    if (nestsDeeperThan(utf8, maximumDepth)) {
        return failure(QStringLiteral("nested too deeply"));
    }
    // With exceptions off, the parser gives a discarded value instead of throwing on bad text; no
    // callback is passed.
    Json value = Json::parse(utf8.cbegin(), utf8.cend(), nullptr, false);
    if (value.is_discarded()) {
        return failure(QStringLiteral("not JSON"));
    }
    return value;
}

Result<double> toReal(const Json &value, const ValueName &what)
{
    // is_number also holds for integers, so 5 reads as 5.0, while true or "5" fails.
    if (!value.is_number()) {
        return failure(nullOrWrong(value, what, QStringLiteral("a number")));
    }
    return value.get<double>();
}

Result<QString> toString(const Json &value, const ValueName &what)
{
    if (!value.is_string()) {
        return failure(nullOrWrong(value, what, QStringLiteral("a text")));
    }
    return QString::fromStdString(value.get_ref<const std::string &>());
}

Result<bool> toBool(const Json &value, const ValueName &what)
{
    if (!value.is_boolean()) {
        return failure(nullOrWrong(value, what, QStringLiteral("a boolean")));
    }
    return value.get<bool>();
}

Result<Json> toList(const Json &value, const ValueName &what)
{
    if (!value.is_array()) {
        return failure(nullOrWrong(value, what, QStringLiteral("a list")));
    }
    return value;
}

Result<QDateTime> toSecondsTime(const Json &value, const ValueName &what)
{
    // Goes through the qint64 integer reader, so 1.5 or a value beyond qint64 fails before any
    // conversion to a time.
    const Result<qint64> seconds = toInt(value, what);
    if (!seconds) {
        return failure(seconds.error());
    }
    return ExtendedDateTime::fromSecondsSinceEpoch(*seconds);
}

Result<QDateTime> toMillisecondsTime(const Json &value, const ValueName &what)
{
    const Result<qint64> milliseconds = toInt(value, what);
    if (!milliseconds) {
        return failure(milliseconds.error());
    }
    return DateTimeJsonExtender::dateTimeFromJsonMSecs(*milliseconds);
}

Result<const Json *> member(const Json &object, std::string_view key)
{
    // optionalMember folds missing and null into nullptr, so the key is looked up again, only on
    // this failure path, to tell the two apart; a non-object failure passes through.
    const Result<const Json *> value = optionalMember(object, key);
    if (value && *value == nullptr) {
        const auto found = object.find(key);
        return failure(
            keyName(key) + (found == object.end() ? QStringLiteral(" is missing") : QStringLiteral(" is null")));
    }
    return value;
}

Result<const Json *> optionalMember(const Json &object, std::string_view key)
{
    if (!object.is_object()) {
        return failure(QStringLiteral("not an object where %1 was expected").arg(keyName(key)));
    }
    const auto found = object.find(key);
    // A null value counts as a missing key, which lets the optional readers give std::nullopt for
    // both.
    if (found == object.end() || found->is_null()) {
        return static_cast<const Json *>(nullptr);
    }
    return &*found;
}

Result<const Json *> item(const Json &array, std::size_t index)
{
    if (!array.is_array()) {
        return failure(QStringLiteral("not a list where %1 was expected").arg(indexName(index)));
    }
    // Checked first, so a short array fails with "item N is missing" instead of being indexed past
    // its end.
    if (index >= array.size()) {
        return failure(indexName(index) + QStringLiteral(" is missing"));
    }
    return &array[index];
}

Result<double> readReal(const Json &object, std::string_view key)
{
    return requiredOf<double>(member(object, key), ValueName::key(key), toReal);
}

Result<QString> readString(const Json &object, std::string_view key)
{
    return requiredOf<QString>(member(object, key), ValueName::key(key), toString);
}

Result<bool> readBool(const Json &object, std::string_view key)
{
    return requiredOf<bool>(member(object, key), ValueName::key(key), toBool);
}

Result<Json> readList(const Json &object, std::string_view key)
{
    return requiredOf<Json>(member(object, key), ValueName::key(key), toList);
}

Result<Json> readList(Json &&object, std::string_view key)
{
    const Result<const Json *> value = member(object, key);
    if (!value) {
        return failure(value.error());
    }
    // The type is checked before anything moves, so on failure the document is left as it was.
    if (!(*value)->is_array()) {
        return toList(**value, ValueName::key(key));
    }
    // Found again without const to move the array out; the document's value is left moved-from, so
    // the caller must not read that key afterwards.
    return std::move(*object.find(key));
}

Result<QDateTime> readSecondsTime(const Json &object, std::string_view key)
{
    return requiredOf<QDateTime>(member(object, key), ValueName::key(key), toSecondsTime);
}

Result<QDateTime> readMillisecondsTime(const Json &object, std::string_view key)
{
    return requiredOf<QDateTime>(member(object, key), ValueName::key(key), toMillisecondsTime);
}

Result<std::optional<double>> readOptionalReal(const Json &object, std::string_view key)
{
    return optionalOf<double>(optionalMember(object, key), ValueName::key(key), toReal);
}

Result<std::optional<QString>> readOptionalString(const Json &object, std::string_view key)
{
    return optionalOf<QString>(optionalMember(object, key), ValueName::key(key), toString);
}

Result<std::optional<bool>> readOptionalBool(const Json &object, std::string_view key)
{
    return optionalOf<bool>(optionalMember(object, key), ValueName::key(key), toBool);
}

Result<std::optional<QDateTime>> readOptionalSecondsTime(const Json &object, std::string_view key)
{
    return optionalOf<QDateTime>(optionalMember(object, key), ValueName::key(key), toSecondsTime);
}

Result<double> readRealAt(const Json &array, std::size_t index)
{
    return requiredOf<double>(item(array, index), ValueName::index(index), toReal);
}

Result<QString> readStringAt(const Json &array, std::size_t index)
{
    return requiredOf<QString>(item(array, index), ValueName::index(index), toString);
}

Result<bool> readBoolAt(const Json &array, std::size_t index)
{
    return requiredOf<bool>(item(array, index), ValueName::index(index), toBool);
}

Result<Json> readListAt(const Json &array, std::size_t index)
{
    return requiredOf<Json>(item(array, index), ValueName::index(index), toList);
}

Result<QDateTime> readSecondsTimeAt(const Json &array, std::size_t index)
{
    return requiredOf<QDateTime>(item(array, index), ValueName::index(index), toSecondsTime);
}

Result<std::optional<QDateTime>> readOptionalSecondsTimeAt(const Json &array, std::size_t index)
{
    // Unlike the optional key readers, a missing position still fails here; only a null item gives
    // std::nullopt, because item never returns nullptr.
    return optionalOf<QDateTime>(item(array, index), ValueName::index(index), toSecondsTime);
}

} // namespace JsonRead
