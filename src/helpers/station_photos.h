#pragma once

#include "common/result.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

// The photos of a saved station: PNG files in a folder of its own, "<documents>/stelvane/
// StationImage/<uuid>". Every file directly in that folder whose name ends in ".png" (lower case) is
// a photo; added photos are named "photo_<number>.png".
namespace StationPhotos {

// "<documents>/stelvane/StationImage".
QString imageRoot();
// The station's folder; a failure when the uuid could name anything but one folder inside the root.
Result<QString> folder(const QString &uuid);
// "photo_<number>.png".
QString photoName(int number);

// The station's photos, full paths: the numbered ones in the order of their numbers (photo_2
// before photo_10), then the others by name; none when the folder does not exist.
QStringList list(const QString &uuid);

// Copies the chosen files unchanged into the station's folder, creating it when missing, one after
// the other, as "photo_<heldCount + position + 1>.png" or, where a stored photo already has that
// number, the next free one: a stored photo is never overwritten. Gives the paths written; the
// first failure stops the rest (what was copied stays) and is given with the files' names.
QCoro::Task<Result<QStringList>> add(QString uuid, QStringList files, int heldCount);

// Whether the path names a photo directly inside the station's own folder.
bool isStationPhoto(const QString &uuid, const QString &path);
// Deletes one photo of the station. Anything that is not a photo directly inside the station's own
// folder is refused and left alone, whatever the path says.
Result<void> remove(const QString &uuid, const QString &path);

} // namespace StationPhotos
