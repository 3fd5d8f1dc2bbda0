/*
 * Redirects the preferences store and the application's documents and cache roots into the
 * object's temporary folder. The destructor hands empty roots back to AppPaths.
 */
#include "test_environment.h"

#include "common/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

TestEnvironment::TestEnvironment()
{
    QCoreApplication::setOrganizationName(QStringLiteral("StelvaneTests"));
    QCoreApplication::setApplicationName(QStringLiteral("StelvaneTests"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    // QSettings objects built without arguments then use INI files under the temporary folder's
    // settings subfolder.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QDir(m_folder.path()).filePath(QStringLiteral("settings")));
    QDir().mkpath(documentsPath());
    AppPaths::setDocumentsRoot(documentsPath());
    AppPaths::setCacheRoot(QDir(m_folder.path()).filePath(QStringLiteral("cache")));
    // The test starts from no stored preferences under the names set above.
    clearSettings();
}

TestEnvironment::~TestEnvironment()
{
    AppPaths::setDocumentsRoot(QString());
    AppPaths::setCacheRoot(QString());
}

QString TestEnvironment::documentsPath() const
{
    return QDir(m_folder.path()).filePath(QStringLiteral("Documents"));
}

void TestEnvironment::clearSettings()
{
    QSettings settings;
    settings.clear();
    settings.sync();
}
