#pragma once

#include "common/result.h"
#include "database/record_db_manager.h"

#include <QFuture>
#include <QMutex>
#include <QString>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <memory>
#include <type_traits>

class QThreadPool;

// One station's record file worked on off the interface thread, so that the window never waits for
// SQLite however many records are read or stored. The worker has a connection of its own, opened
// (and the file created when new) by its first job; each job runs on a thread of a small pool with
// that connection, never two jobs of one worker at once, and gives back a QFuture to await.
//
// Copies share the connection. It is closed on a pool thread once the last copy and the last job
// have let go of it, since closing the last connection of a file folds its log into it.
class RecordFileWorker
{
public:
    // The file that RecordDBManager gives for this name in the documents folder of now; an invalid
    // name fails every job with the text RecordDBManager::connectDB gives for it.
    explicit RecordFileWorker(const QString &dbName);
    RecordFileWorker(const RecordFileWorker &other) = default;
    // Assigning would let go of a connection here, on the caller's thread.
    RecordFileWorker &operator=(const RecordFileWorker &other) = delete;
    ~RecordFileWorker();

    QString dbName() const;

    // Runs `job(RecordDBManager &)`, which returns a Result, on the pool. When the file cannot be
    // opened the job does not run and its result is the failure of the opening; so is anything
    // the job throws.
    template <typename Job>
    auto run(Job job) const -> QFuture<std::invoke_result_t<Job &, RecordDBManager &>>;

    // The threads of the record work: as many as the machine runs at once.
    static QThreadPool &pool();

    // The most records a screen reads at once on the interface thread; a read of more goes to a
    // worker. A few thousand records are read, shown and sorted well within a frame or two.
    static int inlineReadLimit();
    // For tests of the worker's way with small files; a negative number restores the standard.
    static void setInlineReadLimit(int records);

private:
    struct File
    {
        QMutex mutex;
        QString dbName;
        QString databasesFolder;
        RecordDBManager manager;
        bool tried = false;
        QString openFailure;
    };

    // With the file's mutex held.
    static Result<void> open(File &file);

    std::shared_ptr<File> m_file;
};

template <typename Job>
auto RecordFileWorker::run(Job job) const -> QFuture<std::invoke_result_t<Job &, RecordDBManager &>>
{
    using Outcome = std::invoke_result_t<Job &, RecordDBManager &>;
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
