#include "helpers/system_log_downloader.h"

#include "api/device_manager/request_canceller.h"
#include "api/device_manager/system_log_requests.h"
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
            = co_await fetchSystemLogList(access.baseAddress, access.token, start, limit, m_canceller);
        if (!self) {
            co_return failure(QString());
        }
        if (!page) {
            co_return failure(page.error());
        }
        QList<DBSystemLogs> rows;
        rows.reserve(page->size());
        qint64 pageBytes = 0;
        for (const SystemLogs &entry : *page) {
            rows.append(toRow(entry));
            pageBytes += storedBytes(rows.constLast());
        }
        // Checked before the page is stored; the first page of a run is always taken, so that a
        // run goes on however long its entries.
        if (storedSoFar > 0 && storedSoFar + pageBytes > m_byteLimit) {
            co_return failure(tooManyBytesText());
        }
        const Result<DBSystemLogsManager::Stored> stored = m_database.insertSystemLogs(rows);
        if (!stored) {
            co_return failure(stored.error());
        }
        storedSoFar += pageBytes;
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
        // Nothing new in a short page: the logger has nothing after what is held. A larger page
        // that is not full says the same, unless it is no longer than a page the logger caps to.
        if (page->isEmpty() || (page->size() < limit && (!larger || page->size() > systemLogPageSize))) {
            break;
        }
        const auto [oldest, newest] = std::minmax_element(page->cbegin(), page->cend(),
            [](const SystemLogs &a, const SystemLogs &b) { return a.createdAt < b.createdAt; });
        const qint64 newestTime = newest->createdAt.toMSecsSinceEpoch();
        if (newestTime < start) {
            co_return failure(noProgressText());
        }
        if (oldest->createdAt == newest->createdAt) {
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
                crowded = std::pair(oldest->createdAt, int(page->size()));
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
