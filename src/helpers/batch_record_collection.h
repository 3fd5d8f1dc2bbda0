#pragma once

#include "apimodels/station_settings.h"
#include "common/freed_memory.h"
#include "common/result.h"
#include "database/mc_station_operation.h"
#include "helpers/excel_creator.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

class MultiConnectionDBManager;
class RecordDownloader;
class RequestCanceller;

// Collects the records of many saved stations at once: one task per station, all started together
// and awaited together. Each task refreshes the station's card (login, status, instant values),
// checks that the logger still is the saved station, downloads what its record database lacks with
// a RecordDownloader of its own and then writes the station's workbook in a background worker.
// Every task turns its failures into its card's state, so the run always ends normally.
//
// The cards are the entries handed to the run; every change of one is announced by entryChanged().
// A station is collected by one task at a time across the whole process: a second task for a
// station whose collection is still going on is refused on its card.
//
// Deleting the collection aborts the requests of its tasks at once and ends the tasks; records
// stored so far stay.
class BatchRecordCollection : public QObject
{
    Q_OBJECT

public:
    using Entry = std::shared_ptr<MCStationOperation>;

    // `stations` (may be null) receives the refreshed station rows and instant values; it must
    // outlive the collection.
    explicit BatchRecordCollection(MultiConnectionDBManager *stations, QObject *parent = nullptr);
    ~BatchRecordCollection() override;

    // Collects every entry whose saved station is active, concurrently, and ends when all of them
    // have (workbooks still being written are not waited for).
    QCoro::Task<> downloadRecordFromDevice(QList<Entry> entries);
    // The task of one station.
    QCoro::Task<> handleDownloadRecord(Entry entry);

    // Whether a collection of the station of this uuid is going on anywhere in the process.
    static bool isCollecting(const QString &uuid);
    // Workbooks of this collection still being written.
    int pendingWorkbooks() const { return m_pendingWorkbooks; }

    // The text of a logger that answers at the station's address but is another station.
    static QString otherStationText();

Q_SIGNALS:
    // The entry's card is to show its new state.
    void entryChanged(const BatchRecordCollection::Entry &entry);
    // A workbook was written (`failure` empty) or could not be (`path` empty).
    void workbookEnded(const QString &uuid, const QString &path, const QString &failure);

private:
    // The refresh, the identity check and the download; the logger's station settings when the
    // workbook is to be written, none when the collection was deleted meanwhile.
    QCoro::Task<Result<std::optional<StationSettings>>> collect(Entry entry);
    void showDownloadState(const Entry &entry, const RecordDownloader &downloader);
    // `handBack` is let go when the workbook has ended.
    QCoro::Task<> startExcelCreation(
        Entry entry, StationSettings settings, std::shared_ptr<FreedMemoryRelease> handBack);
    void setState(const Entry &entry, const QString &statusMessage, bool busy, bool error);
    void release(const QString &uuid);

    MultiConnectionDBManager *m_stations;
    // The stations whose task this collection runs now.
    QSet<QString> m_collecting;
    QList<QPointer<RecordDownloader>> m_downloaders;
    // Stops the requests of the tasks before their downloads.
    RequestCanceller *m_canceller;
    int m_pendingWorkbooks = 0;
    // Shared by the tasks of a batch and their workbooks, and held here while a download of this
    // collection runs: the memory they freed is handed back once, when the last of them has ended.
    std::shared_ptr<FreedMemoryRelease> m_release;
};
