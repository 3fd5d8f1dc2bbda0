/*
 * Gives each Qt value its JSON form for the logger's documents. Every optional overload turns an
 * empty optional into JSON null and otherwise calls the plain overload; dump turns the finished
 * document into bytes.
 */
#include "apimodels/json_write.h"

#include "extension/extended_date_time.h"

namespace JsonWrite {

Json text(const QString &value)
{
    // toStdString converts to UTF-8, the encoding that the JSON text carries.
    return value.toStdString();
}

Json text(const std::optional<QString> &value)
{
    return value ? text(*value) : Json();
}

Json real(double value)
{
    // A double held in the document is always written with a fraction ("5.0").
    return Json(value);
}

Json real(const std::optional<double> &value)
{
    return value ? real(*value) : Json();
}

Json integer(qint64 value)
{
    return Json(static_cast<std::int64_t>(value));
}

Json integer(const std::optional<qint64> &value)
{
    return value ? integer(*value) : Json();
}

Json seconds(const QDateTime &value)
{
    // The result goes through integer(), so a time is written as a whole number, never with a
    // fraction.
    return integer(ExtendedDateTime::toSecondsSinceEpoch(value));
}

Json seconds(const std::optional<QDateTime> &value)
{
    return value ? seconds(*value) : Json();
}

Json milliseconds(const QDateTime &value)
{
    return integer(value.toMSecsSinceEpoch());
}

QByteArray dump(const Json &value)
{
    // An indent of -1 gives compact text, and ensure_ascii false keeps non-ASCII characters as
    // UTF-8. The replace handler puts U+FFFD in place of invalid UTF-8 rather than throwing.
    return QByteArray::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

} // namespace JsonWrite
