/*
 * Finds the application's folders from two overridable roots, each a function-local static text
 * that stays empty until its setter fills it. documents and cache fall back to the platform's
 * standard locations while their override is empty; root and subFolder build on documents.
 */
#include "common/app_paths.h"

#include <QDir>
#include <QStandardPaths>

namespace {
QString &documentsOverride()
{
    static QString folder;
    return folder;
}

QString &cacheOverride()
{
    static QString folder;
    return folder;
}
} // namespace

QString AppPaths::documents()
{
    return documentsOverride().isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                         : documentsOverride();
}

QString AppPaths::root()
{
    return QDir(documents()).filePath(QStringLiteral("stelvane"));
}

QString AppPaths::subFolder(const QString &name)
{
    const QString path = QDir(root()).filePath(name);
    // mkpath also succeeds when the folder already exists, so only a failure to create gives the
    // empty result.
    if (!QDir().mkpath(path)) {
        return {};
    }
    return path;
}

void AppPaths::setDocumentsRoot(const QString &documentsFolder)
{
    documentsOverride() = documentsFolder;
}

QString AppPaths::cache()
{
    return cacheOverride().isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
                                     : cacheOverride();
}

void AppPaths::setCacheRoot(const QString &cacheFolder)
{
    cacheOverride() = cacheFolder;
}
