/*
 * Builds the logger requests for its status, instant values and station settings, and hands them
 * to the shared request helpers. Each read is a GET that must answer 200 and is parsed by its
 * model's fromJson. The settings edit is a PUT of the settings as JSON that must answer 204.
 */
#include "api/device_manager/status_requests.h"

#include "api/device_manager/logger_request.h"
#include "api/http/request_canceller.h"

namespace {

// Shared by the three reads: a GET with read headers that succeeds only on 200 and carries the
// caller's canceller.
LoggerRequest read(const QString &path, QString token, RequestCanceller *canceller)
{
    LoggerRequest request(QByteArrayLiteral("GET"), path, HeaderKind::Read, std::move(token), 200);
    request.canceller = canceller;
    return request;
}

} // namespace

QCoro::Task<Result<DeviceStatusResponse>> fetchDeviceStatus(
    QString baseAddress, QString token, RequestCanceller *canceller)
{
    co_return co_await requestModel(std::move(baseAddress),
        read(QStringLiteral("/api/v1/device-status"), std::move(token), canceller), &DeviceStatusResponse::fromJson);
}

QCoro::Task<Result<InstantValuesResponse>> fetchInstantValueList(
    QString baseAddress, QString token, RequestCanceller *canceller)
{
    co_return co_await requestModel(std::move(baseAddress),
        read(QStringLiteral("/api/v1/instant-values"), std::move(token), canceller), &InstantValuesResponse::fromJson);
}

QCoro::Task<Result<StationSettings>> fetchStationSettings(QString baseAddress, QString token, RequestCanceller *canceller)
{
    co_return co_await requestModel(std::move(baseAddress),
        read(QStringLiteral("/api/v1/station-settings"), std::move(token), canceller), &StationSettings::fromJson);
}

QCoro::Task<Result<bool>> fetchEditStationSettings(QString baseAddress, QString token, StationSettings settings)
{
    LoggerRequest request(QByteArrayLiteral("PUT"), QStringLiteral("/api/v1/station-settings"), HeaderKind::JsonWrite,
        std::move(token), 204);
    // The edit takes no canceller, and its result is only whether the 204 came.
    request.body = settings.toJson();
    co_return co_await requestAcknowledged(std::move(baseAddress), std::move(request));
}
