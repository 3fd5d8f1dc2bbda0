#include "api/device_manager/firmware_requests.h"

#include "api/device_manager/logger_request.h"

QCoro::Task<Result<bool>> startUpgradeService(QString baseAddress, QString token)
{
    co_return co_await requestConfirmation(std::move(baseAddress),
        LoggerRequest(QByteArrayLiteral("POST"), QStringLiteral("/api/v1/start-update-firmware-software-service"),
            HeaderKind::Read, token, 201));
}
