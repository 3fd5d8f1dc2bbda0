#pragma once

#include "common/result.h"
#include "database/mc_instant_value.h"
#include "database/mc_station.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class Database;
class SecretStore;

// The saved stations of the station list, "<documents>/stelvane/databases/multi_connection/
// multi_connection.db", and their passwords. A password is kept in the secret store under an entry
// named by the station's uuid and never in the file; a clear password that an earlier version left in
// the file is moved to the secret store, and erased from the file, the first time it is read. Where
// the secret store cannot keep a password, nothing is written in its place: the write says so, and
// a clear password from an earlier version stays where it was until it can be moved.
//
// Every station list screen has its own manager; they share one connection to the file, so the
// statements of all of them run in the order they are made. Every operation but connectDB fails with
// "DB connection not found!" until connectDB has succeeded.
class MultiConnectionDBManager
{
public:
    struct InsertedStation
    {
        qint64 rowId = 0;
        // False: the secret store could not keep the password, so the station is saved without it
        // and the user is to be told.
        bool passwordKept = true;
    };

    explicit MultiConnectionDBManager(SecretStore &secretStore);
    ~MultiConnectionDBManager();

    MultiConnectionDBManager(const MultiConnectionDBManager &) = delete;
    MultiConnectionDBManager &operator=(const MultiConnectionDBManager &) = delete;

    static QString dbPath();
    // The secret store entry of a station's password.
    static QString passwordKey(const QString &uuid);

    // Opens or creates the file at version 4, upgrading files of versions 1 to 3. A file that
    // cannot be written is opened for reading (Database::open).
    Result<void> connectDB();
    bool isConnected() const { return m_database != nullptr; }
    // Why the open file can only be read; empty when it can be written.
    QString readOnlyReason() const;

    // Every saved station in row order (a replaced row counts as newly inserted), with its password.
    // A NULL in a nullable column reads as that column's default, and the last contact as unknown.
    QCoro::Task<Result<QList<MCStation>>> getDBStations();
    // After getDBStations: whether a clear password from an earlier version could not be moved to
    // the secret store (it was used, and stays in the file until it can be moved).
    bool hasUnprotectedPasswords() const { return *m_hasUnprotectedPasswords; }

    // The saved instant values of every station, in row order.
    Result<QList<MCInstantValue>> getMCInstantValue() const;

    // Inserts the station, replacing a saved station of the same uuid, and keeps its password.
    QCoro::Task<Result<InsertedStation>> insertDBStations(MCStation station);
    // Adds one instant value row.
    Result<qint64> insertMCInstantValue(const MCInstantValue &value);
    // Writes every column of the station's row but the password, which only an insert sets; gives
    // the number of rows changed (0 when the station is not saved).
    Result<qint64> updateMCStation(const MCStation &station);
    // Replaces the saved instant values of the station with `values`, all or nothing.
    Result<void> updateMCInstantValue(const QList<MCInstantValue> &values, const QString &uuid);
    // Removes the station's row and forgets its password; gives the number of rows removed.
    QCoro::Task<Result<qint64>> remove(MCStation station);
    // Removes every saved instant value of the value's station; gives the number of rows removed.
    Result<qint64> removeMCInstantValue(const MCInstantValue &value);
    // Runs `body`, writes of this manager, in one transaction: all or nothing, and one commit for
    // many writes.
    Result<void> transaction(const std::function<Result<void>()> &body);

private:
    SecretStore &m_secretStore;
    std::shared_ptr<Database> m_database;
    // Shared with a running getDBStations, which may end after this manager is gone.
    std::shared_ptr<bool> m_hasUnprotectedPasswords = std::make_shared<bool>(false);
};
