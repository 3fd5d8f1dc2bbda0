/*
 * Keeps one station's SQLite record file. A checked name becomes the file path. connectDB or
 * connectDBIn opens that file through Database, with a schema whose create step builds the
 * station, setups, channels and records tables and whose prepare step adds the time index. Each
 * method that works on the open file first fails with the same text when no connection is held, so
 * setDBName and a connect call must come first. The reader helpers turn rows into DBSetup,
 * DBChannel and DBRecord, stopping at the first missing or mistyped column; bulk writes run in
 * transactions, and bulk reads can stream rows to a visitor.
 */
#include "database/record_db_manager.h"

#include "common/app_paths.h"
#include "database/database.h"
#include "extension/extended_date_time.h"
#include "helpers/safe_file_name.h"

#include <QDir>
#include <QRegularExpression>

#include <SQLiteCpp/Statement.h>

#include <string>

namespace {
// Handed to Database::open as the file's schema version.
constexpr int schemaVersion = 1;
// Upper bound on the characters of a database name, checked in isSafeDBName; a 65-character name
// is refused.
constexpr qsizetype maximumNameLength = 64;

// Returned by each method that needs the file while no Database is held: before any connect call,
// after dispose, or after a failed connect.
QString connectionNotFound()
{
    return QStringLiteral("DB connection not found!");
}

// Table names passed to Database's insert and update helpers; they must match the names in the
// CREATE TABLE statements below.
QString stationTable()
{
    return QStringLiteral("station");
}

QString setupsTable()
{
    return QStringLiteral("setups");
}

QString channelsTable()
{
    return QStringLiteral("channels");
}

QString recordsTable()
{
    return QStringLiteral("records");
}

// Runs the statements in order and stops at the first one that fails, returning its error; later
// statements are not run and earlier ones are not undone here. An empty list succeeds.
Result<void> executeAll(Database &database, const QStringList &statements)
{
    for (const QString &sql : statements) {
        if (const Result<qint64> done = database.execute(sql); !done) {
            return failure(done.error());
        }
    }
    return {};
}

// Schema create step. The station table is made first because getTableRecordCount reads it. When
// that table has no row, one station row is inserted with empty fields except the last, which
// matches the column's '0-0-0' default. The setups, channels and records tables follow, and IF NOT
// EXISTS lets the step run against a file that already has some of them.
Result<void> createTables(Database &database)
{
    if (const Result<void> created = executeAll(database,
            { QStringLiteral("CREATE TABLE IF NOT EXISTS station ("
                             "uuid TEXT NOT NULL, "
                             "name TEXT NOT NULL, "
                             "code TEXT NOT NULL, "
                             "qdu_rbn TEXT NOT NULL DEFAULT('0-0-0'))") });
        !created) {
        return created;
    }
    // Counting first, instead of always inserting, keeps a second run from adding another station
    // row.
    const Result<qint64> count = RecordDBManager::getTableRecordCount(database);
    if (!count) {
        return failure(count.error());
    }
    if (*count < 1) {
        const Result<qint64> inserted
            = database.insertOrReplace(stationTable(), DBStation { {}, {}, {}, QStringLiteral("0-0-0") }.toMap());
        if (!inserted) {
            return failure(inserted.error());
        }
    }
    // Records are keyed by setup, channel, value type and time, so storing the same sample again
    // replaces it; channels are keyed by setup and channel.
    return executeAll(database,
        { QStringLiteral("CREATE TABLE IF NOT EXISTS setups ("
                         "setup_id TEXT NOT NULL PRIMARY KEY, "
                         "setup_description TEXT, "
                         "timestamp timestamp NOT NULL, "
                         "is_active INTEGER NOT NULL DEFAULT(0))"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS channels ("
                           "setup_id TEXT NOT NULL, "
                           "channel_id INTEGER NOT NULL, "
                           "channel_name TEXT NOT NULL, "
                           "channel_type INTEGER NOT NULL, "
                           "measurement_code INTEGER NOT NULL, "
                           "category_id INTEGER NOT NULL, "
                           "sub_category_id INTEGER NOT NULL, "
                           "unit_id INTEGER NOT NULL, "
                           "record_method INTEGER NOT NULL, "
                           "min_max_end_of_day_method INTEGER NOT NULL, "
                           "interval INTEGER NOT NULL, "
                           "PRIMARY KEY (setup_id, channel_id))"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS records ("
                           "setup_id TEXT NOT NULL, "
                           "channel_id INTEGER NOT NULL, "
                           "value_type INTEGER NOT NULL, "
                           "timestamp timestamp NOT NULL, "
                           "min_max_timestamp timestamp, "
                           "value REAL NOT NULL, "
                           "error_code INTEGER NOT NULL, "
                           "PRIMARY KEY (setup_id, channel_id, value_type, timestamp))") });
}

// The time-range and newest-time queries would otherwise scan every record. Made on every open so
// that files created without it get it too.
Result<void> createIndexes(Database &database)
{
    return executeAll(
        database, { QStringLiteral("CREATE INDEX IF NOT EXISTS records_timestamp ON records (timestamp)") });
}

// Times are stored as whole seconds since the epoch in an integer column; a missing or non-integer
// column fails before conversion, and a failure of the conversion itself is passed on.
Result<QDateTime> readTime(const SqlRow &row, const QString &column)
{
    const Result<qint64> seconds = row.integer(column);
    if (!seconds) {
        return failure(seconds.error());
    }
    return ExtendedDateTime::fromSecondsSinceEpoch(*seconds);
}

// Reads the four setups columns by name, so the query must select all of them, as SELECT * does;
// is_active goes into the setup as the stored integer.
Result<DBSetup> readSetup(const SqlRow &row)
{
    const Result<QString> setupId = row.text(QStringLiteral("setup_id"));
    if (!setupId) {
        return failure(setupId.error());
    }
    const Result<QString> description = row.text(QStringLiteral("setup_description"));
    if (!description) {
        return failure(description.error());
    }
    const Result<QDateTime> timestamp = readTime(row, QStringLiteral("timestamp"));
    if (!timestamp) {
        return failure(timestamp.error());
    }
    const Result<qint64> isActive = row.integer(QStringLiteral("is_active"));
    if (!isActive) {
        return failure(isActive.error());
    }
    return DBSetup { *setupId, *description, *timestamp, *isActive };
}

// The nine integer columns are read through a table of column name and field pointer, in that
// order; the first missing or non-integer column ends the read with its error and the partly
// filled channel is dropped.
Result<DBChannel> readChannel(const SqlRow &row)
{
    const Result<QString> setupId = row.text(QStringLiteral("setup_id"));
    if (!setupId) {
        return failure(setupId.error());
    }
    const Result<QString> channelName = row.text(QStringLiteral("channel_name"));
    if (!channelName) {
        return failure(channelName.error());
    }
    DBChannel channel;
    channel.setupId = *setupId;
    channel.channelName = *channelName;
    const std::pair<QString, qint64 *> integers[] = {
        { QStringLiteral("channel_id"), &channel.channelId },
        { QStringLiteral("channel_type"), &channel.channelType },
        { QStringLiteral("measurement_code"), &channel.measurementCode },
        { QStringLiteral("category_id"), &channel.categoryId },
        { QStringLiteral("sub_category_id"), &channel.subCategoryId },
        { QStringLiteral("unit_id"), &channel.unitId },
        { QStringLiteral("record_method"), &channel.recordMethod },
        { QStringLiteral("min_max_end_of_day_method"), &channel.minMaxEndOfDayMethod },
        { QStringLiteral("interval"), &channel.interval },
    };
    for (const auto &[column, field] : integers) {
        const Result<qint64> value = row.integer(column);
        if (!value) {
            return failure(value.error());
        }
        *field = *value;
    }
    return channel;
}

// With withMinMaxTimestamp false the min_max_timestamp column is not read, so the query need not
// select it and the record keeps its default for that field. With it true, a NULL column also
// leaves the field unset, and an integer is turned into a time. value also accepts an integer
// column, because SqlRow::real converts it.
Result<DBRecord> readRecord(const SqlRow &row, bool withMinMaxTimestamp)
{
    DBRecord record;
    const Result<QString> setupId = row.text(QStringLiteral("setup_id"));
    if (!setupId) {
        return failure(setupId.error());
    }
    record.setupId = *setupId;
    const std::pair<QString, qint64 *> integers[] = {
        { QStringLiteral("channel_id"), &record.channelId },
        { QStringLiteral("value_type"), &record.valueType },
        { QStringLiteral("error_code"), &record.errorCode },
    };
    for (const auto &[column, field] : integers) {
        const Result<qint64> value = row.integer(column);
        if (!value) {
            return failure(value.error());
        }
        *field = *value;
    }
    const Result<QDateTime> timestamp = readTime(row, QStringLiteral("timestamp"));
    if (!timestamp) {
        return failure(timestamp.error());
    }
    record.timestamp = *timestamp;
    if (withMinMaxTimestamp) {
        const Result<std::optional<qint64>> seconds = row.optionalInteger(QStringLiteral("min_max_timestamp"));
        if (!seconds) {
            return failure(seconds.error());
        }
        if (*seconds) {
            const Result<QDateTime> minMax = ExtendedDateTime::fromSecondsSinceEpoch(**seconds);
            if (!minMax) {
                return failure(minMax.error());
            }
            record.minMaxTimestamp = *minMax;
        }
    }
    const Result<double> value = row.real(QStringLiteral("value"));
    if (!value) {
        return failure(value.error());
    }
    record.value = *value;
    return record;
}

// The reader with the min/max time, used by the streaming reads.
Result<DBRecord> readFullRecord(const SqlRow &row)
{
    return readRecord(row, true);
}

// Turns each row object into its column map for Database's bulk insert; T must provide toMap. An
// empty list gives an empty list.
template <typename T> QList<ColumnValues> mapsOf(const QList<T> &rows)
{
    QList<ColumnValues> maps;
    maps.reserve(rows.size());
    for (const T &row : rows) {
        maps.append(row.toMap());
    }
    return maps;
}
} // namespace

RecordDBManager::RecordDBManager() = default;

RecordDBManager::~RecordDBManager() = default;

// All five conditions must hold. The regular expression alone would let "a..b" through, so ".." is
// refused separately. The last test refuses any name that safeFileNameComponent would change. For
// example, "station_01" meets the first four conditions, while "../x", "a b" and an empty name
// fail them.
bool RecordDBManager::isSafeDBName(const QString &name)
{
    // Static, so the pattern is compiled once and shared by every call.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9._-]+$"));
    // The shared rule on top (device names such as "CON"), with this file's narrower alphabet.
    return !name.isEmpty() && name.size() <= maximumNameLength && !name.contains(QLatin1String(".."))
        && pattern.match(name).hasMatch() && safeFileNameComponent(name) == name;
}

// A refused name leaves m_dbName and any open connection untouched; an accepted one takes effect
// only at the next connect call.
bool RecordDBManager::setDBName(const QString &name)
{
    if (!isSafeDBName(name)) {
        return false;
    }
    m_dbName = name;
    return true;
}

// Built from AppPaths::root on each call; a file opened through connectDBIn with another folder is
// not at this path.
QString RecordDBManager::dbPath() const
{
    if (m_dbName.isEmpty()) {
        return {};
    }
    return QDir(QDir(AppPaths::root()).filePath(QStringLiteral("databases")))
        .filePath(m_dbName + QStringLiteral(".db"));
}

QString RecordDBManager::noValidNameText()
{
    return QStringLiteral("No valid database name is set for the station's records");
}

// dispose runs before the name check, so even a failed call closes the previous connection.
Result<void> RecordDBManager::connectDB()
{
    dispose();
    if (m_dbName.isEmpty()) {
        return failure(noValidNameText());
    }
    return connectDBIn(QDir(AppPaths::root()).filePath(QStringLiteral("databases")));
}

// Disposing first means a failure at any later step leaves the manager disconnected rather than
// still holding the previous file. mkpath also succeeds when the folder already exists.
Result<void> RecordDBManager::connectDBIn(const QString &databasesFolder)
{
    dispose();
    if (m_dbName.isEmpty()) {
        return failure(noValidNameText());
    }
    if (!QDir().mkpath(databasesFolder)) {
        return failure(QStringLiteral("The databases folder could not be created"));
    }
    Database::Schema schema;
    schema.version = schemaVersion;
    schema.journalMode = Database::JournalMode::Wal;
    // Both steps are handed to Database::open, which decides when each runs; createTables only
    // adds a station row when there is none, and createIndexes only adds a missing index, so
    // either can run on an existing file.
    schema.create = createTables;
    schema.prepare = createIndexes;
    Result<std::unique_ptr<Database>> opened
        = Database::open(QDir(databasesFolder).filePath(m_dbName + QStringLiteral(".db")), schema);
    if (!opened) {
        return failure(opened.error());
    }
    // Only a successful open replaces the connection; isConnected turns true here.
    m_database = std::move(*opened);
    return {};
}

void RecordDBManager::dispose()
{
    m_database.reset();
}

// Static so the create step can call it on the Database being opened, before m_database is set. A
// result with no row counts as zero.
Result<qint64> RecordDBManager::getTableRecordCount(Database &database)
{
    const Result<QList<SqlRow>> rows = database.select(QStringLiteral("SELECT COUNT(*) as row_count FROM station"));
    if (!rows) {
        return failure(rows.error());
    }
    if (rows->isEmpty()) {
        return 0;
    }
    return rows->first().integer(QStringLiteral("row_count"));
}

// The station map is handed to Database::update with no key of its own, so Database::update's rule
// decides which rows change; the returned count is dropped.
Result<void> RecordDBManager::updateStation(const DBStation &station)
{
    if (!m_database) {
        return failure(connectionNotFound());
    }
    const Result<qint64> updated = m_database->update(stationTable(), station.toMap());
    if (!updated) {
        return failure(updated.error());
    }
    return {};
}

// Sets is_active to 0 through the same keyless update on the setups table.
Result<void> RecordDBManager::deActiveAllSetup()
{
    if (!m_database) {
        return failure(connectionNotFound());
    }
    const Result<qint64> updated = m_database->update(setupsTable(), { { QStringLiteral("is_active"), qint64(0) } });
    if (!updated) {
        return failure(updated.error());
    }
    return {};
}

// Each single-row insert is its own write; the list forms below group a page into one transaction.
Result<qint64> RecordDBManager::insertSetup(const DBSetup &setup)
{
    if (!m_database) {
        return failure(connectionNotFound());
    }
    return m_database->insertOrReplace(setupsTable(), setup.toMap());
}

Result<qint64> RecordDBManager::insertChannel(const DBChannel &channel)
{
    if (!m_database) {
        return failure(connectionNotFound());
    }
    return m_database->insertOrReplace(channelsTable(), channel.toMap());
}

Result<qint64> RecordDBManager::insertRecord(const DBRecord &record)
{
    if (!m_database) {
        return failure(connectionNotFound());
    }
    return m_database->insertOrReplace(recordsTable(), record.toMap());
}

// Setups go in before channels; a failure of the setups insert returns before the channels are
// tried.
Result<void> RecordDBManager::insertSetupsAndChannels(const QList<DBSetup> &setups, const QList<DBChannel> &channels)
{
    if (!m_database) {
        return failure(connectionNotFound());
    }
    return m_database->transaction([&]() -> Result<void> {
        if (const Result<qint64> inserted = m_database->insertOrReplaceAll(setupsTable(), mapsOf(setups)); !inserted) {
            return failure(inserted.error());
        }
        if (const Result<qint64> inserted = m_database->insertOrReplaceAll(channelsTable(), mapsOf(channels));
            !inserted) {
            return failure(inserted.error());
        }
        return {};
    });
}

// An empty list returns success without opening a transaction.
Result<void> RecordDBManager::insertRecords(const QList<DBRecord> &records)
{
    if (!m_database) {
        return failure(connectionNotFound());
    }
    if (records.isEmpty()) {
        return {};
    }
    // The pages of a download come one after the other: the insert is prepared once for the file,
    // and each row's values are bound from the row itself.
    static constexpr const char *insert = "INSERT OR REPLACE INTO \"records\" (\"setup_id\", \"channel_id\", "
                                          "\"value_type\", \"timestamp\", \"min_max_timestamp\", \"value\", "
                                          "\"error_code\") VALUES (?, ?, ?, ?, ?, ?, ?)";
    // One prepared statement serves every row. Each row binds all seven parameters, so no value
    // carries over from the previous row. SQLiteCpp needs the statement reset before it can
    // execute again, hence reset after each exec.
    return m_database->transaction([&]() -> Result<void> {
        return m_database->withStatement(insert, [&records](SQLite::Statement &statement) -> Result<void> {
            // A page's records share a few setups: each id is turned into UTF-8 once in a row.
            QString setupId;
            std::string setupIdUtf8;
            for (const DBRecord &record : records) {
                // Converts again only when the id differs from the previous record's or nothing is
                // cached yet, so a page with a single setup converts its id once.
                if (record.setupId != setupId || setupIdUtf8.empty()) {
                    setupId = record.setupId;
                    setupIdUtf8 = setupId.toStdString();
                }
                statement.bind(1, setupIdUtf8);
                statement.bind(2, static_cast<int64_t>(record.channelId));
                statement.bind(3, static_cast<int64_t>(record.valueType));
                // Times are written as whole seconds, the form readTime reads back.
                statement.bind(4, static_cast<int64_t>(ExtendedDateTime::toSecondsSinceEpoch(record.timestamp)));
                if (record.minMaxTimestamp) {
                    statement.bind(5, static_cast<int64_t>(ExtendedDateTime::toSecondsSinceEpoch(*record.minMaxTimestamp)));
                } else {
                    // bind with only the index stores NULL, which readRecord reads as no min/max
                    // time.
                    statement.bind(5);
                }
                statement.bind(6, record.value);
                statement.bind(7, static_cast<int64_t>(record.errorCode));
                statement.exec();
                statement.reset();
            }
            return {};
        });
    });
}

Result<QList<DBSetup>> RecordDBManager::getSetups() const
{
    if (!m_database) {
        return failure(connectionNotFound());
    }
    return m_database->selectAs<DBSetup>(QStringLiteral("SELECT * FROM setups"), {}, readSetup);
}

Result<QList<DBChannel>> RecordDBManager::getChannels() const
{
    if (!m_database) {
        return failure(connectionNotFound());
    }
    return m_database->selectAs<DBChannel>(QStringLiteral("SELECT * FROM channels"), {}, readChannel);
}

// Built on forEachRecord, so the list holds every record in time order with its min/max time; a
// failure partway returns only the error and drops what was read.
Result<QList<DBRecord>> RecordDBManager::getAllRecords() const
{
    QList<DBRecord> records;
    const Result<void> read = forEachRecord([&records](const DBRecord &record) -> Result<void> {
        records.append(record);
        return {};
    });
    if (!read) {
        return failure(read.error());
    }
    return records;
}

// Both ends are included: start 100 and end 200 keep records stamped 100 and 200, and a start
// greater than the end gives an empty list.
Result<QList<DBRecord>> RecordDBManager::getSelectedRecordsByTimestamp(qint64 start, qint64 end) const
{
    QList<DBRecord> records;
    const Result<void> read = forEachRecordBetween(start, end, [&records](const DBRecord &record) -> Result<void> {
        records.append(record);
        return {};
    });
    if (!read) {
        return failure(read.error());
    }
    return records;
}

Result<void> RecordDBManager::forEachRecord(const RecordVisitor &each) const
{
    return forEachRecordOf(QStringLiteral("SELECT * FROM records ORDER BY timestamp"), {}, each);
}

Result<void> RecordDBManager::forEachRecordBetween(qint64 start, qint64 end, const RecordVisitor &each) const
{
    return forEachRecordOf(
        QStringLiteral("SELECT * FROM records WHERE timestamp BETWEEN ? AND ?"), { start, end }, each);
}

// Shared by both streaming reads. Each row becomes a full record, and a row that cannot be read or
// a failing visitor ends the walk with that error.
Result<void> RecordDBManager::forEachRecordOf(
    const QString &sql, const QVariantList &arguments, const RecordVisitor &each) const
{
    if (!m_database) {
        return failure(connectionNotFound());
    }
    return m_database->forEachRow(sql, arguments, [&each](const SqlRow &row) -> Result<void> {
        const Result<DBRecord> record = readFullRecord(row);
        if (!record) {
            return failure(record.error());
        }
        return each(*record);
    });
}

// Orders by rowid, not by timestamp, so a record with an earlier time but the highest rowid is the
// one returned.
Result<std::optional<DBRecord>> RecordDBManager::getLastRecordByTimestamp() const
{
    return firstRecordOf(QStringLiteral("SELECT * FROM records ORDER BY rowid DESC LIMIT 1"), {});
}

Result<std::optional<DBRecord>> RecordDBManager::getLastRecordNotAfter(qint64 seconds) const
{
    // "+timestamp" keeps the time index out: walking back from the newest row stops at the first
    // one in time, where the index would sort every earlier record by row first.
    return firstRecordOf(
        QStringLiteral("SELECT * FROM records WHERE +timestamp <= ? ORDER BY rowid DESC LIMIT 1"), { seconds });
}

// Every row the query gives is read before the first is taken, so callers keep LIMIT 1 in their
// SQL. Rows are read without the min/max time, so these queries need not supply that column.
Result<std::optional<DBRecord>> RecordDBManager::firstRecordOf(const QString &sql, const QVariantList &arguments) const
{
    if (!m_database) {
        return failure(connectionNotFound());
    }
    const Result<QList<DBRecord>> found = m_database->selectAs<DBRecord>(
        sql, arguments, [](const SqlRow &row) { return readRecord(row, false); });
    if (!found) {
        return failure(found.error());
    }
    if (found->isEmpty()) {
        return std::optional<DBRecord>();
    }
    return std::optional<DBRecord>(found->first());
}

// Example: channel A first stored at time 100 as rowid 7 and channel B first at time 100 as rowid
// 3 give B, then A; a channel first seen at time 90 comes before both.
Result<QList<std::pair<QString, qint64>>> RecordDBManager::getRecordedChannels() const
{
    if (!m_database) {
        return failure(connectionNotFound());
    }
    // Each channel's first time from the primary key's index, then the first row stored at that
    // time from the time index ("+" keeps the key's index out of that look-up).
    return m_database->selectAs<std::pair<QString, qint64>>(
        QStringLiteral("SELECT first.setup_id, first.channel_id, first.first_time, "
                       "(SELECT MIN(rowid) FROM records WHERE timestamp = first.first_time "
                       "AND +setup_id = first.setup_id AND +channel_id = first.channel_id) AS first_row "
                       "FROM (SELECT setup_id, channel_id, MIN(timestamp) AS first_time FROM records "
                       "GROUP BY setup_id, channel_id) AS first "
                       "ORDER BY first.first_time, first_row"),
        {}, [](const SqlRow &row) -> Result<std::pair<QString, qint64>> {
            // Only the ids are read; first_time and first_row serve the ordering alone.
            const Result<QString> setupId = row.text(QStringLiteral("setup_id"));
            if (!setupId) {
                return failure(setupId.error());
            }
            const Result<qint64> channelId = row.integer(QStringLiteral("channel_id"));
            if (!channelId) {
                return failure(channelId.error());
            }
            return std::pair<QString, qint64>(*setupId, *channelId);
        });
}

// Reads only time and value into TimedValue; an empty valueTypes list returns an empty list
// without a query.
Result<QList<RecordDBManager::TimedValue>> RecordDBManager::getChannelValues(const QString &setupId,
    qint64 channelId, const QList<int> &valueTypes, std::optional<std::pair<qint64, qint64>> range) const
{
    if (!m_database) {
        return failure(connectionNotFound());
    }
    if (valueTypes.isEmpty()) {
        return QList<TimedValue>();
    }
    // Arguments follow the placeholders' order: setup, channel, the value types, then the range.
    // For value types {1, 3} the clause becomes "value_type IN (?, ?)" with arguments setupId,
    // channelId, 1, 3.
    QVariantList arguments { setupId, channelId };
    QStringList placeholders;
    for (const int valueType : valueTypes) {
        placeholders.append(QStringLiteral("?"));
        arguments.append(valueType);
    }
    QString sql = QStringLiteral("SELECT timestamp, value FROM records WHERE setup_id = ? AND channel_id = ? "
                                 "AND value_type IN (%1)")
                      .arg(placeholders.join(QStringLiteral(", ")));
    if (range) {
        sql += QStringLiteral(" AND timestamp BETWEEN ? AND ?");
        arguments << range->first << range->second;
    }
    // rowid breaks ties between records of the same time, so repeated reads keep the stored order.
    sql += QStringLiteral(" ORDER BY timestamp, rowid");
    QList<TimedValue> values;
    const Result<void> read = m_database->forEachRow(sql, arguments, [&values](const SqlRow &row) -> Result<void> {
        const Result<qint64> seconds = row.integer(QStringLiteral("timestamp"));
        if (!seconds) {
            return failure(seconds.error());
        }
        const Result<double> value = row.real(QStringLiteral("value"));
        if (!value) {
            return failure(value.error());
        }
        values.append({ *seconds, *value });
        return {};
    });
    if (!read) {
        return failure(read.error());
    }
    return values;
}

// The inner query stops after limit + 1 rows, so the count never goes past that. With limit 5000
// and 7000 matching records it counts 5001 and returns false; with 4000 matching records it counts
// 4000 and returns true.
Result<bool> RecordDBManager::hasAtMostRecords(qint64 limit, std::optional<std::pair<qint64, qint64>> range) const
{
    if (!m_database) {
        return failure(connectionNotFound());
    }
    QVariantList arguments;
    QString sql = QStringLiteral("SELECT COUNT(*) AS counted FROM (SELECT 1 FROM records");
    if (range) {
        sql += QStringLiteral(" WHERE timestamp BETWEEN ? AND ?");
        arguments << range->first << range->second;
    }
    sql += QStringLiteral(" LIMIT ?)");
    arguments << limit + 1;
    const Result<QList<SqlRow>> rows = m_database->select(sql, arguments);
    if (!rows) {
        return failure(rows.error());
    }
    // A result with no row counts as zero.
    const Result<qint64> counted = rows->isEmpty() ? Result<qint64>(0) : rows->first().integer(QStringLiteral("counted"));
    if (!counted) {
        return failure(counted.error());
    }
    return *counted <= limit;
}

// Reads the largest timestamp through the time index; an empty table gives no value rather than a
// failure.
Result<std::optional<QDateTime>> RecordDBManager::getLastTimestampFromRecord() const
{
    if (!m_database) {
        return failure(connectionNotFound());
    }
    const Result<QList<SqlRow>> rows
        = m_database->select(QStringLiteral("SELECT timestamp FROM records ORDER BY timestamp DESC LIMIT 1"));
    if (!rows) {
        return failure(rows.error());
    }
    if (rows->isEmpty()) {
        return std::optional<QDateTime>();
    }
    const Result<QDateTime> timestamp = readTime(rows->first(), QStringLiteral("timestamp"));
    if (!timestamp) {
        return failure(timestamp.error());
    }
    return std::optional<QDateTime>(*timestamp);
}
