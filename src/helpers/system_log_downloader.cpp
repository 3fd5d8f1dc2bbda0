#include "helpers/system_log_downloader.h"

#include "api/device_manager/system_log_requests.h"
#include "database/db_system_logs_manager.h"
#include "l10n/app_localizations.h"

#include <QPointer>

#include <algorithm>

namespace {

DBSystemLogs toRow(const SystemLogs &entry)
{
    return { entry.id, entry.createdAt, entry.createdBy, entry.ipAddress, entry.actionType, entry.actionDataAsJson };
}

} // namespace

SystemLogDownloader::SystemLogDownloader(DBSystemLogsManager &database, QObject *parent)
    : QObject(parent)
    , m_database(database)
{ }

SystemLogDownloader::~SystemLogDownloader() = default;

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
    QPointer<SystemLogDownloader> self(this);
    const Result<int> stored = co_await download(std::move(access));
    if (self) {
        m_running = false;
        Q_EMIT stateChanged();
    }
    co_return stored;
}

QCoro::Task<Result<int>> SystemLogDownloader::download(LoggerAccess access)
{
    QPointer<SystemLogDownloader> self(this);
    m_downloadedCount = 0;
    setStatusText(trEn(QStringLiteral("Veri indirme başlatılıyor.."), QStringLiteral("Initializing data download.")));

    qint64 received = 0;
    int limit = systemLogPageSize;
    // Set while the start cannot come from the entry stored last: a full page of held entries.
    std::optional<qint64> nextStart;
    while (true) {
        if (received >= m_entryLimit) {
            co_return failure(tooManyEntriesText());
        }
        qint64 start = 0;
        if (nextStart) {
            start = *nextStart;
        } else {
            const Result<std::optional<DBSystemLogs>> last = m_database.getLastSystemLogsByTimestamp();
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

        const Result<QList<SystemLogs>> page
            = co_await fetchSystemLogList(access.baseAddress, access.token, start, limit);
        if (!self) {
            co_return failure(QString());
        }
        if (!page) {
            co_return failure(page.error());
        }
        QList<DBSystemLogs> rows;
        rows.reserve(page->size());
        for (const SystemLogs &entry : *page) {
            rows.append(toRow(entry));
        }
        const Result<DBSystemLogsManager::Stored> stored = m_database.insertSystemLogs(rows);
        if (!stored) {
            co_return failure(stored.error());
        }
        m_downloadedCount += stored->added + stored->refreshed;
        received += page->size();
        const bool larger = limit > systemLogPageSize;
        if (stored->added > 0) {
            // A larger page that is not full held the rest of the log.
            if (larger && page->size() < limit) {
                break;
            }
            limit = systemLogPageSize;
            nextStart.reset();
            continue;
        }
        // Nothing new in a short page: the logger has nothing after what is held.
        if (page->isEmpty() || (!larger && page->size() < limit)) {
            break;
        }
        const auto [oldest, newest] = std::minmax_element(page->cbegin(), page->cend(),
            [](const SystemLogs &a, const SystemLogs &b) { return a.createdAt < b.createdAt; });
        const qint64 newestTime = newest->createdAt.toMSecsSinceEpoch();
        if (newestTime < start) {
            co_return failure(noProgressText());
        }
        if (oldest->createdAt == newest->createdAt && !larger) {
            limit = largerPageSize;
            nextStart = start;
            continue;
        }
        // What the logger can give of this millisecond is held: go on after it.
        limit = systemLogPageSize;
        nextStart = std::max(newestTime - 1, start + 1);
    }

    if (m_downloadedCount > 0) {
        setStatusText(trEn(QStringLiteral("İndirme tamamlandı!. İndirilen veri sayısı:"),
                          QStringLiteral("Download complete!. Number of data downloaded:"))
            + QLatin1Char(' ') + QString::number(m_downloadedCount));
    } else {
        setStatusText(trEn(QStringLiteral("Veriler güncel! İndirilecek yeni veri yok."),
            QStringLiteral("Data is up to date! No new data to download.")));
    }
    co_return m_downloadedCount;
}
