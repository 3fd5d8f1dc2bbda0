#pragma once

#include "common/result.h"

#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <optional>

// One result row of a query, read by column name. Values are held as SQLite stored them: qint64 for
// INTEGER, double for REAL, QString for TEXT, QByteArray for BLOB and a null QVariant for NULL.
class SqlRow
{
public:
    SqlRow(QStringList columns, QVariantList values);

    bool contains(const QString &column) const;
    // The stored value; a null QVariant for NULL or a missing column.
    QVariant value(const QString &column) const;

    // A missing column fails with "Pattern matching error"; a value of another type (NULL included)
    // fails with a text naming the column, the type expected and the type found.
    Result<QString> text(const QString &column) const;
    Result<qint64> integer(const QString &column) const;
    // A REAL or an INTEGER column.
    Result<double> real(const QString &column) const;
    // As integer(), but NULL gives none.
    Result<std::optional<qint64>> optionalInteger(const QString &column) const;

    static QString missingColumnFailure();

private:
    Result<QVariant> find(const QString &column) const;

    QStringList m_columns;
    QVariantList m_values;
};
