#include "helpers/record_downloader.h"

#include "api/device_manager/record_requests.h"
#include "database/record_db_manager.h"
#include "extension/extended_date_time.h"
#include "l10n/app_localizations.h"

#include <QElapsedTimer>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 targetPageMilliseconds = 500;

// Where the next page starts: the time, channel and value type of the record stored last.
struct Cursor
{
    qint64 startDate = 0;
    qint64 chId = 0;
    qint64 vtId = 0;

    bool operator==(const Cursor &) const = default;
};

Cursor cursorOf(const DBRecord &record)
{
    return { ExtendedDateTime::toSecondsSinceEpoch(record.timestamp), record.channelId, record.valueType };
}

DBRecord toDBRecord(const Records &record)
{
    return { record.setupId, record.channelId, record.valueType, record.timestamp, record.minMaxTimestamp, record.value,
        record.errorCode };
}

std::chrono::nanoseconds elapsedOf(const QElapsedTimer &timer)
{
    return std::chrono::nanoseconds(timer.nsecsElapsed());
}

} // namespace

RecordDownloader::RecordDownloader(RecordDBManager &database, QObject *parent)
    : QObject(parent)
    , m_database(database)
{ }

RecordDownloader::~RecordDownloader() = default;

int RecordDownloader::nextPageSize(int pageSize, qint64 elapsedMilliseconds)
{
    // Whole-number arithmetic: the truncated fifths without the rounding errors of 1.2 and 0.8.
    if (elapsedMilliseconds < targetPageMilliseconds) {
        return std::clamp(pageSize * 6 / 5, minimumPageSize, maximumPageSize);
    }
    if (elapsedMilliseconds > targetPageMilliseconds) {
        return std::clamp(pageSize * 4 / 5, minimumPageSize, maximumPageSize);
    }
    return pageSize;
}

QString RecordDownloader::alreadyRunningText()
{
    return trEn(QStringLiteral("Veri indirme zaten sürüyor."), QStringLiteral("A data download is already running."));
}

QString RecordDownloader::text(const QString &turkish, const QString &english) const
{
    return m_turkish ? turkish : english;
}

void RecordDownloader::setStatusText(const QString &text)
{
    m_statusText = text;
    Q_EMIT stateChanged();
}

void RecordDownloader::setProgressFraction(double fraction)
{
    // A logger that recorded more since the first page reports more remaining than it started with.
    m_progressFraction = std::clamp(fraction, 0.0, 1.0);
}

bool RecordDownloader::start(LoggerAccess access)
{
    if (m_running) {
        return false;
    }
    // The task runs on by itself; its end is told by ended() or failed().
    run(std::move(access));
    return true;
}

void RecordDownloader::stop()
{
    if (m_running) {
        m_stopRequested = true;
    }
}

QCoro::Task<Result<RecordDownloader::Outcome>> RecordDownloader::run(LoggerAccess access)
{
    if (m_running) {
        co_return failure(alreadyRunningText());
    }
    m_running = true;
    m_stopRequested = false;
    m_turkish = AppLocalizations::isTurkish();
    m_timings = {};
    QPointer<RecordDownloader> self(this);

    Result<Outcome> outcome = co_await download(std::move(access));
    if (!self) {
        co_return Outcome::Stopped;
    }
    m_running = false;
    m_stopRequested = false;
    if (outcome) {
        Q_EMIT ended(*outcome);
    } else {
        Q_EMIT failed(outcome.error());
    }
    co_return outcome;
}

QCoro::Task<Result<RecordDownloader::Outcome>> RecordDownloader::download(LoggerAccess access)
{
    QPointer<RecordDownloader> self(this);
    // After every wait: a deleted downloader or a stop ends the run before anything else is touched.
    auto gone = [&self] { return !self || self->m_stopRequested; };

    const Result<RecordSetupInfoResponse> setupReply = co_await fetchRecordSetupList(access.baseAddress, access.token);
    if (gone()) {
        co_return Outcome::Stopped;
    }
    if (!setupReply) {
        co_return failure(setupReply.error());
    }
    const Result<QList<RecordSetup>> setups = setupReply->getRecordSetups();
    if (!setups) {
        co_return failure(setups.error());
    }
    if (!setups->isEmpty()) {
        if (const Result<void> deactivated = m_database.deActiveAllSetup(); !deactivated) {
            co_return failure(deactivated.error());
        }
    }
    QList<DBSetup> setupRows;
    QList<DBChannel> channelRows;
    for (const RecordSetup &setup : *setups) {
        setupRows.append({ setup.setupId, setup.setupDescription, setup.timestamp, setup.isActive ? 1 : 0 });
        for (const RecordChannel &channel : setup.recordChannels) {
            channelRows.append({ setup.setupId, channel.channelId, channel.channelName, channel.channelType,
                channel.measurementCode, channel.categoryId, channel.subCategoryId, channel.unitId,
                channel.recordMethod, channel.minMaxEndOfDayMethod, channel.interval });
        }
    }
    if (const Result<void> stored = m_database.insertSetupsAndChannels(setupRows, channelRows); !stored) {
        co_return failure(stored.error());
    }
    setStatusText(text(
        QStringLiteral("Kurulum bilgileri alındı."), QStringLiteral("Installation information has been received.")));

    m_firstPage = true;
    m_downloadedCount = 0;
    int pageSize = minimumPageSize;
    QElapsedTimer phase;

    while (true) {
        phase.start();
        const Result<std::optional<DBRecord>> last = m_database.getLastRecordByTimestamp();
        m_timings.storing += elapsedOf(phase);
        if (!last) {
            co_return failure(last.error());
        }
        Cursor cursor;
        if (*last) {
            cursor = cursorOf(**last);
        } else {
            setStatusText(
                text(QStringLiteral("Tüm verileri indiriliyor.."), QStringLiteral("Downloading all the data..")));
        }

        FetchRecordListParams params;
        params.startDate = cursor.startDate;
        params.chId = static_cast<int>(cursor.chId);
        params.vtId = static_cast<int>(cursor.vtId);
        params.limit = pageSize;
        QElapsedTimer request;
        request.start();
        const Result<RecordsResponse> page = co_await fetchRecordListByData(access.baseAddress, access.token, params);
        if (gone()) {
            co_return Outcome::Stopped;
        }
        m_timings.requests += elapsedOf(request);
        ++m_timings.pages;
        pageSize = nextPageSize(pageSize, request.elapsed());
        if (!page) {
            co_return failure(page.error());
        }

        phase.start();
        const Result<QList<Records>> records = page->getRecords();
        if (!records) {
            co_return failure(records.error());
        }
        QList<DBRecord> rows;
        rows.reserve(records->size());
        for (const Records &record : *records) {
            rows.append(toDBRecord(record));
        }
        m_timings.decoding += elapsedOf(phase);

        phase.start();
        // A page is stored whole or not at all, so a failure leaves the position at a page boundary.
        const Result<void> stored = m_database.insertRecords(rows);
        m_timings.storing += elapsedOf(phase);
        if (!stored) {
            co_return failure(stored.error());
        }
        m_downloadedCount += rows.size();

        const qint64 maxCount = page->maxCount;
        if (m_firstPage && maxCount == 0) {
            setStatusText(text(QStringLiteral("Veriler güncel! İndirilecek yeni veri yok."),
                QStringLiteral("Data is up to date! No new data to download.")));
            co_return Outcome::UpToDate;
        }
        if (m_firstPage) {
            m_startingCount = maxCount;
            m_remainingCount = maxCount;
            m_firstPage = false;
        } else {
            m_remainingCount = maxCount;
        }
        if (maxCount == 0 && rows.isEmpty()) {
            setProgressFraction(1.0);
            setStatusText(text(QStringLiteral("İndirme tamamlandı!. İndirilen veri sayısı:"),
                              QStringLiteral("Download complete!. Number of data downloaded:"))
                + QLatin1Char(' ') + QString::number(m_downloadedCount));
            co_return Outcome::Complete;
        }
        // The next question would be this one again, and so would its answer.
        if (rows.isEmpty() || cursorOf(rows.constLast()) == cursor) {
            co_return failure(text(QStringLiteral("İndirme ilerlemiyor: cihaz aynı kayıttan sonrasını vermiyor."),
                QStringLiteral("The download makes no progress: the logger gives nothing after the same record.")));
        }
        setProgressFraction(
            static_cast<double>(m_startingCount - m_remainingCount) / static_cast<double>(m_startingCount));
        const long percent = std::lround(*m_progressFraction * 100.0);
        setStatusText(text(QStringLiteral("Veriler İndiriliyor .."), QStringLiteral("Downloading Data ..."))
            + QLatin1Char(' ') + QString::number(percent) + QStringLiteral(" %"));
    }
}
