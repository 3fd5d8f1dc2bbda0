#include "api/device_manager/status_requests.h"

#include "api/device_manager/logger_request.h"

namespace {

LoggerRequest read(const QString &path, QString token)
{
    return LoggerRequest(QByteArrayLiteral("GET"), path, HeaderKind::Read, std::move(token), 200);
}

} // namespace

QCoro::Task<Result<DeviceStatusResponse>> fetchDeviceStatus(QString baseAddress, QString token)
{
    co_return co_await requestModel(std::move(baseAddress),
        read(QStringLiteral("/api/v1/device-status"), std::move(token)), &DeviceStatusResponse::fromJson);
}

QCoro::Task<Result<InstantValuesResponse>> fetchInstantValueList(QString baseAddress, QString token)
{
    co_return co_await requestModel(std::move(baseAddress),
        read(QStringLiteral("/api/v1/instant-values"), std::move(token)), &InstantValuesResponse::fromJson);
}

QCoro::Task<Result<StationSettings>> fetchStationSettings(QString baseAddress, QString token)
{
    co_return co_await requestModel(std::move(baseAddress),
        read(QStringLiteral("/api/v1/station-settings"), std::move(token)), &StationSettings::fromJson);
}

QCoro::Task<Result<bool>> fetchEditStationSettings(QString baseAddress, QString token, StationSettings settings)
{
    LoggerRequest request(QByteArrayLiteral("PUT"), QStringLiteral("/api/v1/station-settings"), HeaderKind::JsonWrite,
        std::move(token), 204);
    request.body = settings.toJson();
    co_return co_await requestAcknowledged(std::move(baseAddress), std::move(request));
}
