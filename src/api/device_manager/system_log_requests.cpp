/*
 * Builds two requests. One reads a page of the system log, with the start time and page size as
 * query values. The other reads one captured image, named as a path segment, whose bytes are
 * returned as they came, without parsing.
 */
#include "api/device_manager/system_log_requests.h"

#include "api/device_manager/camera_requests.h"
#include "api/device_manager/logger_request.h"
#include "api/http/request_canceller.h"
#include "apimodels/json_lists.h"

namespace {

Result<QList<SystemLogs>> readLogs(const nlohmann::ordered_json &json)
{
    // The entries are read from the reply's "logs" key.
    return readModelList(json, "logs", &SystemLogs::fromJson);
}

} // namespace

QCoro::Task<Result<QList<SystemLogs>>> fetchSystemLogList(
    QString baseAddress, QString token, qint64 startMilliseconds, int limit, RequestCanceller *canceller)
{
    LoggerRequest request(
        QByteArrayLiteral("GET"), QStringLiteral("/api/v1/system-logs"), HeaderKind::Read, token, 200);
    request.query = { { QStringLiteral("start_date"), QString::number(startMilliseconds) },
        { QStringLiteral("limit"), QString::number(limit) } };
    request.canceller = canceller;
    co_return co_await requestModel(std::move(baseAddress), std::move(request), &readLogs);
}

QCoro::Task<Result<ReplyBytes>> fetchOnBoardImageCapture(QString baseAddress, QString token, QString fileName)
{
    LoggerRequest request(
        QByteArrayLiteral("GET"), QStringLiteral("/api/v1/system-logs/captured-image"), HeaderKind::Read, token, 200);
    request.pathArguments = { fileName };
    // Caps the body at the image limit, so a larger image fails rather than being held whole.
    request.maximumBodyBytes = maximumImageBytes;
    co_return co_await requestStatus(std::move(baseAddress), std::move(request));
}
