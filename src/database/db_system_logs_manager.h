#pragma once

#include "common/result.h"
#include "database/db_system_logs.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class Database;

// One station's local copy of its logger's system log, "<documents>/stelvane/databases/systemlogs/
// <name>.db", so the log can be browsed without the logger and a download asks only for what is new.
// Every query fails with "DB connection not found!" until connectDB() has succeeded.
class DBSystemLogsManager
{
public:
    DBSystemLogsManager();
    ~DBSystemLogsManager();

    DBSystemLogsManager(const DBSystemLogsManager &) = delete;
    DBSystemLogsManager &operator=(const DBSystemLogsManager &) = delete;

    // The name is the station's uuid from the logger and becomes a file name: accepted on the same
    // terms as the station's record file. Anything else (the empty name included) returns false and
    // keeps the previous name.
    bool setDBName(const QString &name);
    QString dbName() const { return m_dbName; }
    // The file for the accepted name, whether open or not; empty while no name is set.
    QString dbPath() const;

    // Opens or creates the file and its folders; managers of one file share one connection. Fails
    // without an accepted name, and with the failure of any step; the manager then stays without a
    // connection.
    Result<void> connectDB();
    // The same in the given databases folder, on a connection of this manager's own: a worker's.
    Result<void> connectDBIn(const QString &databasesFolder);
    bool isConnected() const { return m_database != nullptr; }

    // Every stored entry, oldest first (entries of one millisecond by id).
    Result<QList<DBSystemLogs>> getAllSystemLogs() const;
    // The entry written last; none when the table is empty.
    Result<std::optional<DBSystemLogs>> getLastSystemLogsByTimestamp() const;
    // What storing a page did: entries that were not held, and held ones (same id and time) whose
    // other values the logger now sends changed.
    struct Stored
    {
        int added = 0;
        int refreshed = 0;
    };
    // Stores the entries of one page in one transaction, in their order. A new entry is appended; a
    // held one is brought up to date in place, so it keeps its place in the order of writing and
    // the entry written last stays the newest one added. A held entry sent unchanged is left alone.
    Result<Stored> insertSystemLogs(const QList<DBSystemLogs> &entries);

    static QString connectionNotFound();
    // Why connecting without an accepted name fails.
    static QString noValidNameText();

private:
    Result<void> connectTo(const QString &databasesFolder, bool shared);

    QString m_dbName;
    std::shared_ptr<Database> m_database;
};
