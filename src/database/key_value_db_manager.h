#pragma once

#include "common/result.h"
#include "database/db_key_value.h"
#include "database/db_key_value_table_info.h"

#include <QList>
#include <QString>

#include <memory>

class Database;

// One key/value rating table as the logger takes it: a small SQLite file,
// "<documents>/stelvane/databases/key_value_db/<name>.db", uploaded alone. It keeps SQLite's
// rollback journal, so every committed row is in the file itself (never in a "-wal" beside it).
// The name is the one the table screen makes for each chosen file (newDBName()); nothing else
// becomes a path or an upload name. Writes fail with connectionNotFound() until connectDB() has
// succeeded.
class KeyValueDBManager
{
public:
    // The three tables of the file; no other name reaches SQL.
    enum class Table {
        DBInfo,
        TableInfo,
        KeyValueList,
    };

    KeyValueDBManager();
    ~KeyValueDBManager();

    KeyValueDBManager(const KeyValueDBManager &) = delete;
    KeyValueDBManager &operator=(const KeyValueDBManager &) = delete;

    // A fresh name: a random uuid with "_" in place of "-".
    static QString newDBName();
    // Whether the name has the form newDBName() gives.
    static bool isDBName(const QString &name);

    // Accepts only a name of newDBName()'s form; anything else (the empty name included) gives
    // false and keeps the previous name.
    bool setDBName(const QString &name);
    QString dbName() const { return m_dbName; }
    // The path connectDB() built last; empty before.
    QString dbPath() const { return m_dbPath; }

    // Opens or creates the file of the current name, with its folders. The path is kept once it
    // is built, even when opening then fails; the manager is then without a connection.
    Result<void> connectDB();
    bool isConnected() const { return m_database != nullptr; }

    // Writes one whole table into a fresh file of the current name (an older file of that name is
    // replaced, so no point of an earlier import survives): every point in order, a later point of
    // the same level replacing an earlier one, then the table's description, all in one
    // transaction. On a failure the file holds no point.
    Result<void> writeTable(const QList<DBKeyValue> &points, const DBKeyValueTableInfo &info);

    // Inserts one point, replacing the point of the same level. A level with a fraction is refused
    // by SQLite. Gives the row id (the level).
    Result<qint64> insertKeyValue(const DBKeyValue &point);
    // Sets the one description row; gives the number of rows changed.
    Result<qint64> updateKeyValueTableInfo(const DBKeyValueTableInfo &info);
    Result<qint64> getTableRecordCount(Table table) const;

    static QString connectionNotFound();
    static QString tableName(Table table);

private:
    Result<QString> filePath() const;

    QString m_dbName;
    QString m_dbPath;
    std::shared_ptr<Database> m_database;
};
