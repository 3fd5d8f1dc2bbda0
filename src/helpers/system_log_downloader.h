#pragma once

#include "common/result.h"
#include "helpers/record_downloader.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

class DBSystemLogsManager;

// Copies the entries of a logger's system log that the station's system-log database does not
// hold yet, page by page from the entry stored last. Each page is asked from one millisecond
// before that entry, so entries of the same millisecond on both sides of a page boundary all come
// back whether the logger reads its start as "after" or "from"; entries already held are skipped.
// The run ends on a page that brings nothing new, and fails when a full page brings nothing new
// (asking again would give the same page for ever).
//
// The database manager must outlive the downloader. A run that resumes after its downloader was
// deleted ends without touching anything; what was stored stays.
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

Q_SIGNALS:
    void stateChanged();

private:
    QCoro::Task<Result<int>> download(LoggerAccess access);
    void setStatusText(const QString &text);

    DBSystemLogsManager &m_database;
    bool m_running = false;
    QString m_statusText;
    int m_downloadedCount = 0;
};
