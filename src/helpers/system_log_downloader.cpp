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

    while (true) {
        const Result<std::optional<DBSystemLogs>> last = m_database.getLastSystemLogsByTimestamp();
        if (!last) {
            co_return failure(last.error());
        }
        qint64 start = 0;
        if (*last) {
            start = std::max<qint64>(0, (*last)->createdAt.toMSecsSinceEpoch() - 1);
        } else {
            setStatusText(
                trEn(QStringLiteral("Tüm verileri indiriliyor.."), QStringLiteral("Downloading all the data..")));
        }

        const Result<QList<SystemLogs>> page = co_await fetchSystemLogList(access.baseAddress, access.token, start);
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
        const Result<int> stored = m_database.insertNewSystemLogs(rows);
        if (!stored) {
            co_return failure(stored.error());
        }
        m_downloadedCount += *stored;
        if (*stored > 0) {
            continue;
        }
        // Nothing new: the logger has nothing after what is held, unless the page was full, when the
        // same question would only bring the same page again.
        if (page->size() >= systemLogPageSize) {
            co_return failure(noProgressText());
        }
        break;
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
