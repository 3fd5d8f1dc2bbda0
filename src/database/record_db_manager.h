#pragma once

#include "common/result.h"
#include "database/db_channel.h"
#include "database/db_record.h"
#include "database/db_setup.h"
#include "database/db_station.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class Database;

// One station's local record file, "<documents>/stelvane/databases/<name>.db": the station's identity,
// its setups and channels and every value downloaded from its logger. Each screen or task owns its own
// manager; several managers may have the same file open at once (the file is in write-ahead logging,
// so one can read while another writes). Calls run one after another in the order they are made.
class RecordDBManager
{
public:
    RecordDBManager();
    ~RecordDBManager();

    RecordDBManager(const RecordDBManager &) = delete;
    RecordDBManager &operator=(const RecordDBManager &) = delete;

    // The name comes from the logger (the station's uuid) and becomes a file name, so only a plain
    // file-name component is accepted: letters, digits, '-', '_', '.', not "..", no device name such as
    // "CON", at most 64 characters.
    // Anything else returns false and keeps the previous name.
    bool setDBName(const QString &name);
    QString dbName() const { return m_dbName; }

    // The file for the accepted name, whether open or not; empty while no name is set.
    QString dbPath() const;

    // Opens or creates the file. Fails without an accepted name, and with the failure of any step.
    Result<void> connectDB();
    // The same with the file in `databasesFolder` (created when missing) in place of the documents
    // folder's: for background threads, which do not read the application's paths.
    Result<void> connectDBIn(const QString &databasesFolder);
    // The failure of connectDB without an accepted name.
    static QString noValidNameText();
    bool isConnected() const { return m_database != nullptr; }
    void dispose();

    // Rows of the single `station` table (only used while a new file is created).
    static Result<qint64> getTableRecordCount(Database &database);

    Result<void> updateStation(const DBStation &station);
    Result<void> deActiveAllSetup();

    // Insert, replacing a row with the same primary key; the result is the new row id.
    Result<qint64> insertSetup(const DBSetup &setup);
    Result<qint64> insertChannel(const DBChannel &channel);
    Result<qint64> insertRecord(const DBRecord &record);

    // A downloaded page in one transaction: stored whole or not at all.
    Result<void> insertSetupsAndChannels(const QList<DBSetup> &setups, const QList<DBChannel> &channels);
    Result<void> insertRecords(const QList<DBRecord> &records);

    Result<QList<DBSetup>> getSetups() const;
    Result<QList<DBChannel>> getChannels() const;
    // Ordered by time.
    Result<QList<DBRecord>> getAllRecords() const;
    // start <= timestamp <= end, in whole seconds since 1970 UTC.
    Result<QList<DBRecord>> getSelectedRecordsByTimestamp(qint64 start, qint64 end) const;
    // The records of getAllRecords() and getSelectedRecordsByTimestamp(), in the same order, each
    // handed to `each` as it is read, so that a reader of millions holds one at a time. The first
    // failure, of the read or of `each`, ends the read with that failure.
    using RecordVisitor = std::function<Result<void>(const DBRecord &)>;
    Result<void> forEachRecord(const RecordVisitor &each) const;
    Result<void> forEachRecordBetween(qint64 start, qint64 end, const RecordVisitor &each) const;
    // The most recently inserted record, without its minMaxTimestamp; none when there is no record.
    Result<std::optional<DBRecord>> getLastRecordByTimestamp() const;
    // The most recently inserted record stamped at or before `seconds`, without its minMaxTimestamp;
    // none when there is none.
    Result<std::optional<DBRecord>> getLastRecordNotAfter(qint64 seconds) const;
    // The setup and channel ids that have records, in the order of each one's first record (by
    // time, then by the order the records were stored).
    Result<QList<std::pair<QString, qint64>>> getRecordedChannels() const;
    // The time (seconds) and value of the channel's records of those value types, from `start` to
    // `end` inclusive when a range is given, in time order (then stored order): what a chart of the
    // channel draws, without reading anything else.
    struct TimedValue
    {
        qint64 seconds = 0;
        double value = 0.0;
    };
    Result<QList<TimedValue>> getChannelValues(const QString &setupId, qint64 channelId, const QList<int> &valueTypes,
        std::optional<std::pair<qint64, qint64>> range) const;
    // Whether at most `limit` records lie in the range (start and end included; every record when
    // none is given), found by looking at no more than limit + 1 of them.
    Result<bool> hasAtMostRecords(qint64 limit, std::optional<std::pair<qint64, qint64>> range = std::nullopt) const;
    // The greatest record time (UTC); none when there is no record.
    Result<std::optional<QDateTime>> getLastTimestampFromRecord() const;

    static bool isSafeDBName(const QString &name);

private:
    Result<void> forEachRecordOf(const QString &sql, const QVariantList &arguments, const RecordVisitor &each) const;
    // The first record the query gives, without its minMaxTimestamp; none when it gives none.
    Result<std::optional<DBRecord>> firstRecordOf(const QString &sql, const QVariantList &arguments) const;

    QString m_dbName;
    std::unique_ptr<Database> m_database;
};
