/*
 * Keeps one station's system-log file. setDBName accepts a name, and a connect call then opens
 * <databases>/systemlogs/<name>.db with a one-table schema; every query runs on m_database and
 * fails until it is set. connectDB uses the shared per-thread connection in the databases folder
 * of now, while connectDBIn opens a private connection in a folder the caller gives, as a file
 * worker does.
 */
#include "database/db_system_logs_manager.h"

#include "common/app_paths.h"
#include "database/database.h"
#include "database/record_db_manager.h"

#include <QDir>

namespace {

constexpr int schemaVersion = 1;

QString databasesFolder()
{
    return QDir(AppPaths::root()).filePath(QStringLiteral("databases"));
}

QString folderIn(const QString &databases)
{
    return QDir(databases).filePath(QStringLiteral("systemlogs"));
}

// The key is id and creation time together, so one id at two different times makes two entries.
Result<void> createTable(Database &database)
{
    const Result<qint64> created = database.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS systemlogs ("
                                                                   "id INTEGER NOT NULL, "
                                                                   "created_at timestamp NOT NULL, "
                                                                   "created_by TEXT NOT NULL, "
                                                                   "ip_address TEXT NOT NULL, "
                                                                   "action_type INTEGER NOT NULL, "
                                                                   "action_data_as_json TEXT NOT NULL, "
                                                                   "PRIMARY KEY (id, created_at))"));
    if (!created) {
        return failure(created.error());
    }
    return {};
}

} // namespace

DBSystemLogsManager::DBSystemLogsManager() = default;

DBSystemLogsManager::~DBSystemLogsManager() = default;

QString DBSystemLogsManager::connectionNotFound()
{
    return QStringLiteral("DB connection not found!");
}

QString DBSystemLogsManager::noValidNameText()
{
    return QStringLiteral("No valid database name is set for the station's system logs");
}

// A rejected name leaves the old name and any open connection untouched, so the manager may still
// be connected to the previous file.
bool DBSystemLogsManager::setDBName(const QString &name)
{
    if (!RecordDBManager::isSafeDBName(name)) {
        return false;
    }
    m_dbName = name;
    return true;
}

// Uses the folder of now, so after connectDBIn or a change of folder it may name a different file
// from the one that is open.
QString DBSystemLogsManager::dbPath() const
{
    if (m_dbName.isEmpty()) {
        return {};
    }
    return QDir(folderIn(databasesFolder())).filePath(m_dbName + QStringLiteral(".db"));
}

Result<void> DBSystemLogsManager::connectDB()
{
    return connectTo(databasesFolder(), true);
}

Result<void> DBSystemLogsManager::connectDBIn(const QString &databasesFolder)
{
    return connectTo(databasesFolder, false);
}

Result<void> DBSystemLogsManager::connectTo(const QString &databasesFolder, bool shared)
{
    // The connection is dropped before any check, so a failed connect never leaves queries running
    // on the file opened before.
    m_database.reset();
    if (m_dbName.isEmpty()) {
        return failure(noValidNameText());
    }
    Database::Schema schema;
    schema.version = schemaVersion;
    schema.journalMode = Database::JournalMode::Wal;
    schema.create = createTable;
    const QString path = QDir(folderIn(databasesFolder)).filePath(m_dbName + QStringLiteral(".db"));
    // Both kinds end up in the one shared_ptr member: the shared connection as it is given, the
    // unique one converted. Queries therefore need not know which kind they hold.
    if (shared) {
        Result<std::shared_ptr<Database>> opened = Database::openShared(path, schema);
        if (!opened) {
            return failure(opened.error());
        }
        m_database = std::move(*opened);
        return {};
    }
    Result<std::unique_ptr<Database>> opened = Database::open(path, schema);
    if (!opened) {
        return failure(opened.error());
    }
    m_database = std::move(*opened);
    return {};
}

Result<QList<DBSystemLogs>> DBSystemLogsManager::getAllSystemLogs() const
{
    if (!m_database) {
        return failure(connectionNotFound());
    }
    // fromRow serves as the reader, so a single malformed row fails the whole list.
    return m_database->selectAs<DBSystemLogs>(
        QStringLiteral("SELECT * FROM systemlogs ORDER BY created_at, id"), {}, &DBSystemLogs::fromRow);
}

Result<std::optional<DBSystemLogs>> DBSystemLogsManager::getLastSystemLogsByTimestamp() const
{
    if (!m_database) {
        return failure(connectionNotFound());
    }
    // Ordered by rowid, not by created_at: an entry refreshed in place keeps its rowid, so this
    // gives the entry that was inserted last.
    const Result<QList<SqlRow>> rows
        = m_database->select(QStringLiteral("SELECT * FROM systemlogs ORDER BY rowid DESC LIMIT 1"));
    if (!rows) {
        return failure(rows.error());
    }
    if (rows->isEmpty()) {
        return std::optional<DBSystemLogs>();
    }
    const Result<DBSystemLogs> last = DBSystemLogs::fromRow(rows->first());
    if (!last) {
        return failure(last.error());
    }
    return std::optional(*last);
}

Result<DBSystemLogsManager::Stored> DBSystemLogsManager::insertSystemLogs(const QList<DBSystemLogs> &entries)
{
    if (!m_database) {
        return failure(connectionNotFound());
    }
    // The columns in the order of DBSystemLogs::toMap().
    const QString insert = QStringLiteral("INSERT OR IGNORE INTO systemlogs (id, created_at, created_by, ip_address, "
                                          "action_type, action_data_as_json) VALUES (?, ?, ?, ?, ?, ?)");
    // An update keeps the row's rowid, which orders the rows by when they were first written.
    const QString refresh = QStringLiteral("UPDATE systemlogs SET created_by = ?3, ip_address = ?4, action_type = ?5, "
                                           "action_data_as_json = ?6 WHERE id = ?1 AND created_at = ?2 AND "
                                           "(created_by IS NOT ?3 OR ip_address IS NOT ?4 OR action_type IS NOT ?5 "
                                           "OR action_data_as_json IS NOT ?6)");
    Stored stored;
    const Result<void> done = m_database->transaction([&]() -> Result<void> {
        for (const DBSystemLogs &entry : entries) {
            QVariantList values;
            // The six values are bound in toMap's iteration order, and both statements rely on it:
            // ?1 and ?2 are id and created_at in the update's WHERE.
            for (const auto &[column, value] : entry.toMap()) {
                values.append(value);
            }
            const Result<qint64> added = m_database->execute(insert, values);
            if (!added) {
                return failure(added.error());
            }
            // Example: a page with one new entry, one held entry whose action data changed and one
            // held entry sent unchanged gives added 1 and refreshed 1.
            if (*added > 0) {
                ++stored.added;
                continue;
            }
            // Runs only when the insert was ignored. The IS NOT tests make an unchanged entry
            // match no row, so it adds 0 to refreshed.
            const Result<qint64> refreshed = m_database->execute(refresh, values);
            if (!refreshed) {
                return failure(refreshed.error());
            }
            stored.refreshed += static_cast<int>(*refreshed);
        }
        return {};
    });
    // A failing statement returns from the body, so the whole page is rolled back and no partial
    // counts come back.
    if (!done) {
        return failure(done.error());
    }
    return stored;
}
