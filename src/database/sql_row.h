#pragma once

#include "common/result.h"

#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace SQLite {
class Statement;
}

// One result row of a query, read by column name. Values are as SQLite stored them: qint64 for
// INTEGER, double for REAL, QString for TEXT, QByteArray for BLOB and a null QVariant for NULL.
//
// A row handed to a Database::forEachRow callback reads the running statement directly and is valid
// only during that call (large reads then build no intermediate values); copy() keeps it.
class SqlRow
{
public:
    SqlRow(QStringList columns, QVariantList values);
    SqlRow(const QStringList &columns, const SQLite::Statement &statement);

    // A row that holds its own values.
    SqlRow copy() const;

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
    enum class Type { Integer, Real, Text, Blob, Null };

    Result<int> indexOf(const QString &column) const;
    Type typeAt(int index) const;
    QVariant valueAt(int index) const;
    qint64 integerAt(int index) const;
    double realAt(int index) const;
    QString textAt(int index) const;
    QString typeFailure(const QString &column, const QString &expected, int index) const;

    QStringList m_columns;
    QVariantList m_values;
    const SQLite::Statement *m_statement = nullptr;
};
