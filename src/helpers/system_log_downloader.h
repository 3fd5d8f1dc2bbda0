#pragma once

#include "common/result.h"
#include "database/system_log_file_worker.h"
#include "helpers/record_downloader.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <optional>

class RequestCanceller;

// Copies the entries of a logger's system log that the station's system-log database does not
// hold yet, page by page from the entry stored last. Each page is asked from one millisecond
// before that entry, so entries of the same millisecond on both sides of a page boundary all come
// back whether the logger reads its start as "after" or "from"; entries already held are skipped,
// or brought up to date when the logger now sends them changed. The run ends on a page that brings
// nothing new.
//
// A full page that brings nothing new would only come back again from the same start. When it
// holds a single millisecond, more entries share that millisecond than a page holds: it is asked
// for once more in a larger page, and past that the run goes on after the millisecond; the entries
// of that millisecond the logger never sent are skipped, and the final status says so. A logger
// that answers with entries from before the start asked for makes the run fail instead.
//
// One run receives at most entryLimit() entries and stores pages of at most byteLimit() bytes of
// text in all (a page that would go past it is not stored, unless it is the first); a log that goes
// on past either (a logger that never stops sending) ends the run with tooManyEntriesText() or
// tooManyBytesText(), and the next run goes on from there.
//
// The requests go out from the calling thread; every page is stored, and the entry stored last read
// back, by the worker of the station's file on a background thread, each job awaited before the
// next, so pages land in their order and the calling thread only waits. The status says how each
// run ended: complete, up to date, at a bound, or failed and why.
//
// The database manager must be open when a run starts (a closed one fails the run with "DB
// connection not found!") and must outlive the downloader. Deleting the downloader aborts the
// request under way at once; the run then ends without touching anything; a page being stored is
// stored whole, and what was stored stays.
class SystemLogDownloader : public QObject
{
    Q_OBJECT

public:
    explicit SystemLogDownloader(DBSystemLogsManager &database, QObject *parent = nullptr);
    ~SystemLogDownloader() override;

    // One whole pass; gives the number of new entries stored. A second pass while one runs is
    // refused: it fails at once and changes nothing. Any failure ends the pass with its text; the
    // pages stored before it stay.
    QCoro::Task<Result<int>> run(LoggerAccess access);

    bool isRunning() const { return m_running; }
    // The line beside the download button; empty before the first pass.
    QString statusText() const { return m_statusText; }
    // Whether the last pass ended at one of its bounds, with what it received stored.
    bool endedAtLimit() const { return m_endedAtLimit; }
    // New entries stored by the running or the last pass.
    int downloadedCount() const { return m_downloadedCount; }

    static QString noProgressText();

    // Far beyond what a logger writes between two downloads.
    static constexpr int defaultEntryLimit = 200'000;
    int entryLimit() const { return m_entryLimit; }
    void setEntryLimit(int entries) { m_entryLimit = entries; }
    QString tooManyEntriesText() const;
    // The same in bytes: the entries' texts as stored (UTF-8), a few bytes more for their numbers.
    static constexpr qint64 defaultByteLimit = 64 * 1024 * 1024;
    qint64 byteLimit() const { return m_byteLimit; }
    void setByteLimit(qint64 bytes) { m_byteLimit = bytes; }
    QString tooManyBytesText() const;

    // What the final status adds when the entries of `millisecond` past the first `received` could
    // not be read, and `others` more milliseconds were crowded likewise.
    static QString skippedEntriesText(const QDateTime &millisecond, int received, int others);

    // The page asked for when a whole page shares one millisecond.
    static constexpr int largerPageSize = 1000;

    // The worker of the manager's file, on which the runs store their pages: a read handed to it
    // comes after the pages handed to it before, never in the middle of one. None while the manager
    // is not connected.
    std::optional<SystemLogFileWorker> worker();

    // The status of a pass that failed.
    static QString failedText(const QString &reason);

Q_SIGNALS:
    void stateChanged();

private:
    QCoro::Task<Result<int>> download(LoggerAccess access);
    void setStatusText(const QString &text);
    // Ends the pass at a bound.
    Result<int> limitReached(const QString &text);

    DBSystemLogsManager &m_database;
    std::optional<SystemLogFileWorker> m_worker;
    bool m_running = false;
    bool m_endedAtLimit = false;
    QString m_statusText;
    int m_downloadedCount = 0;
    int m_entryLimit = defaultEntryLimit;
    qint64 m_byteLimit = defaultByteLimit;
    RequestCanceller *m_canceller;
};
