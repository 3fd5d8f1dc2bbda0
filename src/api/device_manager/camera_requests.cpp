/*
 * Sends the logger's stored-image and camera requests. All but the camera power request are plain
 * reads built by read() with the token; each routine then picks the helper whose result it
 * returns: a decoded list, the reply's bytes, a plain completion or a yes/no answer. No state is
 * kept between calls, so the routines may run in any order.
 */
#include "api/device_manager/camera_requests.h"

#include "api/device_manager/logger_request.h"
#include "apimodels/json_lists.h"

namespace {

Result<QList<StoredImage>> readStoredImages(const nlohmann::ordered_json &json)
{
    // The list sits under the reply's "stored_images" key, and each entry is decoded by
    // StoredImage::fromJson.
    return readModelList(json, "stored_images", &StoredImage::fromJson);
}

LoggerRequest read(const QString &path, const QString &token)
{
    return LoggerRequest(QByteArrayLiteral("GET"), path, HeaderKind::Read, token, 200);
}

} // namespace

QCoro::Task<Result<QList<StoredImage>>> fetchStoredImageList(QString baseAddress, QString token)
{
    LoggerRequest request = read(QStringLiteral("/api/v1/stored-images"), token);
    // Only this one page is ever fetched: a logger holding more than storedImageListLimit files
    // shows just the first 10000 it returns, and nothing asks for the rest.
    request.query = { { QStringLiteral("start_date"), QStringLiteral("0") },
        { QStringLiteral("limit"), QString::number(storedImageListLimit) } };
    co_return co_await requestModel(std::move(baseAddress), std::move(request), &readStoredImages);
}

QCoro::Task<Result<ReplyBytes>> fetchStoredImageDownload(QString baseAddress, QString token, qint64 imageId)
{
    LoggerRequest request = read(QStringLiteral("/api/v1/stored-images/download-image"), token);
    // The image id is a path argument rather than a query item.
    request.pathArguments = { QString::number(imageId) };
    request.maximumBodyBytes = maximumImageBytes;
    co_return co_await requestStatus(std::move(baseAddress), std::move(request));
}

QCoro::Task<Result<void>> fetchStoredImageStartTakePicture(QString baseAddress, QString token)
{
    // Taking a picture and starting a video share the same read form and differ only in path.
    co_return co_await requestCompleted(
        std::move(baseAddress), read(QStringLiteral("/api/v1/stored-images/take-picture"), token));
}

QCoro::Task<Result<void>> fetchStoredImageStartTakeVideo(QString baseAddress, QString token)
{
    co_return co_await requestCompleted(
        std::move(baseAddress), read(QStringLiteral("/api/v1/stored-images/start-take-video"), token));
}

QCoro::Task<Result<bool>> fetchTurnOnIpCamera(QString baseAddress, QString token)
{
    // The one read that also names a content type, as the logger has always been sent it.
    co_return co_await requestAcknowledged(std::move(baseAddress),
        LoggerRequest(
            QByteArrayLiteral("GET"), QStringLiteral("/api/v1/turn-on-ip-camera"), HeaderKind::JsonWrite, token, 200));
}
