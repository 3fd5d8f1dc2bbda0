#include "helpers/record_downloader.h"

#include "api/device_manager/record_requests.h"
#include "api/http/request_canceller.h"
#include "api/http/request_thread.h"
#include "database/record_db_manager.h"
#include "extension/extended_date_time.h"
#include "l10n/app_localizations.h"

#include <QCoro/QCoroFuture>
#include <QElapsedTimer>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <utility>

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

// The position of the next page, read on the worker: the record stored last, or the last one up to
// `horizon` when that one lies beyond it. None while nothing up to the horizon is stored.
Result<std::optional<Cursor>> readPosition(const RecordDBManager &database, qint64 horizon)
{
    Result<std::optional<DBRecord>> last = database.getLastRecordByTimestamp();
    if (last && *last && ExtendedDateTime::toSecondsSinceEpoch((*last)->timestamp) > horizon) {
        last = database.getLastRecordNotAfter(horizon);
    }
    if (!last) {
        return failure(last.error());
    }
    if (!*last) {
        return std::optional<Cursor>();
    }
    return std::optional<Cursor>(cursorOf(**last));
}

// One page read from its reply: its records, "max_count", and the position after it.
struct DecodedPage
{
    qint64 maxCount = 0;
    QList<DBRecord> records;
    // The last record of the page stamped up to the horizon; none when the page has none.
    std::optional<Cursor> lastWithinHorizon;
    // The time of the page's first record stamped beyond the horizon.
    std::optional<QDateTime> firstBeyondHorizon;
    std::chrono::nanoseconds decoding { 0 };
};

// Reads a page's reply into the records to store; on a pool thread.
Result<DecodedPage> decodePage(const LoggerReply &reply, qint64 horizon)
{
    DecodedPage decoded;
    QElapsedTimer phase;
    phase.start();
    const Result<RecordsResponse> page = readRecordPage(reply);
    if (!page) {
        return failure(page.error());
    }
    const Result<QList<Records>> records = page->getRecords();
    if (!records) {
        return failure(records.error());
    }
    decoded.records.reserve(records->size());
    for (const Records &record : *records) {
        decoded.records.append(toDBRecord(record));
        if (ExtendedDateTime::toSecondsSinceEpoch(record.timestamp) > horizon) {
            if (!decoded.firstBeyondHorizon) {
                decoded.firstBeyondHorizon = record.timestamp;
            }
        } else {
            decoded.lastWithinHorizon = cursorOf(decoded.records.constLast());
        }
    }
    decoded.maxCount = page->maxCount;
    decoded.decoding = elapsedOf(phase);
    return decoded;
}

// How long storing a page took, on the worker.
struct StoredRecords
{
    std::chrono::nanoseconds storing { 0 };
};

// The page being stored once it is; at once when none is.
QCoro::Task<Result<StoredRecords>> awaitStored(std::optional<QFuture<Result<StoredRecords>>> storing)
{
    if (!storing) {
        co_return StoredRecords {};
    }
    QFuture<Result<StoredRecords>> pending = *storing;
    co_return co_await pending;
}

QString connectionNotFound()
{
    return QStringLiteral("DB connection not found!");
}

} // namespace

RecordDownloader::RecordDownloader(RecordDBManager &database, QObject *parent)
    : QObject(parent)
    , m_database(&database)
{ }

RecordDownloader::RecordDownloader(RecordFileWorker worker, QObject *parent)
    : QObject(parent)
    , m_worker(std::move(worker))
{ }

RecordDownloader::~RecordDownloader()
{
    stop();
}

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
    if (!m_running) {
        return;
    }
    m_stopRequested = true;
    if (m_canceller) {
        m_canceller->cancel();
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
    m_canceller = new RequestCanceller(this);
    QPointer<RecordDownloader> self(this);

    Result<Outcome> outcome = co_await download(std::move(access));
    if (!self) {
        co_return Outcome::Stopped;
    }
    delete std::exchange(m_canceller, nullptr);
    m_running = false;
    m_stopRequested = false;
    if (outcome) {
        Q_EMIT ended(*outcome);
    } else {
        // The line under the bar no longer reads as if the run went on.
        setStatusText(text(QStringLiteral("Veri indirme başarısız oldu: %1"), QStringLiteral("The download failed: %1"))
                .arg(outcome.error()));
        Q_EMIT failed(outcome.error());
    }
    co_return outcome;
}

std::optional<RecordFileWorker> RecordDownloader::runWorker() const
{
    if (m_worker) {
        return m_worker;
    }
    if (m_database && m_database->isConnected()) {
        return RecordFileWorker(m_database->dbName());
    }
    return std::nullopt;
}

QCoro::Task<Result<RecordDownloader::Outcome>> RecordDownloader::download(LoggerAccess access)
{
    QPointer<RecordDownloader> self(this);
    // After every wait: a deleted downloader or a stop ends the run before anything else is touched.
    auto gone = [&self] { return !self || self->m_stopRequested; };
    // Records stamped later than this are stored but never taken as the position.
    const qint64 horizon = QDateTime::currentSecsSinceEpoch() + clockToleranceSeconds;

    const Result<RecordSetupInfoResponse> setupReply
        = co_await fetchRecordSetupList(access.baseAddress, access.token, m_canceller);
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
    const std::optional<RecordFileWorker> worker = runWorker();
    if (!worker) {
        co_return failure(connectionNotFound());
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
    const bool deactivate = !setups->isEmpty();
    // Every future is awaited by name: GCC 12 destroys a temporary with captures in a co_await
    // expression twice.
    QFuture<Result<void>> storingSetups
        = worker->run([deactivate, setupRows, channelRows](RecordDBManager &database) -> Result<void> {
              if (deactivate) {
                  if (const Result<void> deactivated = database.deActiveAllSetup(); !deactivated) {
                      return deactivated;
                  }
              }
              return database.insertSetupsAndChannels(setupRows, channelRows);
          });
    const Result<void> setupsStored = co_await storingSetups;
    if (gone()) {
        co_return Outcome::Stopped;
    }
    if (!setupsStored) {
        co_return failure(setupsStored.error());
    }
    setStatusText(text(
        QStringLiteral("Kurulum bilgileri alındı."), QStringLiteral("Installation information has been received.")));

    m_firstPage = true;
    m_downloadedCount = 0;
    int pageSize = minimumPageSize;
    QFuture<Result<std::optional<Cursor>>> reading
        = worker->run([horizon](RecordDBManager &database) { return readPosition(database, horizon); });
    const Result<std::optional<Cursor>> stored = co_await reading;
    if (gone()) {
        co_return Outcome::Stopped;
    }
    if (!stored) {
        co_return failure(stored.error());
    }
    // The position of the next page: the record stored last, up to the horizon. Each page is stored
    // while the next one is asked for, so this is the last such record of the page before, which is
    // what the file holds once that page is stored (its rows go in in order, each a new row).
    std::optional<Cursor> position = *stored;
    // The page being stored; a failure to store it ends the run as soon as it is known.
    std::optional<QFuture<Result<StoredRecords>>> storing;

    while (true) {
        const Cursor cursor = position.value_or(Cursor {});
        if (!position) {
            setStatusText(
                text(QStringLiteral("Tüm verileri indiriliyor.."), QStringLiteral("Downloading all the data..")));
        }

        FetchRecordListParams params;
        params.startDate = cursor.startDate;
        params.chId = static_cast<int>(cursor.chId);
        params.vtId = static_cast<int>(cursor.vtId);
        params.limit = pageSize;
        // Timed on the request thread from sending to the reply's last byte: neither reading the
        // reply (on a pool thread) nor a busy calling thread counts as the logger's time.
        LoggerRequest request = recordPageRequest(access.token, params);
        request.canceller = m_canceller;
        QFuture<TimedReply> sending = sendTimedLoggerRequest(access.baseAddress, std::move(request));
        const TimedReply answer = co_await sending;
        if (gone()) {
            // The page before is stored whole before the run says it has stopped, so a run started
            // next reads its position from a file no longer being written.
            QCoro::Task<Result<StoredRecords>> pending = awaitStored(std::exchange(storing, std::nullopt));
            co_await std::move(pending);
            co_return Outcome::Stopped;
        }
        m_timings.requests += answer.elapsed;
        ++m_timings.pages;
        pageSize = nextPageSize(pageSize, std::chrono::duration_cast<std::chrono::milliseconds>(answer.elapsed).count());
        QElapsedTimer waiting;
        waiting.start();
        // The page is read while the page before is still being stored.
        const LoggerReply reply = answer.reply;
        QFuture<Result<DecodedPage>> decoding
            = QtConcurrent::run(&RecordFileWorker::pool(), [reply, horizon] { return decodePage(reply, horizon); });
        QCoro::Task<Result<StoredRecords>> previous = awaitStored(std::exchange(storing, std::nullopt));
        const Result<StoredRecords> previousStored = co_await std::move(previous);
        if (gone()) {
            co_return Outcome::Stopped;
        }
        if (!previousStored) {
            co_return failure(previousStored.error());
        }
        m_timings.storing += previousStored->storing;

        Result<DecodedPage> page = co_await decoding;
        if (gone()) {
            co_return Outcome::Stopped;
        }
        m_timings.waitingForWorker += elapsedOf(waiting);
        if (!page) {
            co_return failure(page.error());
        }
        m_timings.decoding += page->decoding;
        const qsizetype records = page->records.size();
        m_downloadedCount += records;
        // A page is stored whole or not at all, so a failure leaves the position at a page boundary.
        storing = worker->run([rows = std::move(page->records)](RecordDBManager &database) -> Result<StoredRecords> {
            QElapsedTimer phase;
            phase.start();
            if (const Result<void> inserted = database.insertRecords(rows); !inserted) {
                return failure(inserted.error());
            }
            return StoredRecords { elapsedOf(phase) };
        });
        const std::optional<Cursor> next = page->lastWithinHorizon ? page->lastWithinHorizon : position;

        const qint64 maxCount = page->maxCount;
        std::optional<Result<Outcome>> end;
        // Up to date only when nothing came: a first page that says so while it holds records
        // stored them, and the run goes on until a page comes back empty.
        if (m_firstPage && maxCount == 0 && records == 0) {
            setStatusText(text(QStringLiteral("Veriler güncel! İndirilecek yeni veri yok."),
                QStringLiteral("Data is up to date! No new data to download.")));
            end = Outcome::UpToDate;
        } else {
            if (m_firstPage) {
                m_startingCount = maxCount;
                m_remainingCount = maxCount;
                m_firstPage = false;
            } else {
                m_remainingCount = maxCount;
            }
            if (maxCount == 0 && records == 0) {
                setProgressFraction(1.0);
                setStatusText(text(QStringLiteral("İndirme tamamlandı!. İndirilen veri sayısı:"),
                                  QStringLiteral("Download complete!. Number of data downloaded:"))
                    + QLatin1Char(' ') + QString::number(m_downloadedCount));
                end = Outcome::Complete;
            } else if (records == 0 || next.value_or(Cursor {}) == cursor) {
                // The next question would be this one again, and so would its answer.
                if (page->firstBeyondHorizon) {
                    end = failure(text(QStringLiteral("Cihaz ileri tarihli kayıt gönderdi (%1), saati yanlış "
                                                      "olabilir. Kayıt saklandı; indirme bugüne kadarki son "
                                                      "kayıttan sürer."),
                        QStringLiteral("The logger sent a record dated in the future (%1); its clock may be wrong. "
                                       "The record was stored; downloads go on from the last record up to now."))
                                      .arg(page->firstBeyondHorizon->toLocalTime().toString(
                                          QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
                } else {
                    end = failure(
                        text(QStringLiteral("İndirme ilerlemiyor: cihaz aynı kayıttan sonrasını vermiyor."),
                            QStringLiteral(
                                "The download makes no progress: the logger gives nothing after the same record.")));
                }
            }
        }
        if (end) {
            // The run ends once its last page is stored.
            QCoro::Task<Result<StoredRecords>> last = awaitStored(std::exchange(storing, std::nullopt));
            const Result<StoredRecords> lastStored = co_await std::move(last);
            if (gone()) {
                co_return Outcome::Stopped;
            }
            if (!lastStored) {
                co_return failure(lastStored.error());
            }
            m_timings.storing += lastStored->storing;
            co_return *end;
        }
        position = next;
        const QString downloading = text(QStringLiteral("Veriler İndiriliyor .."), QStringLiteral("Downloading Data ..."));
        if (countsRecords()) {
            m_progressFraction.reset();
            setStatusText(downloading + QLatin1Char(' ')
                + text(QStringLiteral("%1 kayıt"), QStringLiteral("%1 records")).arg(m_downloadedCount));
            continue;
        }
        setProgressFraction(
            static_cast<double>(m_startingCount - m_remainingCount) / static_cast<double>(m_startingCount));
        const long percent = std::lround(*m_progressFraction * 100.0);
        setStatusText(downloading + QLatin1Char(' ') + QString::number(percent) + QStringLiteral(" %"));
    }
}
