#pragma once

#include "common/result.h"
#include "database/column_values.h"
#include "database/sql_row.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace SQLite {
class Database;
class Statement;
}

// One open SQLite file of the application. Every statement is prepared with its values bound, never
// spliced into the SQL; table and column names given to the helpers below must match
// isSafeIdentifier(). Failures of SQLite come back as their own text. A Database is used by one
// thread at a time (SQLite's own locking per call is left out): the thread that opened it, or one
// background thread after another when its owner hands it on; other owners open their own.
class Database
{
public:
    enum class JournalMode {
        // Write-ahead logging: readers go on while another connection writes. Most files.
        Wal,
        // SQLite's default rollback journal: every committed row is in the file itself, so the file
        // can be copied or uploaded on its own.
        Rollback,
    };

    struct Schema
    {
        // Kept in PRAGMA user_version; 0 means a new file.
        int version = 1;
        JournalMode journalMode = JournalMode::Wal;
        // Builds the newest schema on a new file, inside the opening transaction.
        std::function<Result<void>(Database &)> create;
        // Moves an older file up one version, from `fromVersion` to fromVersion + 1, inside the opening
        // transaction; called once per missing step.
        std::function<Result<void>(Database &, int fromVersion)> upgrade;
        // Runs on every open after creation or upgrade (for example CREATE INDEX IF NOT EXISTS).
        std::function<Result<void>(Database &)> prepare;
        // How long a statement waits for another connection's lock before it fails.
        int busyTimeoutMilliseconds = 5000;
    };

    // Sets SQLite up for this program, once; before SQLite is first used (at start-up), or it
    // changes nothing. Opening a file does it too.
    static void prepareEngine();

    // Opens or creates the file (and its missing folders), sets its journal mode and brings its
    // schema to `schema.version`. A file with a newer version than the schema's is opened unchanged.
    // An existing file that cannot be opened for writing (a read-only folder or file, a full disk)
    // is opened for reading when its schema needs no step: isReadOnly() then tells so, and why.
    // Failures carry SQLite's own text ("file is not a database", "database or disk is full").
    static Result<std::unique_ptr<Database>> open(const QString &path, const Schema &schema);
    // The same, as one connection per file for the managers that share a file: while a connection to
    // the path opened here is still owned, opening the path again gives that connection, without
    // running any schema step again. The connection closes when its last owner lets go of it. The
    // connections are kept per thread, since a connection serves only the thread that opened it.
    static Result<std::shared_ptr<Database>> openShared(const QString &path, const Schema &schema);
    ~Database();

    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    QString path() const { return m_path; }
    // Whether the file was opened for reading only, since it could not be opened for writing.
    bool isReadOnly() const { return !m_readOnlyReason.isEmpty(); }
    // Why the file could not be opened for writing; empty when it was.
    QString readOnlyReason() const { return m_readOnlyReason; }

    // Runs one statement with positional arguments; gives the number of rows changed.
    Result<qint64> execute(const QString &sql, const QVariantList &arguments = {});

    // INSERT OR REPLACE of one row; gives its row id.
    Result<qint64> insertOrReplace(const QString &table, const ColumnValues &row);
    // The same for many rows with the same columns, one prepared statement and one transaction (or
    // the caller's); gives the row id of the last row, 0 when there is none.
    Result<qint64> insertOrReplaceAll(const QString &table, const QList<ColumnValues> &rows);
    // The same for `count` rows whose values `values(row, list)` appends to the list in the order of
    // `columns`: no map is built for each row of a long list.
    Result<qint64> insertOrReplaceRows(const QString &table, const QStringList &columns, qsizetype count,
        const std::function<Result<void>(qsizetype row, QVariantList &values)> &values);

    // UPDATE table SET <columns> [WHERE <where>]; `where` is SQL text of the program with `?`
    // placeholders for `whereArguments`. Gives the number of rows changed.
    Result<qint64> update(const QString &table, const ColumnValues &values, const QString &where = {},
        const QVariantList &whereArguments = {});

    Result<QList<SqlRow>> select(const QString &sql, const QVariantList &arguments = {}) const;
    // Reads every row with `read`; the first failure ends the read with that failure.
    template <typename T>
    Result<QList<T>> selectAs(
        const QString &sql, const QVariantList &arguments, const std::function<Result<T>(const SqlRow &)> &read) const
    {
        QList<T> list;
        const Result<void> done = forEachRow(sql, arguments, [&](const SqlRow &row) -> Result<void> {
            Result<T> item = read(row);
            if (!item) {
                return failure(item.error());
            }
            list.append(std::move(*item));
            return {};
        });
        if (!done) {
            return failure(done.error());
        }
        return list;
    }
    Result<void> forEachRow(const QString &sql, const QVariantList &arguments,
        const std::function<Result<void>(const SqlRow &)> &each) const;

    // Runs `body` in one write transaction, committed when it succeeds and rolled back when it fails.
    // Inside another transaction of this connection the body simply joins it.
    Result<void> transaction(const std::function<Result<void>()> &body);

    // Runs `use` with the statement of `sql`, a constant text of the program with `?` placeholders:
    // prepared on its first use and kept with the connection, so that rows written again and again
    // (the pages of a download) neither prepare it anew nor go through a list of values each. `use`
    // binds and runs it; what SQLite throws becomes the failure.
    Result<void> withStatement(const char *sql, const std::function<Result<void>(SQLite::Statement &)> &use);

    // The stored PRAGMA user_version.
    Result<int> userVersion() const;

    // Letters, digits and '_', not starting with a digit, at most 64 characters.
    static bool isSafeIdentifier(const QString &name);

private:
    Database(const QString &path, std::unique_ptr<SQLite::Database> connection);
    static Result<std::unique_ptr<Database>> openWritable(const QString &path, const Schema &schema);
    static Result<std::unique_ptr<Database>> openForReading(
        const QString &path, const Schema &schema, const QString &reason);
    Result<void> bringToVersion(const Schema &schema);

    QString m_path;
    std::unique_ptr<SQLite::Database> m_connection;
    // Declared after the connection: they are finalized before it closes.
    std::unordered_map<std::string, std::unique_ptr<SQLite::Statement>> m_statements;
    bool m_inTransaction = false;
    QString m_readOnlyReason;
};
