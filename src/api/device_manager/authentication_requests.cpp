#include "api/device_manager/authentication_requests.h"

#include "api/device_manager/logger_request.h"
#include "apimodels/json_write.h"

namespace {

LoggerRequest loginRequest(const QString &username, const QString &password)
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["username"] = JsonWrite::text(username);
    body["password"] = JsonWrite::text(password);
    LoggerRequest request(
        QByteArrayLiteral("POST"), QStringLiteral("/api/v1/authentication"), HeaderKind::Login, QString(), 200);
    request.body = std::move(body);
    return request;
}

} // namespace

QCoro::Task<Result<LoginResponse>> fetchLogin(QString baseAddress, QString username, QString password)
{
    co_return co_await requestModel(std::move(baseAddress), loginRequest(username, password), &LoginResponse::fromJson);
}

QCoro::Task<bool> checkDeviceIsAvailable(QString baseAddress)
{
    LoggerRequest request = loginRequest(QString(), QString());
    request.timeLimit = RequestTimeLimits::probe();
    const LoggerReply reply = co_await sendLoggerRequest(std::move(baseAddress), std::move(request));
    co_return reply.received &&reply.status == 401;
}
