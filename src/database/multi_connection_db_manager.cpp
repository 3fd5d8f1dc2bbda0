/*
 * Keeps the saved stations and their instant values in one SQLite file with write-ahead logging,
 * and keeps each station's password in the secret store rather than in the file. connectDB opens
 * the file through Database::openShared, which either creates the tables with createTables or
 * raises an older file one version at a time through upgradeTables. Reads map each SqlRow to a
 * struct with readStation or readInstantValue, and writes go through insertOrReplace, update and
 * execute on the shared handle. The coroutine methods copy what they need before awaiting the
 * secret store, and getDBStations moves clear passwords left in the file into the store as it
 * reads them.
 */
#include "database/multi_connection_db_manager.h"

#include "common/app_paths.h"
#include "database/database.h"
#include "extension/extended_date_time.h"
#include "platform/secret_store.h"

#include <QDebug>
#include <QDir>

namespace {

// Version 4 is the layout createTables builds; upgradeTables covers the steps 1 to 2, 2 to 3 and 3
// to 4.
constexpr int schemaVersion = 4;

QString stationsTable()
{
    return QStringLiteral("dbstations");
}

QString instantValuesTable()
{
    return QStringLiteral("dbinstantvalue");
}

QString connectionNotFound()
{
    return QStringLiteral("DB connection not found!");
}

// Runs the statements in order, stops at the first failure and logs that statement with its error.
// Statements that already ran are not undone here.
Result<void> runAll(Database &database, const QStringList &statements)
{
    for (const QString &sql : statements) {
        if (const Result<qint64> done = database.execute(sql); !done) {
            qWarning().noquote() << "multi_connection.db:" << sql << "failed:" << done.error();
            return failure(done.error());
        }
    }
    return {};
}

// Builds the full version-4 layout, so a new file needs no upgrade. dbstations is keyed by uuid,
// so inserting a known uuid replaces its row. dbinstantvalue has no key, so a station's rows there
// are removed by uuid before new ones are added.
Result<void> createTables(Database &database)
{
    return runAll(database,
        { QStringLiteral("CREATE TABLE IF NOT EXISTS dbstations ("
                         "uuid TEXT NOT NULL PRIMARY KEY, "
                         "is_active INTEGER NOT NULL, "
                         "username TEXT NOT NULL, "
                         "password TEXT NOT NULL, "
                         "ip TEXT NOT NULL, "
                         "station_code TEXT NOT NULL, "
                         "station_name TEXT NOT NULL, "
                         "qdu_rbn TEXT NOT NULL, "
                         "last_connection_time timestamp, "
                         "gsm_quality TEXT NOT NULL, "
                         "batary_voltage TEXT NOT NULL, "
                         "latitude REAL DEFAULT(0.0), "
                         "longitude REAL DEFAULT(0.0), "
                         "phone_number TEXT DEFAULT(''))"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS dbinstantvalue ("
                           "uuid TEXT NOT NULL, "
                           "measurement_code_names INTEGER NOT NULL, "
                           "value REAL NOT NULL, "
                           "measurement_unit_id INTEGER NOT NULL, "
                           "channel_name TEXT DEFAULT(''))") });
}

// One version at a time; the helper calls it once per missing version.
Result<void> upgradeTables(Database &database, int fromVersion)
{
    // Each case adds the columns of the next version. For example, a file at version 2 gets
    // phone_number from case 2 and then channel_name from case 3. Any version outside 1 to 3 has
    // no case and fails.
    switch (fromVersion) {
    case 1:
        return runAll(database,
            { QStringLiteral("ALTER TABLE dbstations ADD COLUMN latitude REAL DEFAULT(0.0)"),
                QStringLiteral("ALTER TABLE dbstations ADD COLUMN longitude REAL DEFAULT(0.0)") });
    case 2:
        return runAll(database, { QStringLiteral("ALTER TABLE dbstations ADD COLUMN phone_number TEXT DEFAULT('')") });
    case 3:
        return runAll(
            database, { QStringLiteral("ALTER TABLE dbinstantvalue ADD COLUMN channel_name TEXT DEFAULT('')") });
    default:
        return failure(QStringLiteral("No upgrade of multi_connection.db from version %1").arg(fromVersion));
    }
}

// A nullable column: NULL reads as the column's default.
Result<double> realOr(const SqlRow &row, const QString &column, double fallback)
{
    // Only a column that is present and holds NULL takes the fallback. A missing column goes on to
    // row.real, whose failure becomes the read's failure. The added columns carry a default but no
    // NOT NULL, so they can still hold NULL.
    if (row.contains(column) && row.value(column).isNull()) {
        return fallback;
    }
    return row.real(column);
}

// The same rule as realOr, for the text columns phone_number and channel_name.
Result<QString> textOr(const SqlRow &row, const QString &column, const QString &fallback)
{
    if (row.contains(column) && row.value(column).isNull()) {
        return fallback;
    }
    return row.text(column);
}

// Every failure of a row read names itself as the first one met.
template <typename T> bool take(const Result<T> &read, T &field, QString &error)
{
    // Once an error is recorded, later reads are skipped and leave their fields untouched, so
    // error keeps the first failure; otherwise the value is copied into the field.
    if (!error.isEmpty()) {
        return false;
    }
    if (!read) {
        error = read.error();
        return false;
    }
    field = *read;
    return true;
}

// The row as stored: "password" holds what the file has, which is a clear password of an earlier
// version when it is not empty.
Result<MCStation> readStation(const SqlRow &row)
{
    // Every column is read before any failure is checked, and the station is returned only when
    // every read succeeded.
    MCStation station;
    QString error;
    qint64 isActive = 0;
    take(row.integer(QStringLiteral("is_active")), isActive, error);
    take(row.text(QStringLiteral("username")), station.username, error);
    take(row.text(QStringLiteral("password")), station.password, error);
    take(row.text(QStringLiteral("ip")), station.ip, error);
    take(row.text(QStringLiteral("station_code")), station.stationCode, error);
    take(row.text(QStringLiteral("station_name")), station.stationName, error);
    take(row.text(QStringLiteral("qdu_rbn")), station.qduRbn, error);
    std::optional<qint64> lastContact;
    // last_connection_time is nullable: NULL gives no value, and lastConnectionTime then stays
    // unset.
    take(row.optionalInteger(QStringLiteral("last_connection_time")), lastContact, error);
    take(row.text(QStringLiteral("gsm_quality")), station.gsmQuality, error);
    take(row.text(QStringLiteral("batary_voltage")), station.bataryVoltage, error);
    take(realOr(row, QStringLiteral("latitude"), 0.0), station.latitude, error);
    take(realOr(row, QStringLiteral("longitude"), 0.0), station.longitude, error);
    take(textOr(row, QStringLiteral("phone_number"), QString()), station.phoneNumber, error);
    take(row.text(QStringLiteral("uuid")), station.uuid, error);
    if (!error.isEmpty()) {
        return failure(error);
    }
    // Narrowed to int only after every read has succeeded.
    station.isActive = int(isActive);
    if (lastContact) {
        // Seconds since 1970, as MCStation::toMap stores them; a value the conversion refuses
        // fails the whole row.
        const Result<QDateTime> time = ExtendedDateTime::fromSecondsSinceEpoch(*lastContact);
        if (!time) {
            return failure(time.error());
        }
        station.lastConnectionTime = *time;
    }
    return station;
}

// Follows the same scheme as readStation: code and unit are read as qint64 and narrowed to int
// positions only once every column was read.
Result<MCInstantValue> readInstantValue(const SqlRow &row)
{
    MCInstantValue value;
    QString error;
    qint64 code = 0;
    qint64 unit = 0;
    take(row.integer(QStringLiteral("measurement_code_names")), code, error);
    take(row.real(QStringLiteral("value")), value.value, error);
    take(row.integer(QStringLiteral("measurement_unit_id")), unit, error);
    take(textOr(row, QStringLiteral("channel_name"), QString()), value.channelName, error);
    take(row.text(QStringLiteral("uuid")), value.uuid, error);
    if (!error.isEmpty()) {
        return failure(error);
    }
    value.measurementCodeNames = int(code);
    value.measurementUnitId = int(unit);
    return value;
}

// Drops toMap's always-empty password so that an update leaves the stored password column as it
// is, including a clear password from an earlier version not yet moved.
ColumnValues withoutPassword(const MCStation &station)
{
    ColumnValues columns = station.toMap();
    columns.removeIf([](const auto &column) { return column.first == QLatin1String("password"); });
    return columns;
}

} // namespace

// Keeps only a reference to the store; every password read, write and removal goes through it.
MultiConnectionDBManager::MultiConnectionDBManager(SecretStore &secretStore)
    : m_secretStore(secretStore)
{ }

MultiConnectionDBManager::~MultiConnectionDBManager() = default;

// A fixed path under AppPaths::root(), the same for every manager.
QString MultiConnectionDBManager::dbPath()
{
    return QDir(AppPaths::root()).filePath(QStringLiteral("databases/multi_connection/multi_connection.db"));
}

// One entry per uuid, so saving a station again under the same uuid overwrites the same entry.
QString MultiConnectionDBManager::passwordKey(const QString &uuid)
{
    return QStringLiteral("saved_station_password/") + uuid;
}

Result<void> MultiConnectionDBManager::connectDB()
{
    Database::Schema schema;
    schema.version = schemaVersion;
    // With write-ahead logging, committed rows may sit in a "-wal" file beside the database until
    // a checkpoint.
    schema.journalMode = Database::JournalMode::Wal;
    schema.create = createTables;
    schema.upgrade = upgradeTables;
    Result<std::shared_ptr<Database>> opened = Database::openShared(dbPath(), schema);
    if (!opened) {
        return failure(opened.error());
    }
    m_database = std::move(*opened);
    return {};
}

QString MultiConnectionDBManager::readOnlyReason() const
{
    // Also empty while there is no connection.
    return m_database ? m_database->readOnlyReason() : QString();
}

QCoro::Task<Result<QList<MCStation>>> MultiConnectionDBManager::getDBStations()
{
    if (!m_database) {
        co_return failure(connectionNotFound());
    }
    // The manager may go with its screen while the secret store is awaited: after the first wait
    // only these copies are used, never a member.
    const std::shared_ptr<Database> database = m_database;
    SecretStore &store = m_secretStore;
    const std::shared_ptr<bool> unprotectedFlag = m_hasUnprotectedPasswords;
    Result<QList<MCStation>> stations
        = database->selectAs<MCStation>(QStringLiteral("SELECT * FROM dbstations ORDER BY rowid"), {}, readStation);
    if (!stations) {
        co_return stations;
    }
    bool unprotected = false;
    // A non-empty password in the row is a clear one from an earlier version. It is used as read,
    // and it is erased from the row when the file can be written and the store takes it. Otherwise
    // the station's password comes from the store, and is empty when the store has none.
    for (MCStation &station : *stations) {
        if (!station.password.isEmpty()) {
            const QString clear = station.password;
            // A file that can only be read keeps its clear password until it can be moved.
            if (!database->isReadOnly() && co_await store.write(passwordKey(station.uuid), clear)) {
                // Only the value that was moved: a write made meanwhile stays.
                const Result<qint64> erased = database->execute(
                    QStringLiteral("UPDATE dbstations SET password = '' WHERE uuid = ? AND password = ?"),
                    { station.uuid, clear });
                // A failed erase ends the whole read with that error, even though the store
                // already holds the password.
                if (!erased) {
                    co_return failure(erased.error());
                }
            } else {
                // The clear value stays in station.password, so the caller still gets a usable
                // login.
                unprotected = true;
            }
            continue;
        }
        // Each store read is awaited in turn, one station after another.
        const std::optional<QString> kept = co_await store.read(passwordKey(station.uuid));
        station.password = kept.value_or(QString());
    }
    *unprotectedFlag = unprotected;
    co_return stations;
}

Result<QList<MCInstantValue>> MultiConnectionDBManager::getMCInstantValue() const
{
    if (!m_database) {
        return failure(connectionNotFound());
    }
    // Needs a connection; gives every station's rows in the order they were inserted.
    return m_database->selectAs<MCInstantValue>(
        QStringLiteral("SELECT * FROM dbinstantvalue ORDER BY rowid"), {}, readInstantValue);
}

// The row is written first, with toMap's empty password, and then the password goes to the store.
// A failed store write still returns the row id, with passwordKept false. The station is taken by
// value, so it lives in the coroutine frame across the await.
QCoro::Task<Result<MultiConnectionDBManager::InsertedStation>> MultiConnectionDBManager::insertDBStations(
    MCStation station)
{
    if (!m_database) {
        co_return failure(connectionNotFound());
    }
    const Result<qint64> rowId = m_database->insertOrReplace(stationsTable(), station.toMap());
    if (!rowId) {
        co_return failure(rowId.error());
    }
    co_return InsertedStation { *rowId, co_await m_secretStore.write(passwordKey(station.uuid), station.password) };
}

Result<qint64> MultiConnectionDBManager::insertMCInstantValue(const MCInstantValue &value)
{
    if (!m_database) {
        return failure(connectionNotFound());
    }
    // dbinstantvalue has no key, so each call adds a row, even for a value already saved.
    return m_database->insertOrReplace(instantValuesTable(), value.toMap());
}

Result<qint64> MultiConnectionDBManager::updateMCStation(const MCStation &station)
{
    if (!m_database) {
        return failure(connectionNotFound());
    }
    // The row is matched by uuid; the written values include uuid itself, set to that same value.
    return m_database->update(stationsTable(), withoutPassword(station), QStringLiteral("uuid = ?"), { station.uuid });
}

Result<void> MultiConnectionDBManager::transaction(const std::function<Result<void>()> &body)
{
    if (!m_database) {
        return failure(connectionNotFound());
    }
    // Fails without running body while there is no connection.
    return m_database->transaction(body);
}

Result<void> MultiConnectionDBManager::updateMCInstantValue(const QList<MCInstantValue> &values, const QString &uuid)
{
    if (!m_database) {
        return failure(connectionNotFound());
    }
    // The rows are built before the transaction. Inside it, the station's old rows are deleted and
    // the new ones inserted, so an empty list leaves the station with no instant values.
    QList<ColumnValues> rows;
    rows.reserve(values.size());
    for (const MCInstantValue &value : values) {
        rows.append(value.toMap());
    }
    return m_database->transaction([&]() -> Result<void> {
        const Result<qint64> removed
            = m_database->execute(QStringLiteral("DELETE FROM dbinstantvalue WHERE uuid = ?"), { uuid });
        if (!removed) {
            return failure(removed.error());
        }
        const Result<qint64> inserted = m_database->insertOrReplaceAll(instantValuesTable(), rows);
        if (!inserted) {
            return failure(inserted.error());
        }
        return {};
    });
}

// The row is deleted before the store entry. A failed delete returns without touching the store,
// and a failed forget is only logged, so the result is the row count either way. The station's
// instant values are not removed here.
QCoro::Task<Result<qint64>> MultiConnectionDBManager::remove(MCStation station)
{
    if (!m_database) {
        co_return failure(connectionNotFound());
    }
    const Result<qint64> removed
        = m_database->execute(QStringLiteral("DELETE FROM dbstations WHERE uuid = ?"), { station.uuid });
    if (!removed) {
        co_return removed;
    }
    // A password left behind would name a station that is gone; failing to forget it harms nothing else.
    if (!co_await m_secretStore.remove(passwordKey(station.uuid))) {
        qWarning().noquote() << "The password of the removed station" << station.uuid << "could not be forgotten";
    }
    co_return removed;
}

Result<qint64> MultiConnectionDBManager::removeMCInstantValue(const MCInstantValue &value)
{
    if (!m_database) {
        return failure(connectionNotFound());
    }
    // Only the argument's uuid takes part in the match; its code, unit and value play no part.
    return m_database->execute(QStringLiteral("DELETE FROM dbinstantvalue WHERE uuid = ?"), { value.uuid });
}
