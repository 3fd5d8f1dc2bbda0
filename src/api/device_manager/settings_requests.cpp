/*
 * Maps each logger setting to a fixed path. A read is a GET decoded by the model's fromJson
 * through requestModel. A write is a PUT carrying the model's toJson and passed to
 * requestAcknowledged. The helpers read and write fix method, headers and expected status, so the
 * calls differ only in path, model and body. Alarms, system settings, the clock and the Ravnet
 * forwarding each have a read and a write; the gpio values are only read.
 */
#include "api/device_manager/settings_requests.h"

#include "api/device_manager/logger_request.h"

namespace {

QString alarmSettingsPath()
{
    return QStringLiteral("/api/v1/alarm-settings");
}

QString systemSettingsPath()
{
    return QStringLiteral("/api/v1/system-settings");
}

QString systemDatetimePath()
{
    return QStringLiteral("/api/v1/system-datetime");
}

QString ravnetSettingsPath()
{
    return QStringLiteral("/api/v1/ravnet-settings");
}

LoggerRequest read(const QString &path, const QString &token)
{
    // The token is copied into the request, so callers pass it without moving it.
    return LoggerRequest(QByteArrayLiteral("GET"), path, HeaderKind::Read, token, 200);
}

LoggerRequest write(const QString &path, const QString &token, nlohmann::ordered_json body)
{
    // JsonWrite headers go with every PUT; the body is taken over as given, with no checks on it
    // here.
    LoggerRequest request(QByteArrayLiteral("PUT"), path, HeaderKind::JsonWrite, token, 204);
    request.body = std::move(body);
    return request;
}

} // namespace

QCoro::Task<Result<AlarmSettingsResponse>> fetchAlarmSettingList(QString baseAddress, QString token)
{
    co_return co_await requestModel(
        std::move(baseAddress), read(alarmSettingsPath(), token), &AlarmSettingsResponse::fromJson);
}

QCoro::Task<Result<bool>> fetchEditAlarmSettingList(
    QString baseAddress, QString token, SetAlarmSettingRequestParams params)
{
    // The result says only whether the logger acknowledged the write; the alarm settings are not
    // read back.
    co_return co_await requestAcknowledged(std::move(baseAddress), write(alarmSettingsPath(), token, params.toJson()));
}

QCoro::Task<Result<SystemSettingsResponse>> fetchSystemSettings(QString baseAddress, QString token)
{
    co_return co_await requestModel(
        std::move(baseAddress), read(systemSettingsPath(), token), &SystemSettingsResponse::fromJson);
}

QCoro::Task<Result<bool>> fetchEditSystemSettings(QString baseAddress, QString token, SystemSettingsResponse settings)
{
    // The whole settings document is sent back as one body, so fields that are left unchanged are
    // sent as well.
    co_return co_await requestAcknowledged(
        std::move(baseAddress), write(systemSettingsPath(), token, settings.toJson()));
}

QCoro::Task<Result<SystemDatetime>> fetchSystemDatetime(QString baseAddress, QString token)
{
    co_return co_await requestModel(
        std::move(baseAddress), read(systemDatetimePath(), token), &SystemDatetime::fromJson);
}

QCoro::Task<Result<bool>> fetchEditSystemDatetime(QString baseAddress, QString token, SystemDatetime datetime)
{
    co_return co_await requestAcknowledged(
        std::move(baseAddress), write(systemDatetimePath(), token, datetime.toJson()));
}

QCoro::Task<Result<GpioValues>> fetchGpioValues(QString baseAddress, QString token)
{
    // The gpio path is written inline, since nothing writes to it.
    co_return co_await requestModel(
        std::move(baseAddress), read(QStringLiteral("/api/v1/gpio-values"), token), &GpioValues::fromJson);
}

QCoro::Task<Result<RavnetSettings>> fetchRavnetSettings(QString baseAddress, QString token)
{
    co_return co_await requestModel(
        std::move(baseAddress), read(ravnetSettingsPath(), token), &RavnetSettings::fromJson);
}

QCoro::Task<Result<bool>> fetchEditRavnetSettings(QString baseAddress, QString token, RavnetSettings settings)
{
    // Same PUT pattern as the other writes; failure or success comes from requestAcknowledged
    // alone.
    co_return co_await requestAcknowledged(
        std::move(baseAddress), write(ravnetSettingsPath(), token, settings.toJson()));
}
