/*
 * Gives typed, by-name access to one result row, held either as a pointer to a SQLiteCpp statement
 * or as a list of QVariant values. A statement-backed row reads the statement's current column on
 * each call, so it shows this row only while the statement stays on it. copy() reads every column
 * into QVariants, so the row can be kept after the statement moves on. The checked getters look
 * the name up and compare the stored type with the one asked for, failing with a message naming
 * both; real also accepts integers.
 */
#include "database/sql_row.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Statement.h>

#include <sqlite3.h>

SqlRow::SqlRow(QStringList columns, QVariantList values)
    : m_columns(std::move(columns))
    , m_values(std::move(values))
{ }

// The statement is not owned; the row must not outlive it.
SqlRow::SqlRow(const QStringList &columns, const SQLite::Statement &statement)
    : m_columns(columns)
    , m_statement(&statement)
{ }

// A value-backed row is already independent and is returned as it is. Otherwise each column goes
// through valueAt: integer, real, text, blob, or an invalid QVariant for NULL.
SqlRow SqlRow::copy() const
{
    if (!m_statement) {
        return *this;
    }
    QVariantList values;
    values.reserve(m_columns.size());
    for (int index = 0; index < m_columns.size(); ++index) {
        values.append(valueAt(index));
    }
    return SqlRow(m_columns, std::move(values));
}

QString SqlRow::missingColumnFailure()
{
    return QStringLiteral("Pattern matching error");
}

bool SqlRow::contains(const QString &column) const
{
    return m_columns.contains(column);
}

// In a value-backed row, an index past the end of the value list fails like an unknown name; a
// statement-backed row relies on the column list matching the statement. With duplicate names the
// first one is used.
Result<int> SqlRow::indexOf(const QString &column) const
{
    const qsizetype index = m_columns.indexOf(column);
    if (index < 0 || (!m_statement && index >= m_values.size())) {
        return failure(missingColumnFailure());
    }
    return static_cast<int>(index);
}

// In a value-backed row only the four metatypes below count; any other, including an invalid
// QVariant, reads as Null.
SqlRow::Type SqlRow::typeAt(int index) const
{
    if (m_statement) {
        switch (m_statement->getColumn(index).getType()) {
        case SQLITE_INTEGER:
            return Type::Integer;
        case SQLITE_FLOAT:
            return Type::Real;
        case SQLITE_TEXT:
            return Type::Text;
        case SQLITE_BLOB:
            return Type::Blob;
        default:
            return Type::Null;
        }
    }
    switch (m_values.at(index).typeId()) {
    case QMetaType::LongLong:
        return Type::Integer;
    case QMetaType::Double:
        return Type::Real;
    case QMetaType::QString:
        return Type::Text;
    case QMetaType::QByteArray:
        return Type::Blob;
    default:
        return Type::Null;
    }
}

qint64 SqlRow::integerAt(int index) const
{
    return m_statement ? static_cast<qint64>(m_statement->getColumn(index).getInt64())
                       : m_values.at(index).toLongLong();
}

double SqlRow::realAt(int index) const
{
    return m_statement ? m_statement->getColumn(index).getDouble() : m_values.at(index).toDouble();
}

QString SqlRow::textAt(int index) const
{
    if (m_statement) {
        const SQLite::Column column = m_statement->getColumn(index);
        // The byte count is passed so the text is read at its stored length rather than up to a
        // NUL.
        return QString::fromUtf8(column.getText(), column.getBytes());
    }
    return m_values.at(index).toString();
}

QVariant SqlRow::valueAt(int index) const
{
    if (!m_statement) {
        return m_values.at(index);
    }
    switch (typeAt(index)) {
    case Type::Integer:
        return QVariant(integerAt(index));
    case Type::Real:
        return QVariant(realAt(index));
    case Type::Text:
        return QVariant(textAt(index));
    case Type::Blob: {
        const SQLite::Column column = m_statement->getColumn(index);
        return QVariant(QByteArray(static_cast<const char *>(column.getBlob()), column.getBytes()));
    }
    case Type::Null:
        break;
    }
    return QVariant();
}

// An unknown name gives an invalid QVariant, which looks the same as a NULL column.
QVariant SqlRow::value(const QString &column) const
{
    const Result<int> index = indexOf(column);
    return index ? valueAt(*index) : QVariant();
}

// names is indexed by Type's numeric value, so it needs Type's enumerators in the order Integer,
// Real, Text, Blob, Null.
QString SqlRow::typeFailure(const QString &column, const QString &expected, int index) const
{
    static const QString names[] = { QStringLiteral("integer"), QStringLiteral("real"), QStringLiteral("text"),
        QStringLiteral("blob"), QStringLiteral("null") };
    return QStringLiteral("Column \"%1\" holds %2 where %3 is expected")
        .arg(column, names[static_cast<int>(typeAt(index))], expected);
}

Result<QString> SqlRow::text(const QString &column) const
{
    const Result<int> index = indexOf(column);
    if (!index) {
        return failure(index.error());
    }
    if (typeAt(*index) != Type::Text) {
        return failure(typeFailure(column, QStringLiteral("text"), *index));
    }
    return textAt(*index);
}

Result<qint64> SqlRow::integer(const QString &column) const
{
    const Result<int> index = indexOf(column);
    if (!index) {
        return failure(index.error());
    }
    if (typeAt(*index) != Type::Integer) {
        return failure(typeFailure(column, QStringLiteral("integer"), *index));
    }
    return integerAt(*index);
}

// An integer column is accepted and converted, so 5 reads as 5.0; text, blob and null fail.
Result<double> SqlRow::real(const QString &column) const
{
    const Result<int> index = indexOf(column);
    if (!index) {
        return failure(index.error());
    }
    const Type type = typeAt(*index);
    if (type != Type::Real && type != Type::Integer) {
        return failure(typeFailure(column, QStringLiteral("real"), *index));
    }
    return type == Type::Real ? realAt(*index) : static_cast<double>(integerAt(*index));
}

// NULL gives no value rather than a failure; any other type that is not an integer fails.
Result<std::optional<qint64>> SqlRow::optionalInteger(const QString &column) const
{
    const Result<int> index = indexOf(column);
    if (!index) {
        return failure(index.error());
    }
    const Type type = typeAt(*index);
    if (type == Type::Null) {
        return std::optional<qint64>();
    }
    if (type != Type::Integer) {
        return failure(typeFailure(column, QStringLiteral("integer"), *index));
    }
    return std::optional<qint64>(integerAt(*index));
}
