#include "helpers/system_log_downloader.h"

#include "api/device_manager/system_log_requests.h"
#include "api/http/request_canceller.h"
#include "database/db_system_logs_manager.h"
#include "l10n/app_localizations.h"

#include <QPointer>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

DBSystemLogs toRow(const SystemLogs &entry)
{
    return { entry.id, entry.createdAt, entry.createdBy, entry.ipAddress, entry.actionType, entry.actionDataAsJson };
}

// The length of the text in UTF-8, as SQLite stores it.
qint64 utf8Length(QStringView text)
{
    qint64 length = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (unit < 0x80) {
            length += 1;
        } else if (unit < 0x800) {
            length += 2;
        } else if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            length += 4;
            ++i;
        } else {
            length += 3;
        }
    }
    return length;
}

// What an entry takes in the database: its texts, and its id, time and type.
qint64 storedBytes(const DBSystemLogs &row)
{
    return 3 * qint64(sizeof(qint64)) + utf8Length(row.createdBy) + utf8Length(row.ipAddress)
        + utf8Length(row.actionDataAsJson);
}

// What storing a page did, on the worker.
struct StoredPage
{
    // Not stored: it would have taken the run past its byte bound.
    bool overBound = false;
    DBSystemLogsManager::Stored stored;
    qint64 bytes = 0;
};

// Stores a page unless it would take a run that has stored `storedSoFar` bytes past `byteLimit`;
// the first page of a run is always taken, so that a run goes on however long its entries. On the
// worker: measuring the entries' texts takes a while too.
Result<StoredPage> storePage(
    DBSystemLogsManager &database, const QList<SystemLogs> &entries, qint64 storedSoFar, qint64 byteLimit)
{
    QList<DBSystemLogs> rows;
    rows.reserve(entries.size());
    StoredPage page;
    for (const SystemLogs &entry : entries) {
        rows.append(toRow(entry));
        page.bytes += storedBytes(rows.constLast());
    }
    if (storedSoFar > 0 && storedSoFar + page.bytes > byteLimit) {
        page.overBound = true;
        return page;
    }
    Result<DBSystemLogsManager::Stored> stored = database.insertSystemLogs(rows);
    if (!stored) {
        return failure(stored.error());
    }
    page.stored = *stored;
    return page;
}

} // namespace

SystemLogDownloader::SystemLogDownloader(DBSystemLogsManager &database, QObject *parent)
    : QObject(parent)
    , m_database(database)
    , m_canceller(new RequestCanceller(this))
{ }

SystemLogDownloader::~SystemLogDownloader()
{
    m_canceller->cancel();
}

QString SystemLogDownloader::noProgressText()
{
    return trEn(QStringLiteral("İndirme ilerlemiyor: cihaz hep aynı kayıtları gönderiyor."),
        QStringLiteral("The download makes no progress: the logger keeps sending the same entries."));
}

QString SystemLogDownloader::tooManyEntriesText() const
{
    return trEn(QStringLiteral("Sistem kaydı bir indirmede alınabilecekten uzun (%1 kayıt); alınanlar saklandı. "
                               "Kalanı için yeniden indirin."),
        QStringLiteral("The system log is longer than one download takes (%1 entries); what was received is "
                       "stored. Download again for the rest."))
        .arg(m_entryLimit);
}

QString SystemLogDownloader::tooManyBytesText() const
{
    return trEn(QStringLiteral("Sistem kaydı bir indirmede alınabilecekten uzun (%1 MB); alınanlar saklandı. "
                               "Kalanı için yeniden indirin."),
        QStringLiteral("The system log is longer than one download takes (%1 MB); what was received is "
                       "stored. Download again for the rest."))
        .arg(std::max<qint64>(1, m_byteLimit / (1024 * 1024)));
}

QString SystemLogDownloader::skippedEntriesText(const QDateTime &millisecond, int received, int others)
{
    const QString time = millisecond.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    QString text = trEn(QStringLiteral("%1 anına ait kayıtlardan ilk %2 kayıttan sonrası okunamadı: cihaz aynı "
                                       "milisaniyeden daha fazlasını göndermiyor."),
        QStringLiteral("Entries of %1 past the first %2 could not be read: the logger sends no more of one "
                       "millisecond."))
                       .arg(time)
                       .arg(received);
    if (others == 1) {
        text += QLatin1Char(' ')
            + trEn(QStringLiteral("Bir milisaniye daha için de öyle."), QStringLiteral("So it is for one more millisecond."));
    } else if (others > 1) {
        text += QLatin1Char(' ')
            + trEn(QStringLiteral("%1 milisaniye daha için de öyle."), QStringLiteral("So it is for %1 more milliseconds."))
                  .arg(others);
    }
    return text;
}

QString SystemLogDownloader::failedText(const QString &reason)
{
    return trEn(QStringLiteral("İndirme başarısız oldu: %1"), QStringLiteral("The download failed: %1")).arg(reason);
}

std::optional<SystemLogFileWorker> SystemLogDownloader::worker()
{
    if (!m_database.isConnected()) {
        return std::nullopt;
    }
    if (!m_worker || m_worker->dbName() != m_database.dbName()) {
        m_worker.reset();
        m_worker.emplace(m_database.dbName());
    }
    return m_worker;
}

Result<int> SystemLogDownloader::limitReached(const QString &text)
{
    m_endedAtLimit = true;
    return failure(text);
}

void SystemLogDownloader::setStatusText(const QString &text)
{
    m_statusText = text;
    Q_EMIT stateChanged();
}

QCoro::Task<Result<int>> SystemLogDownloader::run(LoggerAccess access)
{
    if (m_running) {
        co_return failure(RecordDownloader::alreadyRunningText());
    }
    m_running = true;
    m_endedAtLimit = false;
    QPointer<SystemLogDownloader> self(this);
    const Result<int> stored = co_await download(std::move(access));
    if (self) {
        m_running = false;
        // The line no longer reads as if the pass went on.
        if (!stored) {
            m_statusText = m_endedAtLimit ? stored.error() : failedText(stored.error());
        }
        Q_EMIT stateChanged();
    }
    co_return stored;
}

QCoro::Task<Result<int>> SystemLogDownloader::download(LoggerAccess access)
{
    QPointer<SystemLogDownloader> self(this);
    m_downloadedCount = 0;
    setStatusText(trEn(QStringLiteral("Veri indirme başlatılıyor.."), QStringLiteral("Initializing data download.")));
    const std::optional<SystemLogFileWorker> file = worker();
    if (!file) {
        co_return failure(DBSystemLogsManager::connectionNotFound());
    }

    qint64 received = 0;
    qint64 storedSoFar = 0;
    // The first millisecond whose entries the logger would not all send, with how many it sent, and
    // how many more such milliseconds followed.
    std::optional<std::pair<QDateTime, int>> crowded;
    int otherCrowded = 0;
    int limit = systemLogPageSize;
    // Set while the start cannot come from the entry stored last: a full page of held entries.
    std::optional<qint64> nextStart;
    while (true) {
        if (received >= m_entryLimit) {
            co_return limitReached(tooManyEntriesText());
        }
        qint64 start = 0;
        if (nextStart) {
            start = *nextStart;
        } else {
            // Awaited by name: GCC 12 destroys a temporary with captures in a co_await expression twice.
            QFuture<Result<std::optional<DBSystemLogs>>> reading
                = file->run([](DBSystemLogsManager &database) { return database.getLastSystemLogsByTimestamp(); });
            const Result<std::optional<DBSystemLogs>> last = co_await reading;
            if (!self) {
                co_return failure(QString());
            }
            if (!last) {
                co_return failure(last.error());
            }
            if (*last) {
                start = std::max<qint64>(0, (*last)->createdAt.toMSecsSinceEpoch() - 1);
            } else {
                setStatusText(
                    trEn(QStringLiteral("Tüm verileri indiriliyor.."), QStringLiteral("Downloading all the data..")));
            }
        }

        Result<QList<SystemLogs>> page
            = co_await fetchSystemLogList(access.baseAddress, access.token, start, limit, m_canceller);
        if (!self) {
            co_return failure(QString());
        }
        if (!page) {
            co_return failure(page.error());
        }
        const qsizetype pageSize = page->size();
        std::optional<std::pair<QDateTime, QDateTime>> span;
        if (pageSize > 0) {
            const auto [oldest, newest] = std::minmax_element(page->cbegin(), page->cend(),
                [](const SystemLogs &a, const SystemLogs &b) { return a.createdAt < b.createdAt; });
            span = std::pair(oldest->createdAt, newest->createdAt);
        }
        QFuture<Result<StoredPage>> storing
            = file->run([entries = std::move(*page), storedSoFar, byteLimit = m_byteLimit](DBSystemLogsManager &database) {
                  return storePage(database, entries, storedSoFar, byteLimit);
              });
        const Result<StoredPage> stored = co_await storing;
        if (!self) {
            co_return failure(QString());
        }
        if (!stored) {
            co_return failure(stored.error());
        }
        if (stored->overBound) {
            co_return limitReached(tooManyBytesText());
        }
        storedSoFar += stored->bytes;
        m_downloadedCount += stored->stored.added + stored->stored.refreshed;
        received += pageSize;
        const bool larger = limit > systemLogPageSize;
        if (stored->stored.added > 0) {
            // A larger page that is not full held the rest of the log.
            if (larger && pageSize < limit) {
                break;
            }
            limit = systemLogPageSize;
            nextStart.reset();
            continue;
        }
        // Nothing new in a short page: the logger has nothing after what is held. A larger page
        // that is not full says the same, unless it is no longer than a page the logger caps to.
        if (!span || (pageSize < limit && (!larger || pageSize > systemLogPageSize))) {
            break;
        }
        const auto &[oldest, newest] = *span;
        const qint64 newestTime = newest.toMSecsSinceEpoch();
        if (newestTime < start) {
            co_return failure(noProgressText());
        }
        if (oldest == newest) {
            if (!larger) {
                limit = largerPageSize;
                nextStart = start;
                continue;
            }
            // The logger sends no more of this millisecond than this page: any further entries of
            // it cannot be asked for.
            if (crowded) {
                ++otherCrowded;
            } else {
                crowded = std::pair(oldest, int(pageSize));
            }
        }
        // What the logger can give of this millisecond is held: go on after it.
        limit = systemLogPageSize;
        nextStart = std::max(newestTime - 1, start + 1);
    }

    QString status = m_downloadedCount > 0
        ? trEn(QStringLiteral("İndirme tamamlandı!. İndirilen veri sayısı:"),
              QStringLiteral("Download complete!. Number of data downloaded:"))
            + QLatin1Char(' ') + QString::number(m_downloadedCount)
        : trEn(QStringLiteral("Veriler güncel! İndirilecek yeni veri yok."),
            QStringLiteral("Data is up to date! No new data to download."));
    if (crowded) {
        status += QLatin1Char('\n') + skippedEntriesText(crowded->first, crowded->second, otherCrowded);
    }
    setStatusText(status);
    co_return m_downloadedCount;
}
