#include "database/database_file_worker.h"

#include "common/app_paths.h"

#include <QDir>
#include <QThreadPool>

#include <atomic>

namespace {

constexpr int standardInlineReadLimit = 5000;
std::atomic<int> inlineLimit { standardInlineReadLimit };

// A pool of its own: the workbooks, which take seconds each, run on the global one and do not hold
// up the pages.
Q_GLOBAL_STATIC(QThreadPool, databasePool)

} // namespace

QThreadPool &DatabaseFileWorkers::pool()
{
    return *databasePool;
}

int DatabaseFileWorkers::inlineReadLimit()
{
    return inlineLimit.load();
}

void DatabaseFileWorkers::setInlineReadLimit(int records)
{
    inlineLimit = records < 0 ? standardInlineReadLimit : records;
}

void DatabaseFileWorkers::releaseOnPool(std::shared_ptr<void> file)
{
    if (databasePool.isDestroyed()) {
        return;
    }
    databasePool->start([file = std::move(file)]() mutable { file.reset(); });
}

QString DatabaseFileWorkers::databasesFolder()
{
    return QDir(AppPaths::root()).filePath(QStringLiteral("databases"));
}
