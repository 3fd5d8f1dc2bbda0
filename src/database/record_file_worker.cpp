#include "database/record_file_worker.h"

#include "common/app_paths.h"

#include <QDir>
#include <QThreadPool>

#include <atomic>

namespace {

constexpr int standardInlineReadLimit = 5000;
std::atomic<int> inlineLimit { standardInlineReadLimit };

// A pool of its own: the workbooks, which take seconds each, run on the global one and do not hold
// up the pages.
Q_GLOBAL_STATIC(QThreadPool, recordPool)

} // namespace

RecordFileWorker::RecordFileWorker(const QString &dbName)
    : m_file(std::make_shared<File>())
{
    m_file->dbName = dbName;
    // Taken here, on the caller's thread: the documents folder is the interface's to change.
    m_file->databasesFolder = QDir(AppPaths::root()).filePath(QStringLiteral("databases"));
}

RecordFileWorker::~RecordFileWorker()
{
    if (!m_file || recordPool.isDestroyed()) {
        return;
    }
    // This copy's share goes on a pool thread: when it is the last, the connection closes there.
    recordPool->start([file = std::move(m_file)]() mutable { file.reset(); });
}

QString RecordFileWorker::dbName() const
{
    return m_file->dbName;
}

QThreadPool &RecordFileWorker::pool()
{
    return *recordPool;
}

int RecordFileWorker::inlineReadLimit()
{
    return inlineLimit.load();
}

void RecordFileWorker::setInlineReadLimit(int records)
{
    inlineLimit = records < 0 ? standardInlineReadLimit : records;
}

Result<void> RecordFileWorker::open(File &file)
{
    if (!file.tried) {
        file.tried = true;
        if (!file.manager.setDBName(file.dbName)) {
            file.openFailure = RecordDBManager::noValidNameText();
        } else if (const Result<void> connected = file.manager.connectDBIn(file.databasesFolder); !connected) {
            file.openFailure = connected.error();
        }
    }
    if (!file.openFailure.isEmpty()) {
        return failure(file.openFailure);
    }
    return {};
}
