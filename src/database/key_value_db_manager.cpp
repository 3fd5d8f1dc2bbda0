/*
 * Keeps one SQLite file per key/value table. A name from newDBName() becomes a path under the app
 * root, and connectDB() opens that file through Database::openShared with a rollback journal and
 * createTables as its creation step. The insert, update and count methods all go through the
 * shared Database handle in m_database, and fail with connectionNotFound() while it is null.
 * writeTable deletes the file and its journal and reconnects, so createTables lays the three
 * tables out afresh; it then writes every point and the description in one transaction.
 */
#include "database/key_value_db_manager.h"

#include "common/app_paths.h"
#include "database/database.h"
#include "database/db_info.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUuid>

namespace {

// The version the Database helper is told to expect; createTables writes it into dbinfo only as
// its last step.
constexpr int schemaVersion = 1;

// Reads COUNT(*) through the generic select. An empty result set counts as 0 rows, and a failed
// select passes its own error on. The table name only ever comes from tableName(), so no caller
// text reaches this SQL.
Result<qint64> countRows(const Database &database, KeyValueDBManager::Table table)
{
    const Result<QList<SqlRow>> rows = database.select(
        QStringLiteral("SELECT COUNT(*) AS row_count FROM %1").arg(KeyValueDBManager::tableName(table)));
    if (!rows) {
        return failure(rows.error());
    }
    if (rows->isEmpty()) {
        return 0;
    }
    return rows->first().integer(QStringLiteral("row_count"));
}

// Drops the changed-row count that Database::execute gives and keeps only success or its error, so
// the steps of createTables can share one Result<void>.
Result<void> execute(Database &database, const QString &sql)
{
    if (const Result<qint64> done = database.execute(sql); !done) {
        return failure(done.error());
    }
    return {};
}

// The one row a table of the layout starts with, unless it has one.
Result<void> insertWhenEmpty(Database &database, KeyValueDBManager::Table table, const ColumnValues &row)
{
    // Counting first makes the step repeatable: a table that already has a row, for example from
    // an earlier run, is left as it is, so this step never adds a second row.
    const Result<qint64> rows = countRows(database, table);
    if (!rows) {
        return failure(rows.error());
    }
    if (*rows >= 1) {
        return {};
    }
    if (const Result<qint64> inserted = database.insertOrReplace(KeyValueDBManager::tableName(table), row);
        !inserted) {
        return failure(inserted.error());
    }
    return {};
}

// The layout the logger reads: the version row, the description row and the points.
Result<void> createTables(Database &database)
{
    using Table = KeyValueDBManager::Table;
    // A description row with no name, the current UTC time and unit 0. It is inserted only into an
    // empty key_value_table_info, and writeTable later overwrites it through
    // updateKeyValueTableInfo.
    const DBKeyValueTableInfo unnamed { QString(), QDateTime::currentDateTimeUtc(), 0 };
    // Each step runs only while the previous one succeeded, so the first failure is the one
    // returned and no later table is created.
    Result<void> step = execute(database, QStringLiteral("CREATE TABLE IF NOT EXISTS dbinfo (ver INTEGER)"));
    if (step) {
        // The version row starts at 0 and is raised to schemaVersion only by the last step, after
        // every table exists.
        step = insertWhenEmpty(database, Table::DBInfo, DBInfo { 0 }.toMap());
    }
    if (step) {
        step = execute(database,
            QStringLiteral("CREATE TABLE IF NOT EXISTS key_value_table_info (table_name TEXT, "
                           "table_creation_timestamp DATE, unit_of_key_value INTEGER NOT NULL DEFAULT(0))"));
    }
    if (step) {
        step = insertWhenEmpty(database, Table::TableInfo, unnamed.toMap());
    }
    if (step) {
        // PRIMARY KEY on an INTEGER column makes table_key the rowid. So insertOrReplace of a
        // level already present replaces that row, and the row id it returns is the level.
        step = execute(database,
            QStringLiteral("CREATE TABLE IF NOT EXISTS key_value_list (table_key INTEGER NOT NULL, "
                           "table_value REAL NOT NULL, PRIMARY KEY(table_key))"));
    }
    if (step) {
        // An update without a condition touches every row of dbinfo, which holds just the one row
        // inserted above.
        const Result<qint64> updated = database.update(QStringLiteral("dbinfo"), DBInfo { schemaVersion }.toMap());
        if (!updated) {
            step = failure(updated.error());
        }
    }
    return step;
}

// Relative to AppPaths::root(); filePath joins it with the file name.
QString folderName()
{
    return QStringLiteral("databases/key_value_db");
}

} // namespace

KeyValueDBManager::KeyValueDBManager() = default;

KeyValueDBManager::~KeyValueDBManager() = default;

// The uuid's 8-4-4-4-12 hex groups joined by '_' are exactly the form isDBName accepts, so every
// generated name passes setDBName.
QString KeyValueDBManager::newDBName()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).replace(QLatin1Char('-'), QLatin1Char('_'));
}

bool KeyValueDBManager::isDBName(const QString &name)
{
    // Anchored as a whole: "$" alone would let a trailing line break through.
    static const QRegularExpression form(QRegularExpression::anchoredPattern(
        QStringLiteral("[0-9a-f]{8}_[0-9a-f]{4}_[0-9a-f]{4}_[0-9a-f]{4}_[0-9a-f]{12}")));
    return form.match(name).hasMatch();
}

QString KeyValueDBManager::connectionNotFound()
{
    return QStringLiteral("DB connection not found!");
}

// The only source of table names for this file's SQL. Each enumerator has a case, so the end is
// reached only with a value outside the enum.
QString KeyValueDBManager::tableName(Table table)
{
    switch (table) {
    case Table::DBInfo:
        return QStringLiteral("dbinfo");
    case Table::TableInfo:
        return QStringLiteral("key_value_table_info");
    case Table::KeyValueList:
        return QStringLiteral("key_value_list");
    }
    Q_UNREACHABLE();
    return {};
}

// Guards the path: filePath appends the name to a folder, so only uuid-form names, which have no
// separators or dots, ever reach it.
bool KeyValueDBManager::setDBName(const QString &name)
{
    if (!isDBName(name)) {
        return false;
    }
    m_dbName = name;
    return true;
}

Result<void> KeyValueDBManager::connectDB()
{
    // The old handle goes first, so a failure below leaves the manager with no connection rather
    // than with the previous file's.
    m_database.reset();
    const Result<QString> path = filePath();
    if (!path) {
        return failure(path.error());
    }
    // Set before opening, so after a failed open dbPath() still names the file that failed.
    m_dbPath = *path;
    Database::Schema schema;
    schema.version = schemaVersion;
    // In this mode the only side file is "<path>-journal", the one writeTable removes along with
    // the database.
    schema.journalMode = Database::JournalMode::Rollback;
    // Only a create hook is given; no upgrade step is set for this file.
    schema.create = createTables;
    Result<std::shared_ptr<Database>> opened = Database::openShared(m_dbPath, schema);
    if (!opened) {
        return failure(opened.error());
    }
    m_database = std::move(*opened);
    return {};
}

Result<void> KeyValueDBManager::writeTable(const QList<DBKeyValue> &points, const DBKeyValueTableInfo &info)
{
    const Result<QString> path = filePath();
    if (!path) {
        return failure(path.error());
    }
    // A fresh file: reopening the old one would keep the points of levels the new table lacks.
    m_database.reset();
    // Removes the database and its rollback journal, so that a leftover journal is not taken as
    // belonging to the new file of the same name.
    for (const QString &old : { *path, QString(*path + QStringLiteral("-journal")) }) {
        QFile file(old);
        // A missing file is no error. A file that exists and cannot be removed stops the write,
        // with m_dbPath set to it and no connection open.
        if (file.exists() && !file.remove()) {
            m_dbPath = *path;
            return failure(file.errorString());
        }
    }
    // The reconnect recreates the file through createTables, so it starts with the placeholder
    // description row and no points.
    if (Result<void> connected = connectDB(); !connected) {
        return connected;
    }
    // The rows are built before the transaction, so the lambda does nothing but write.
    QList<ColumnValues> rows;
    rows.reserve(points.size());
    for (const DBKeyValue &point : points) {
        rows.append(point.toMap());
    }
    // The lambda returns the first failure of its two writes, so the points and the description
    // are committed together or not at all.
    return m_database->transaction([&]() -> Result<void> {
        if (const Result<qint64> inserted = m_database->insertOrReplaceAll(tableName(Table::KeyValueList), rows);
            !inserted) {
            return failure(inserted.error());
        }
        // Overwrites the placeholder description row that createTables inserted into the new file.
        if (const Result<qint64> updated = updateKeyValueTableInfo(info); !updated) {
            return failure(updated.error());
        }
        return {};
    });
}

// A name must be set and the documents folder known before any path is built. Example: the name N
// gives <root>/databases/key_value_db/N.db.
Result<QString> KeyValueDBManager::filePath() const
{
    if (m_dbName.isEmpty()) {
        return failure(QStringLiteral("No valid name is set for the key/value table file"));
    }
    if (AppPaths::documents().isEmpty()) {
        return failure(QStringLiteral("The documents folder is not available"));
    }
    return QDir(QDir(AppPaths::root()).filePath(folderName())).filePath(m_dbName + QStringLiteral(".db"));
}

// Needs a connection; the write replaces any point already stored at the same level.
Result<qint64> KeyValueDBManager::insertKeyValue(const DBKeyValue &point)
{
    if (!m_database) {
        return failure(connectionNotFound());
    }
    return m_database->insertOrReplace(tableName(Table::KeyValueList), point.toMap());
}

Result<qint64> KeyValueDBManager::updateKeyValueTableInfo(const DBKeyValueTableInfo &info)
{
    if (!m_database) {
        return failure(connectionNotFound());
    }
    return m_database->update(tableName(Table::TableInfo), info.toMap());
}

// Delegates to countRows on the open connection, which gives 0 for an empty table.
Result<qint64> KeyValueDBManager::getTableRecordCount(Table table) const
{
    if (!m_database) {
        return failure(connectionNotFound());
    }
    return countRows(*m_database, table);
}
