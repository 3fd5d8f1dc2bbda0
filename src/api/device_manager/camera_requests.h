#pragma once

#include "api/device_manager/logger_request.h"
#include "apimodels/stored_image.h"
#include "common/result.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

// The largest photo or video file accepted from the logger: a bigger reply fails with the
// routine's failure text instead of filling the memory.
inline constexpr qint64 maximumImageBytes = 64 * 1024 * 1024;

// The most stored files asked for in the one page of the list.
inline constexpr int storedImageListLimit = 10000;

// The photos and videos stored on the logger, all in one page (at most storedImageListLimit).
QCoro::Task<Result<QList<StoredImage>>> fetchStoredImageList(QString baseAddress, QString token);

// The bytes of one stored file, as received. Fails beyond maximumImageBytes.
QCoro::Task<Result<ReplyBytes>> fetchStoredImageDownload(QString baseAddress, QString token, qint64 imageId);

// Ask the logger's camera to take a photo, or to start a video; the new file shows up in the list.
QCoro::Task<Result<void>> fetchStoredImageStartTakePicture(QString baseAddress, QString token);
QCoro::Task<Result<void>> fetchStoredImageStartTakeVideo(QString baseAddress, QString token);

// Powers the IP cameras; the camera screen repeats it to keep them on.
QCoro::Task<Result<bool>> fetchTurnOnIpCamera(QString baseAddress, QString token);
