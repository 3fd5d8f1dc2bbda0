#pragma once

#include "common/result.h"
#include "helpers/record_downloader.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>

class DBSystemLogsManager;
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
// The database manager must outlive the downloader. Deleting the downloader aborts the request
// under way at once; the run then ends without touching anything; what was stored stays.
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
    // The line beside the download button; empty before the first pass. A failure leaves it as it was.
    QString statusText() const { return m_statusText; }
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

Q_SIGNALS:
    void stateChanged();

private:
    QCoro::Task<Result<int>> download(LoggerAccess access);
    void setStatusText(const QString &text);

    DBSystemLogsManager &m_database;
    bool m_running = false;
    QString m_statusText;
    int m_downloadedCount = 0;
    int m_entryLimit = defaultEntryLimit;
    qint64 m_byteLimit = defaultByteLimit;
    RequestCanceller *m_canceller;
};
