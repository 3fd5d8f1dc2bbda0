/*
 * Keeps each station's photos as PNG files in a folder named by its uuid under the image root.
 * folder() checks the uuid through filePathInFolder() before any path is built, and list(), add(),
 * isStationPhoto() and remove() all go through it. add() copies files on a worker thread one at a
 * time, so the caller's thread is free while it waits. remove() deletes only what isStationPhoto()
 * accepts.
 */
#include "helpers/station_photos.h"

#include "common/app_paths.h"
#include "helpers/safe_file_name.h"
#include "l10n/app_localizations.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtConcurrent>

#include <algorithm>
#include <optional>

namespace {

const QLatin1String photoExtension(".png");

// The number of a name the photos are given, "photo_<number>.png".
std::optional<int> photoNumber(const QString &name)
{
    // Allowing at most nine digits keeps every accepted number within int; "photo_07.png" reads as
    // 7.
    static const QRegularExpression pattern(QStringLiteral("^photo_(\\d{1,9})\\.png$"));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return match.captured(1).toInt();
}

Result<void> copyPhoto(const QString &source, const QString &target)
{
    if (!QFileInfo(source).isFile()) {
        return failure(trEn(QStringLiteral("Dosya bulunamadı: %1"), QStringLiteral("File not found: %1")).arg(source));
    }
    QFile file(source);
    if (!file.copy(target)) {
        return failure(QStringLiteral("%1 -> %2: %3").arg(source, target, file.errorString()));
    }
    return {};
}

} // namespace

QString StationPhotos::imageRoot()
{
    return QDir(AppPaths::root()).filePath(QStringLiteral("StationImage"));
}

Result<QString> StationPhotos::folder(const QString &uuid)
{
    return filePathInFolder(imageRoot(), uuid);
}

QString StationPhotos::photoName(int number)
{
    return QStringLiteral("photo_%1.png").arg(number);
}

QStringList StationPhotos::list(const QString &uuid)
{
    const Result<QString> path = folder(uuid);
    if (!path || !QFileInfo(*path).isDir()) {
        return {};
    }
    const QDir directory(*path);
    QStringList names;
    // Hidden and system files are listed too, so every ".png" in the folder counts whatever its
    // attributes.
    for (const QString &name : directory.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name.endsWith(photoExtension, Qt::CaseSensitive)) {
            names.append(name);
        }
    }
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const std::optional<int> first = photoNumber(a);
        const std::optional<int> second = photoNumber(b);
        // Numbered names sort by number and come before all others, which sort among themselves by
        // name: photo_2, photo_10, cover.png.
        if (first && second) {
            return *first < *second;
        }
        if (first || second) {
            return first.has_value();
        }
        return a < b;
    });
    QStringList paths;
    for (const QString &name : std::as_const(names)) {
        paths.append(directory.filePath(name));
    }
    return paths;
}

QCoro::Task<Result<QStringList>> StationPhotos::add(QString uuid, QStringList files, int heldCount)
{
    const Result<QString> target = folder(uuid);
    if (!target) {
        co_return failure(target.error());
    }
    const QString path = *target;
    if (!QDir().mkpath(path)) {
        co_return failure(trEn(QStringLiteral("Klasör oluşturulamadı: %1"), QStringLiteral("The folder could not be created: %1")).arg(path));
    }
    const QDir directory(path);
    QStringList written;
    int next = heldCount + 1;
    for (qsizetype position = 0; position < files.size(); ++position) {
        // With heldCount 2 and photo_3 already stored, the first file goes to photo_4 and the
        // second to photo_5, because next has moved past the taken number.
        int number = std::max(next, heldCount + int(position) + 1);
        while (QFileInfo::exists(directory.filePath(photoName(number)))) {
            ++number;
        }
        next = number + 1;
        const QString source = files.at(position);
        const QString copy = directory.filePath(photoName(number));
        // The copy runs on QtConcurrent's pool and is awaited before the next one begins, so
        // numbers are claimed and files written in order.
        QFuture<Result<void>> copying = QtConcurrent::run([source, copy] { return copyPhoto(source, copy); });
        const Result<void> copied = co_await copying;
        if (!copied) {
            co_return failure(copied.error());
        }
        written.append(copy);
    }
    co_return written;
}

bool StationPhotos::isStationPhoto(const QString &uuid, const QString &path)
{
    const Result<QString> own = folder(uuid);
    if (!own || path.isEmpty()) {
        return false;
    }
    const QFileInfo photo(path);
    const QFileInfo ownFolder(*own);
    // Compared through the real paths, so that neither "..", nor a linked folder, nor a differently written
    // path leads to a file elsewhere.
    const QString folderPath = ownFolder.canonicalFilePath();
    // canonicalFilePath() is empty for a path that does not exist, so a missing station folder
    // never matches. The photo's parent folder is what gets compared, so only files directly in
    // the station folder pass.
    return !folderPath.isEmpty() && photo.fileName().endsWith(photoExtension, Qt::CaseSensitive)
        && QFileInfo(photo.absolutePath()).canonicalFilePath() == folderPath && photo.isFile();
}

Result<void> StationPhotos::remove(const QString &uuid, const QString &path)
{
    if (!isStationPhoto(uuid, path)) {
        return failure(trEn(QStringLiteral("Bu dosya istasyonun fotoğraf klasöründe değil: %1"),
            QStringLiteral("This file is not in the station's photo folder: %1"))
                           .arg(path));
    }
    QFile file(path);
    // The file's own error text is given as it is, without the path.
    if (!file.remove()) {
        return failure(file.errorString());
    }
    return {};
}
