#include "database/sql_row.h"

namespace {
QString storedTypeName(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::LongLong:
        return QStringLiteral("integer");
    case QMetaType::Double:
        return QStringLiteral("real");
    case QMetaType::QString:
        return QStringLiteral("text");
    case QMetaType::QByteArray:
        return QStringLiteral("blob");
    default:
        return QStringLiteral("null");
    }
}

QString typeFailure(const QString &column, const QString &expected, const QVariant &found)
{
    return QStringLiteral("Column \"%1\" holds %2 where %3 is expected").arg(column, storedTypeName(found), expected);
}
} // namespace

SqlRow::SqlRow(QStringList columns, QVariantList values)
    : m_columns(std::move(columns))
    , m_values(std::move(values))
{
}

QString SqlRow::missingColumnFailure()
{
    return QStringLiteral("Pattern matching error");
}

bool SqlRow::contains(const QString &column) const
{
    return m_columns.contains(column);
}

QVariant SqlRow::value(const QString &column) const
{
    return find(column).value_or(QVariant());
}

Result<QVariant> SqlRow::find(const QString &column) const
{
    const qsizetype index = m_columns.indexOf(column);
    if (index < 0 || index >= m_values.size()) {
        return failure(missingColumnFailure());
    }
    return m_values.at(index);
}

Result<QString> SqlRow::text(const QString &column) const
{
    const Result<QVariant> value = find(column);
    if (!value) {
        return failure(value.error());
    }
    if (value->typeId() != QMetaType::QString) {
        return failure(typeFailure(column, QStringLiteral("text"), *value));
    }
    return value->toString();
}

Result<qint64> SqlRow::integer(const QString &column) const
{
    const Result<QVariant> value = find(column);
    if (!value) {
        return failure(value.error());
    }
    if (value->typeId() != QMetaType::LongLong) {
        return failure(typeFailure(column, QStringLiteral("integer"), *value));
    }
    return value->toLongLong();
}

Result<double> SqlRow::real(const QString &column) const
{
    const Result<QVariant> value = find(column);
    if (!value) {
        return failure(value.error());
    }
    if (value->typeId() != QMetaType::Double && value->typeId() != QMetaType::LongLong) {
        return failure(typeFailure(column, QStringLiteral("real"), *value));
    }
    return value->toDouble();
}

Result<std::optional<qint64>> SqlRow::optionalInteger(const QString &column) const
{
    const Result<QVariant> value = find(column);
    if (!value) {
        return failure(value.error());
    }
    if (!value->isValid()) {
        return std::optional<qint64>();
    }
    if (value->typeId() != QMetaType::LongLong) {
        return failure(typeFailure(column, QStringLiteral("integer"), *value));
    }
    return std::optional<qint64>(value->toLongLong());
}
