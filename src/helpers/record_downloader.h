#pragma once

#include "common/result.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

#include "database/record_file_worker.h"

class RecordDBManager;
class RequestCanceller;

// Which logger a download reads from: its base address ("http://" + the address the user typed)
// and the token of the login.
struct LoggerAccess
{
    QString baseAddress;
    QString token;
};

// Copies what a logger has recorded and the station's record database does not hold yet: first the
// setups with their channels, then the records page by page from the record stored last, the page
// size adapted so that a page takes about half a second of the logger's time. Its state (status
// text, progress fraction, counts) is observable through stateChanged(); the records screen shows
// it, and the station list runs one downloader per station.
//
// The requests go out from the calling thread; every page is read and stored, and the position
// read back, by a RecordFileWorker on a background thread, so the calling thread only waits. The
// time a page takes is measured from sending its request to the last byte of its reply: neither
// reading it nor a busy calling thread makes pages smaller.
//
// A record stamped more than a day after the present (a logger whose clock jumped) is stored like
// any other but never becomes the position: the next page is asked for after the last record up to
// now, and a run that finds nothing but such records ends with a failure that names the first.
//
// Given a database manager, that manager must be open when a run first stores something (a closed
// one fails the run with "DB connection not found!") and must outlive the downloader; the run works
// on a connection of its own to the same file. stop() and the downloader's deletion abort the
// request under way at once; the run then ends without touching anything more (a page being
// stored is stored whole first), and what was stored stays.
class RecordDownloader : public QObject
{
    Q_OBJECT

public:
    enum class Outcome {
        // The logger had nothing new.
        UpToDate,
        // Every record up to the logger's newest is stored.
        Complete,
        // Ended early by stop() or by the downloader's deletion.
        Stopped,
    };
    Q_ENUM(Outcome)

    // Where the time of the last run went; for measuring, not shown.
    struct Timings
    {
        // The HTTP exchanges of the pages, from sending to the last byte.
        std::chrono::nanoseconds requests { 0 };
        // Reading the reply documents into records to store, on the worker.
        std::chrono::nanoseconds decoding { 0 };
        // Writing pages and reading the position back, on the worker.
        std::chrono::nanoseconds storing { 0 };
        // Waiting for the worker, from handing it a page to its answer.
        std::chrono::nanoseconds waitingForWorker { 0 };
        int pages = 0;
    };

    static constexpr int minimumPageSize = 10;
    static constexpr int maximumPageSize = 250;

    explicit RecordDownloader(RecordDBManager &database, QObject *parent = nullptr);
    // Works on the worker's file, whose connection a caller may have opened already.
    explicit RecordDownloader(RecordFileWorker worker, QObject *parent = nullptr);
    ~RecordDownloader() override;

    // One whole run. A second run while one is going on is refused: it fails at once and changes
    // nothing. Any other failure ends the run with its text; nothing stored is undone.
    QCoro::Task<Result<Outcome>> run(LoggerAccess access);
    // Starts a run without waiting for it; false when it is refused. ended() or failed() tells its end.
    bool start(LoggerAccess access);
    // Ends the running download quietly: its request under way is aborted, and the run ends as
    // soon as the page it may be storing is stored. A new run can start once ended() has told so.
    void stop();

    bool isRunning() const { return m_running; }
    // The line under the progress bar; empty before the first run.
    QString statusText() const { return m_statusText; }
    // Within 0..1; none (no progress bar) until a run has had a second page, and while the
    // logger's counts do not describe the run.
    std::optional<double> progressFraction() const { return m_progressFraction; }
    // Whether the run has received more records than its first page said there were: the logger's
    // "max_count" then tells nothing of how far it is, and the status counts the records instead.
    bool countsRecords() const { return m_downloadedCount > m_startingCount; }
    // The "max_count" of the first page of the latest run and of its latest page.
    qint64 startingCount() const { return m_startingCount; }
    qint64 remainingCount() const { return m_remainingCount; }
    // Records received in the latest run.
    qint64 downloadedCount() const { return m_downloadedCount; }
    Timings timings() const { return m_timings; }

    // The size of the page after one of `pageSize` records that took `elapsedMilliseconds`: a fifth
    // larger below 500 ms, a fifth smaller above, unchanged at exactly 500; within 10..250.
    static int nextPageSize(int pageSize, qint64 elapsedMilliseconds);

    // The text of a run refused because another one is going on.
    static QString alreadyRunningText();
    // How far ahead of the present a record may be stamped and still be taken as a position.
    static constexpr qint64 clockToleranceSeconds = 86'400;

Q_SIGNALS:
    void stateChanged();
    // A run that was not refused ended up to date, complete or stopped.
    void ended(RecordDownloader::Outcome outcome);
    // A run that was not refused failed with this text.
    void failed(const QString &text);

private:
    QCoro::Task<Result<Outcome>> download(LoggerAccess access);
    QString text(const QString &turkish, const QString &english) const;
    void setStatusText(const QString &text);
    void setProgressFraction(double fraction);

    // The worker of this run: one of its own for a manager's file, else the one given.
    std::optional<RecordFileWorker> runWorker() const;

    RecordDBManager *m_database = nullptr;
    std::optional<RecordFileWorker> m_worker;
    bool m_running = false;
    bool m_stopRequested = false;
    // Stops the requests of the running run; a new one for each run.
    RequestCanceller *m_canceller = nullptr;
    // The language of every text of a run is the one in force when it started.
    bool m_turkish = true;
    QString m_statusText;
    std::optional<double> m_progressFraction;
    bool m_firstPage = true;
    qint64 m_startingCount = 1;
    qint64 m_remainingCount = 1;
    qint64 m_downloadedCount = 0;
    Timings m_timings;
};
