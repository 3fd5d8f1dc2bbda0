#include "helpers/batch_record_collection.h"

#include "api/device_manager/authentication_requests.h"
#include "api/device_manager/status_requests.h"
#include "api/http/request_canceller.h"
#include "common/app_paths.h"
#include "constants/value_type_code_names.h"
#include "database/multi_connection_db_manager.h"
#include "database/record_db_manager.h"
#include "database/record_file_worker.h"
#include "helpers/excel_creator.h"
#include "helpers/record_downloader.h"
#include "helpers/saved_station_values.h"
#include "l10n/app_localizations.h"

#include <QDateTime>
#include <QDebug>
#include <QFuture>
#include <QPointer>

#include <QCoro/QCoroFuture>

#include <cmath>
#include <optional>
#include <vector>

namespace {

// Stations being collected by any collection of the process.
QSet<QString> &stationsBeingCollected()
{
    static QSet<QString> stations;
    return stations;
}

} // namespace

BatchRecordCollection::BatchRecordCollection(MultiConnectionDBManager *stations, QObject *parent)
    : QObject(parent)
    , m_stations(stations)
    , m_canceller(new RequestCanceller(this))
{ }

BatchRecordCollection::~BatchRecordCollection()
{
    // The requests under way are aborted, and the tasks end without touching anything more; their
    // stations are free again.
    m_canceller->cancel();
    for (const QPointer<RecordDownloader> &downloader : std::as_const(m_downloaders)) {
        if (downloader) {
            downloader->stop();
        }
    }
    for (const QString &uuid : std::as_const(m_collecting)) {
        stationsBeingCollected().remove(uuid);
    }
}

bool BatchRecordCollection::isCollecting(const QString &uuid)
{
    return stationsBeingCollected().contains(uuid);
}

QString BatchRecordCollection::otherStationText()
{
    return trEn(QStringLiteral("Bu adresteki cihaz kayıtlı istasyon değil; veri yazılmadı."),
        QStringLiteral("The logger at this address is not the saved station; nothing was written."));
}

QCoro::Task<> BatchRecordCollection::downloadRecordFromDevice(QList<Entry> entries)
{
    // Every task starts at once and runs up to its first request before the next one is started.
    std::vector<QCoro::Task<>> tasks;
    for (const Entry &entry : std::as_const(entries)) {
        if (entry && entry->station.isActive != 0) {
            tasks.push_back(handleDownloadRecord(entry));
        }
    }
    for (QCoro::Task<> &task : tasks) {
        co_await std::move(task);
    }
}

QCoro::Task<> BatchRecordCollection::handleDownloadRecord(Entry entry)
{
    const QString uuid = entry->station.uuid;
    if (isCollecting(uuid)) {
        // The card of the running task goes on showing its progress.
        if (!entry->isBusy) {
            setState(entry, RecordDownloader::alreadyRunningText(), false, true);
        }
        co_return;
    }
    stationsBeingCollected().insert(uuid);
    m_collecting.insert(uuid);
    if (!m_release) {
        m_release = std::make_shared<FreedMemoryRelease>();
    }
    // Held until this task and its workbook end, even after the collection has gone.
    const std::shared_ptr<FreedMemoryRelease> handBack = m_release;
    QPointer<BatchRecordCollection> self(this);

    const Result<std::optional<StationSettings>> collected = co_await collect(entry);
    if (!self) {
        co_return;
    }
    release(uuid);
    if (!collected) {
        setState(entry, collected.error(), false, true);
        co_return;
    }
    if (!*collected) {
        co_return;
    }
    // The workbook is read from what the database holds now and written, both off this thread; the
    // task ends here.
    startExcelCreation(entry, **collected, handBack);
}

QCoro::Task<Result<std::optional<StationSettings>>> BatchRecordCollection::collect(Entry entry)
{
    QPointer<BatchRecordCollection> self(this);
    const MCStation station = entry->station;
    setState(entry, QStringLiteral("Parametre okunuyor.."), true, false);

    const QString base = QStringLiteral("http://") + station.ip;
    // On the request thread, like the pages after them: fifty stations answering at once do not
    // hold up the window.
    QFuture<Result<SavedStationValues::Visit>> visiting
        = SavedStationValues::visit(base, station.username, station.password, m_canceller);
    const Result<SavedStationValues::Visit> visit = co_await visiting;
    if (!self) {
        co_return std::nullopt;
    }
    if (!visit) {
        co_return failure(visit.error());
    }
    const QString token = visit->login.token;
    const SavedStationValues::CurrentData &current = visit->current;

    entry->station.lastConnectionTime = QDateTime::currentDateTimeUtc();
    entry->instantValues = SavedStationValues::instantValues(current.instantValues, station.uuid);
    // A status the logger cannot give leaves the card's GSM, battery and position as they were.
    if (current.status) {
        SavedStationValues::applyStatus(entry->station, *current.status);
    }
    if (m_stations) {
        // The card already shows the new values; a failed write only loses them on the next start.
        if (const Result<qint64> written = m_stations->updateMCStation(entry->station); !written) {
            qWarning().noquote() << "Saving the station failed:" << written.error();
        }
        if (const Result<void> written = m_stations->updateMCInstantValue(entry->instantValues, station.uuid);
            !written) {
            qWarning().noquote() << "Saving the instant values failed:" << written.error();
        }
    }
    setState(entry, trEn(QStringLiteral("Veri indirme başlatılıyor.."), QStringLiteral("Initializing data download.")),
        true, false);

    // A logger replaced at the saved address must not write into the saved station's records.
    const Result<StationSettings> settings = co_await fetchStationSettings(base, token, m_canceller);
    if (!self) {
        co_return std::nullopt;
    }
    if (!settings) {
        co_return failure(settings.error());
    }
    if (settings->uuid != station.uuid) {
        co_return failure(otherStationText());
    }

    if (!RecordDBManager::isSafeDBName(station.uuid)) {
        co_return failure(trEn(QStringLiteral("İstasyon kimliği dosya adı olamaz: %1"),
            QStringLiteral("The station id cannot name a file: %1"))
                              .arg(station.uuid));
    }
    // Opened (created when new) and read on a background thread, like every page after it.
    const RecordFileWorker file(station.uuid);
    QFuture<Result<bool>> readingFile = file.run([](RecordDBManager &database) -> Result<bool> {
        const Result<std::optional<DBRecord>> last = database.getLastRecordByTimestamp();
        if (!last) {
            return failure(last.error());
        }
        return !last->has_value();
    });
    const Result<bool> empty = co_await readingFile;
    if (!self) {
        co_return std::nullopt;
    }
    if (!empty) {
        co_return failure(empty.error());
    }
    entry->downloadedCount = 0;
    if (*empty) {
        setState(entry, trEn(QStringLiteral("Tüm verileri indiriliyor.."), QStringLiteral("Downloading all the data..")),
            true, false);
    }

    RecordDownloader downloader(file);
    m_downloaders.append(&downloader);
    connect(&downloader, &RecordDownloader::stateChanged, this,
        [this, entry, &downloader] { showDownloadState(entry, downloader); });
    const LoggerAccess access { base, token };
    const Result<RecordDownloader::Outcome> outcome = co_await downloader.run(access);
    if (!self) {
        co_return std::nullopt;
    }
    m_downloaders.removeOne(&downloader);
    if (!outcome) {
        co_return failure(outcome.error());
    }
    if (*outcome == RecordDownloader::Outcome::Stopped) {
        co_return std::nullopt;
    }
    entry->downloadedCount = static_cast<int>(downloader.downloadedCount());
    // The downloader's last line is the final one: up to date, or complete with the count.
    setState(entry, downloader.statusText(), false, false);
    co_return *settings;
}

void BatchRecordCollection::showDownloadState(const Entry &entry, const RecordDownloader &downloader)
{
    entry->downloadedCount = static_cast<int>(downloader.downloadedCount());
    if (downloader.isRunning() && downloader.countsRecords()) {
        // The logger's counts say nothing of how far the run is: the records so far do.
        entry->statusMessage = downloader.statusText();
    } else if (const std::optional<double> fraction = downloader.progressFraction()) {
        // Below one percent the card keeps its previous line.
        const long percent = std::lround(*fraction * 100.0);
        if (percent >= 1) {
            entry->statusMessage
                = trEn(QStringLiteral("Veriler İndiriliyor .."), QStringLiteral("Downloading Data ..."))
                + QString::number(percent) + QStringLiteral(" %");
        }
    }
    Q_EMIT entryChanged(entry);
}

QCoro::Task<> BatchRecordCollection::startExcelCreation(
    Entry entry, StationSettings settings, std::shared_ptr<FreedMemoryRelease> handBack)
{
    // Kept with the task's other arguments until it ends.
    Q_UNUSED(handBack)
    QPointer<BatchRecordCollection> self(this);
    const QString uuid = entry->station.uuid;
    ++m_pendingWorkbooks;
    QFuture<Result<QString>> writing = ExcelCreator::createExcelFileFromRecordFile(std::move(settings), uuid,
        AppPaths::documents(), AppLocalizations::of(), valueTypeCodeNames());
    const Result<QString> written = co_await writing;
    if (!self) {
        co_return;
    }
    --m_pendingWorkbooks;
    if (written) {
        Q_EMIT workbookEnded(uuid, *written, QString());
        co_return;
    }
    // A collection of the station started meanwhile owns the card now.
    if (!isCollecting(uuid)) {
        setState(entry, written.error(), false, true);
    }
    Q_EMIT workbookEnded(uuid, QString(), written.error());
}

void BatchRecordCollection::setState(const Entry &entry, const QString &statusMessage, bool busy, bool error)
{
    entry->statusMessage = statusMessage;
    entry->isBusy = busy;
    entry->hasError = error;
    Q_EMIT entryChanged(entry);
}

void BatchRecordCollection::release(const QString &uuid)
{
    m_collecting.remove(uuid);
    stationsBeingCollected().remove(uuid);
    if (m_collecting.isEmpty()) {
        // The tasks and workbooks still running hold it until the last of them ends; a later
        // batch gets its own.
        m_release.reset();
    }
}
