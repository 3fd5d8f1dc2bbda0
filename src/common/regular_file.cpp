#include "common/regular_file.h"

#include "l10n/app_localizations.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

QString notRegularFileText()
{
    return trEn(QStringLiteral("Sıradan bir dosya değil"), QStringLiteral("Not a regular file"));
}

Result<std::unique_ptr<QFile>> openRegularFile(const QString &path)
{
    auto file = std::make_unique<QFile>(path);
#ifdef Q_OS_UNIX
    // Opened without waiting, and judged by what was opened rather than by the name, which may
    // have changed in between.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return failure(qt_error_string(errno));
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return failure(notRegularFileText());
    }
    // Reading a regular file never waits; it reads as any other file from here on.
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    if (!file->open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return failure(file->errorString());
    }
#else
    if (!QFileInfo(path).isFile()) {
        return failure(notRegularFileText());
    }
    if (!file->open(QIODevice::ReadOnly)) {
        return failure(file->errorString());
    }
#endif
    return file;
}
