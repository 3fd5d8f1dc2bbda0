/*
 * Checks that the path names an existing regular file, then hands its absolute path to the desktop
 * as a file URL.
 */
#include "platform/system_file_opener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

Result<void> SystemFileOpener::openFile(const QString &path)
{
    const QFileInfo file(path);
    if (!file.isFile()) {
        return failure(QStringLiteral("No such file: %1").arg(path));
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()))) {
        return failure(QStringLiteral("No application opened %1").arg(path));
    }
    return {};
}
