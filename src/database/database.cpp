#include "database/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <sqlite3.h>

#include <exception>
#include <mutex>

namespace {
constexpr int maximumIdentifierLength = 64;

QString exceptionText(const std::exception &exception)
{
    return QString::fromUtf8(exception.what());
}

std::string toUtf8(const QString &text)
{
    return text.toStdString();
}

Result<void> bindValue(SQLite::Statement &statement, int index, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        statement.bind(index);
        break;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        statement.bind(index, static_cast<int64_t>(value.toLongLong()));
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        statement.bind(index, value.toDouble());
        break;
    case QMetaType::QString:
        statement.bind(index, toUtf8(value.toString()));
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        statement.bind(index, bytes.constData(), static_cast<int>(bytes.size()));
        break;
    }
    default:
        return failure(
            QStringLiteral("A value of type %1 cannot be stored").arg(QString::fromLatin1(value.typeName())));
    }
    return {};
}

Result<void> bindAll(SQLite::Statement &statement, const QVariantList &arguments)
{
    int index = 1;
    for (const QVariant &argument : arguments) {
        if (const Result<void> bound = bindValue(statement, index++, argument); !bound) {
            return bound;
        }
    }
    return {};
}

QString quoted(const QString &identifier)
{
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

Result<void> checkIdentifiers(const QString &table, const ColumnValues &columns)
{
    if (!Database::isSafeIdentifier(table)) {
        return failure(QStringLiteral("Invalid table name: %1").arg(table));
    }
    if (columns.isEmpty()) {
        return failure(QStringLiteral("No columns given for table %1").arg(table));
    }
    for (const auto &[column, value] : columns) {
        if (!Database::isSafeIdentifier(column)) {
            return failure(QStringLiteral("Invalid column name: %1").arg(column));
        }
    }
    return {};
}

QVariantList valuesOf(const ColumnValues &columns)
{
    QVariantList values;
    values.reserve(columns.size());
    for (const auto &[column, value] : columns) {
        values.append(value);
    }
    return values;
}

// Whether a failure is SQLite's refusal to write the file or beside it (a write-protected file, a
// folder that takes no journal or shared-memory file, a full or failing disk), as opposed to a
// damaged file or a failing schema step, after which the file is not read either.
bool isWriteRefusal(const QString &failure)
{
    for (const int code : { SQLITE_READONLY, SQLITE_CANTOPEN, SQLITE_PERM, SQLITE_FULL, SQLITE_IOERR }) {
        if (failure == QString::fromUtf8(sqlite3_errstr(code))) {
            return true;
        }
    }
    return false;
}

bool sameColumns(const ColumnValues &left, const ColumnValues &right)
{
    if (left.size() != right.size()) {
        return false;
    }
    for (qsizetype index = 0; index < left.size(); ++index) {
        if (left.at(index).first != right.at(index).first) {
            return false;
        }
    }
    return true;
}
} // namespace

Database::Database(const QString &path, std::unique_ptr<SQLite::Database> connection)
    : m_path(path)
    , m_connection(std::move(connection))
{ }

Database::~Database() = default;

Result<std::unique_ptr<Database>> Database::open(const QString &path, const Schema &schema)
{
    prepareEngine();
    const QFileInfo file(path);
    if (!QDir().mkpath(file.absolutePath())) {
        return failure(QStringLiteral("The folder %1 could not be created").arg(file.absolutePath()));
    }
    Result<std::unique_ptr<Database>> writable = openWritable(path, schema);
    if (writable || !file.exists() || !isWriteRefusal(writable.error())) {
        return writable;
    }
    // What the file holds can still be read.
    return openForReading(path, schema, writable.error());
}

// Fails with `reason` when the file cannot be read either.
Result<std::unique_ptr<Database>> Database::openForReading(
    const QString &path, const Schema &schema, const QString &reason)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Write-ahead logging reads through a shared-memory file beside the database, which a folder
    // that cannot be written cannot get: only then is the file read as it stands on disk, without
    // its log (left by a program that did not close it, it would need that program anyway).
    for (const QString &parameters : { QStringLiteral("mode=ro"), QStringLiteral("mode=ro&immutable=1") }) {
        QUrl uri = QUrl::fromLocalFile(absolute);
        uri.setQuery(parameters);
        std::unique_ptr<Database> database;
        try {
            auto connection = std::make_unique<SQLite::Database>(uri.toString(QUrl::FullyEncoded).toStdString(),
                SQLite::OPEN_READONLY | SQLite::OPEN_URI | SQLite::OPEN_NOMUTEX, schema.busyTimeoutMilliseconds);
            database.reset(new Database(absolute, std::move(connection)));
        } catch (const std::exception &) {
            continue;
        }
        database->m_readOnlyReason = reason;
        // The first read is where a file that cannot be read this way fails.
        const Result<int> stored = database->userVersion();
        if (!stored) {
            continue;
        }
        if (*stored < schema.version) {
            return failure(QStringLiteral("The file of schema version %1 needs version %2 but cannot be written")
                               .arg(*stored)
                               .arg(schema.version));
        }
        return database;
    }
    return failure(reason);
}

Result<std::unique_ptr<Database>> Database::openWritable(const QString &path, const Schema &schema)
{
    const QFileInfo file(path);
    std::unique_ptr<Database> database;
    try {
        auto connection = std::make_unique<SQLite::Database>(QFile::encodeName(file.absoluteFilePath()).toStdString(),
            SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_NOMUTEX, schema.busyTimeoutMilliseconds);
        database.reset(new Database(file.absoluteFilePath(), std::move(connection)));
    } catch (const std::exception &exception) {
        return failure(exceptionText(exception));
    }
    // SQLite opens a write-protected file for reading without a word; it is opened for reading
    // on purpose instead, so that this is known.
    if (sqlite3_db_readonly(database->m_connection->getHandle(), "main") == 1) {
        return failure(QString::fromUtf8(sqlite3_errstr(SQLITE_READONLY)));
    }

    // The journal mode belongs to the file and cannot change inside a transaction, so it is set
    // before any schema work; setting the mode a file already has changes nothing.
    if (schema.journalMode == JournalMode::Wal) {
        const Result<QList<SqlRow>> mode = database->select(QStringLiteral("PRAGMA journal_mode = WAL"));
        if (!mode) {
            return failure(mode.error());
        }
        // Safe with WAL: a commit survives a crash of the program; only a power cut may lose the last ones.
        const Result<qint64> synchronous = database->execute(QStringLiteral("PRAGMA synchronous = NORMAL"));
        if (!synchronous) {
            return failure(synchronous.error());
        }
        // Each checkpoint syncs the file to disk. A download commits a few hundred rows at a time,
        // each commit logging some fifty pages; at SQLite's default (a checkpoint per 1000 logged
        // pages, about 4 MB) the syncs made storing about half as slow again. Every 10,000 pages
        // (up to about 40 MB of log while the file is open) they cost little. The log is emptied into
        // the file when the last connection closes.
        const Result<QList<SqlRow>> checkpoints = database->select(QStringLiteral("PRAGMA wal_autocheckpoint = 10000"));
        if (!checkpoints) {
            return failure(checkpoints.error());
        }
    } else {
        const Result<QList<SqlRow>> mode = database->select(QStringLiteral("PRAGMA journal_mode = DELETE"));
        if (!mode) {
            return failure(mode.error());
        }
    }

    if (const Result<void> versioned = database->bringToVersion(schema); !versioned) {
        return failure(versioned.error());
    }
    if (schema.prepare) {
        if (const Result<void> prepared = schema.prepare(*database); !prepared) {
            return failure(prepared.error());
        }
    }
    return database;
}

void Database::prepareEngine()
{
    // SQLite counts every allocation under one process-wide lock, for statistics the program never
    // reads; stations stored on several threads at once waited on it. The setting takes effect only
    // before SQLite's first use.
    static std::once_flag configured;
    std::call_once(configured, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

Result<std::shared_ptr<Database>> Database::openShared(const QString &path, const Schema &schema)
{
    thread_local QHash<QString, std::weak_ptr<Database>> openFiles;
    // The canonical path, once the file exists, so that two spellings of one file share too.
    const auto key = [](const QString &filePath) {
        const QFileInfo file(filePath);
        const QString canonical = file.canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(file.absoluteFilePath()) : canonical;
    };
    if (std::shared_ptr<Database> open = openFiles.value(key(path)).lock()) {
        return open;
    }
    Result<std::unique_ptr<Database>> opened = open(path, schema);
    if (!opened) {
        return failure(opened.error());
    }
    std::shared_ptr<Database> shared(std::move(*opened));
    openFiles.removeIf([](const auto &entry) { return entry.value().expired(); });
    openFiles.insert(key(shared->path()), shared);
    return shared;
}

Result<void> Database::bringToVersion(const Schema &schema)
{
    const Result<int> stored = userVersion();
    if (!stored) {
        return failure(stored.error());
    }
    if (*stored >= schema.version) {
        return {};
    }
    return transaction([&]() -> Result<void> {
        // Read again under the write lock: another connection may have created the file meanwhile.
        const Result<int> current = userVersion();
        if (!current) {
            return failure(current.error());
        }
        if (*current >= schema.version) {
            return {};
        }
        if (*current == 0) {
            if (schema.create) {
                if (const Result<void> created = schema.create(*this); !created) {
                    return created;
                }
            }
        } else {
            for (int from = *current; from < schema.version; ++from) {
                if (!schema.upgrade) {
                    return failure(QStringLiteral("No upgrade from schema version %1").arg(from));
                }
                if (const Result<void> upgraded = schema.upgrade(*this, from); !upgraded) {
                    return upgraded;
                }
            }
        }
        // PRAGMA takes no bound values; the version is the program's own integer.
        const Result<qint64> set = execute(QStringLiteral("PRAGMA user_version = %1").arg(schema.version));
        if (!set) {
            return failure(set.error());
        }
        return {};
    });
}

Result<int> Database::userVersion() const
{
    const Result<QList<SqlRow>> rows = select(QStringLiteral("PRAGMA user_version"));
    if (!rows) {
        return failure(rows.error());
    }
    if (rows->isEmpty()) {
        return 0;
    }
    const Result<qint64> version = rows->first().integer(QStringLiteral("user_version"));
    if (!version) {
        return failure(version.error());
    }
    return static_cast<int>(*version);
}

Result<qint64> Database::execute(const QString &sql, const QVariantList &arguments)
{
    try {
        SQLite::Statement statement(*m_connection, toUtf8(sql));
        if (const Result<void> bound = bindAll(statement, arguments); !bound) {
            return failure(bound.error());
        }
        return static_cast<qint64>(statement.exec());
    } catch (const std::exception &exception) {
        return failure(exceptionText(exception));
    }
}

Result<qint64> Database::insertOrReplace(const QString &table, const ColumnValues &row)
{
    return insertOrReplaceAll(table, { row });
}

Result<qint64> Database::insertOrReplaceAll(const QString &table, const QList<ColumnValues> &rows)
{
    if (rows.isEmpty()) {
        return 0;
    }
    const ColumnValues &first = rows.first();
    if (const Result<void> checked = checkIdentifiers(table, first); !checked) {
        return failure(checked.error());
    }
    QStringList columns;
    for (const auto &[column, value] : first) {
        columns.append(column);
    }
    return insertOrReplaceRows(table, columns, rows.size(), [&rows, &first](qsizetype index, QVariantList &values) {
        const ColumnValues &row = rows.at(index);
        if (!sameColumns(row, first)) {
            return Result<void>(failure(QStringLiteral("Rows with different columns cannot be inserted together")));
        }
        for (const auto &[column, value] : row) {
            values.append(value);
        }
        return Result<void>();
    });
}

Result<qint64> Database::insertOrReplaceRows(const QString &table, const QStringList &columns, qsizetype count,
    const std::function<Result<void>(qsizetype, QVariantList &)> &values)
{
    if (count == 0) {
        return 0;
    }
    ColumnValues named;
    for (const QString &column : columns) {
        named.append({ column, QVariant() });
    }
    if (const Result<void> checked = checkIdentifiers(table, named); !checked) {
        return failure(checked.error());
    }
    QStringList quotedColumns;
    QStringList placeholders;
    for (const QString &column : columns) {
        quotedColumns.append(quoted(column));
        placeholders.append(QStringLiteral("?"));
    }
    const QString sql
        = QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES (%3)")
              .arg(quoted(table), quotedColumns.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", ")));

    qint64 lastRowId = 0;
    const auto insertAll = [&]() -> Result<void> {
        try {
            SQLite::Statement statement(*m_connection, toUtf8(sql));
            QVariantList row;
            row.reserve(columns.size());
            for (qsizetype index = 0; index < count; ++index) {
                row.clear();
                if (const Result<void> given = values(index, row); !given) {
                    return given;
                }
                if (row.size() != columns.size()) {
                    return failure(QStringLiteral("A row has %1 values for %2 columns").arg(row.size()).arg(columns.size()));
                }
                statement.reset();
                if (const Result<void> bound = bindAll(statement, row); !bound) {
                    return bound;
                }
                statement.exec();
                lastRowId = m_connection->getLastInsertRowid();
            }
        } catch (const std::exception &exception) {
            return failure(exceptionText(exception));
        }
        return {};
    };
    // One row needs no transaction of its own: the statement is atomic.
    const Result<void> inserted = count == 1 ? insertAll() : transaction(insertAll);
    if (!inserted) {
        return failure(inserted.error());
    }
    return lastRowId;
}

Result<qint64> Database::update(
    const QString &table, const ColumnValues &values, const QString &where, const QVariantList &whereArguments)
{
    if (const Result<void> checked = checkIdentifiers(table, values); !checked) {
        return failure(checked.error());
    }
    QStringList assignments;
    for (const auto &[column, value] : values) {
        assignments.append(quoted(column) + QStringLiteral(" = ?"));
    }
    QString sql = QStringLiteral("UPDATE %1 SET %2").arg(quoted(table), assignments.join(QStringLiteral(", ")));
    if (!where.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + where;
    }
    return execute(sql, valuesOf(values) + whereArguments);
}

Result<QList<SqlRow>> Database::select(const QString &sql, const QVariantList &arguments) const
{
    QList<SqlRow> rows;
    const Result<void> done = forEachRow(sql, arguments, [&](const SqlRow &row) -> Result<void> {
        rows.append(row.copy());
        return {};
    });
    if (!done) {
        return failure(done.error());
    }
    return rows;
}

Result<void> Database::forEachRow(
    const QString &sql, const QVariantList &arguments, const std::function<Result<void>(const SqlRow &)> &each) const
{
    try {
        SQLite::Statement statement(*m_connection, toUtf8(sql));
        if (const Result<void> bound = bindAll(statement, arguments); !bound) {
            return bound;
        }
        QStringList columns;
        while (statement.executeStep()) {
            // Taken after the first step: SQLite prepares the statement again when another
            // connection changed the schema, and "SELECT *" then has the new columns.
            if (columns.isEmpty()) {
                for (int index = 0; index < statement.getColumnCount(); ++index) {
                    columns.append(QString::fromUtf8(statement.getColumnName(index)));
                }
            }
            if (const Result<void> handled = each(SqlRow(columns, statement)); !handled) {
                return handled;
            }
        }
    } catch (const std::exception &exception) {
        return failure(exceptionText(exception));
    }
    return {};
}

Result<void> Database::transaction(const std::function<Result<void>()> &body)
{
    if (m_inTransaction) {
        return body();
    }
    try {
        // IMMEDIATE takes the write lock at once, so a busy file makes the whole transaction wait
        // for the busy timeout instead of failing half-way when it first writes.
        SQLite::Transaction transaction(*m_connection, SQLite::TransactionBehavior::IMMEDIATE);
        m_inTransaction = true;
        Result<void> result;
        try {
            result = body();
        } catch (...) {
            m_inTransaction = false;
            throw;
        }
        m_inTransaction = false;
        if (!result) {
            return result; // rolled back by the transaction's destructor
        }
        transaction.commit();
        return {};
    } catch (const std::exception &exception) {
        m_inTransaction = false;
        return failure(exceptionText(exception));
    }
}

Result<void> Database::withStatement(const char *sql, const std::function<Result<void>(SQLite::Statement &)> &use)
{
    try {
        std::unique_ptr<SQLite::Statement> &statement = m_statements[sql];
        if (!statement) {
            statement = std::make_unique<SQLite::Statement>(*m_connection, sql);
        }
        // A use that failed half-way may have left values bound and the statement not reset; the
        // reset then reports that failure again, which is the use's own and no longer matters.
        statement->tryReset();
        statement->clearBindings();
        return use(*statement);
    } catch (const std::exception &exception) {
        return failure(exceptionText(exception));
    }
}

bool Database::isSafeIdentifier(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return name.size() <= maximumIdentifierLength && pattern.match(name).hasMatch();
}
