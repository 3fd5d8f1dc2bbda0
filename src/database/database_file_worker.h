#pragma once

#include "common/result.h"

#include <QFuture>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <memory>
#include <type_traits>

class QThreadPool;

// What the workers of every kind of file share: their threads and the bound of a read on the
// interface thread.
class DatabaseFileWorkers
{
public:
    // The threads of the database work: as many as the machine runs at once.
    static QThreadPool &pool();

    // The most records a screen reads at once on the interface thread; a read of more goes to a
    // worker. A few thousand records are read, shown and sorted well within a frame or two.
    static int inlineReadLimit();
    // For tests of the worker's way with small files; a negative number restores the standard.
    static void setInlineReadLimit(int records);

protected:
    // Lets go of a worker's share of its file on a pool thread, or here when the pool has gone.
    static void releaseOnPool(std::shared_ptr<void> file);
    // The databases folder of the documents folder of now.
    static QString databasesFolder();
};

// One station's database file worked on off the interface thread, so that the window never waits
// for SQLite however much is read or stored. The worker has a connection of its own, opened (and
// the file created when new) by its first job through a Manager of its own (RecordDBManager,
// DBSystemLogsManager: anything with setDBName(), connectDBIn(databases folder) and
// noValidNameText()); each job runs on a thread of a small pool with that manager, never two jobs
// of one worker at once, and gives back a QFuture to await. Jobs handed to one worker one after the
// other, each awaited before the next, see each other's writes in that order.
//
// Copies share the connection. It is closed on a pool thread once the last copy and the last job
// have let go of it, since closing the last connection of a file folds its log into it.
template <typename Manager>
class DatabaseFileWorker : public DatabaseFileWorkers
{
public:
    // The file that Manager gives for this name in the documents folder of now; an invalid name
    // fails every job with Manager::noValidNameText().
    explicit DatabaseFileWorker(const QString &dbName)
        : m_file(std::make_shared<File>())
    {
        m_file->dbName = dbName;
        // Taken here, on the caller's thread: the documents folder is the interface's to change.
        m_file->databasesFolder = databasesFolder();
    }
    DatabaseFileWorker(const DatabaseFileWorker &other) = default;
    // Assigning would let go of a connection here, on the caller's thread.
    DatabaseFileWorker &operator=(const DatabaseFileWorker &other) = delete;
    ~DatabaseFileWorker()
    {
        if (m_file) {
            // This copy's share goes on a pool thread: when it is the last, the connection closes there.
            releaseOnPool(std::move(m_file));
        }
    }

    QString dbName() const { return m_file->dbName; }

    // Runs `job(Manager &)`, which returns a Result, on the pool. When the file cannot be opened the
    // job does not run and its result is the failure of the opening; so is anything the job throws.
    template <typename Job>
    auto run(Job job) const -> QFuture<std::invoke_result_t<Job &, Manager &>>
    {
        using Outcome = std::invoke_result_t<Job &, Manager &>;
        return QtConcurrent::run(&pool(), [file = m_file, job = std::move(job)]() mutable -> Outcome {
            const QMutexLocker locker(&file->mutex);
            if (const Result<void> opened = open(*file); !opened) {
                return failure(opened.error());
            }
            try {
                return job(file->manager);
            } catch (const std::exception &exception) {
                // Running out of memory on a huge file ends the job like any other failure.
                return failure(QString::fromLocal8Bit(exception.what()));
            }
        });
    }

private:
    struct File
    {
        QMutex mutex;
        QString dbName;
        QString databasesFolder;
        Manager manager;
        bool tried = false;
        QString openFailure;
    };

    // With the file's mutex held.
    static Result<void> open(File &file)
    {
        if (!file.tried) {
            file.tried = true;
            if (!file.manager.setDBName(file.dbName)) {
                file.openFailure = Manager::noValidNameText();
            } else if (const Result<void> connected = file.manager.connectDBIn(file.databasesFolder); !connected) {
                file.openFailure = connected.error();
            }
        }
        if (!file.openFailure.isEmpty()) {
            return failure(file.openFailure);
        }
        return {};
    }

    std::shared_ptr<File> m_file;
};
