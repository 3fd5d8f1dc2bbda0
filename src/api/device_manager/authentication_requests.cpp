/*
 * Builds the logger's login request and sends it two ways: fetchLogin posts real credentials and
 * decodes the answer into a LoginResponse, while checkDeviceIsAvailable posts empty ones only to
 * see whether a logger refuses them. Both start from loginRequest, so the path, body shape and
 * header kind stay the same.
 */
#include "api/device_manager/authentication_requests.h"

#include "api/device_manager/logger_request.h"
#include "api/http/request_canceller.h"
#include "apimodels/json_write.h"
#include "l10n/app_localizations.h"

namespace {

LoggerRequest loginRequest(const QString &username, const QString &password)
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["username"] = JsonWrite::text(username);
    body["password"] = JsonWrite::text(password);
    // The token is empty because this is the request that obtains one.
    LoggerRequest request(
        QByteArrayLiteral("POST"), QStringLiteral("/api/v1/authentication"), HeaderKind::Login, QString(), 200);
    request.body = std::move(body);
    return request;
}

} // namespace

QCoro::Task<Result<LoginResponse>> fetchLogin(
    QString baseAddress, QString username, QString password, RequestCanceller *canceller)
{
    LoggerRequest request = loginRequest(username, password);
    request.canceller = canceller;
    Result<LoginResponse> login = co_await requestModel(std::move(baseAddress), std::move(request), &LoginResponse::fromJson);
    // The length is counted in UTF-8 bytes, as the token will be sent: 8192 bytes pass, 8193 are
    // refused even though the login itself succeeded.
    if (login && login->token.toUtf8().size() > maximumTokenBytes) {
        co_return failure(tokenTooLongText());
    }
    co_return login;
}

QString tokenTooLongText()
{
    return trEn(QStringLiteral("Cihazın verdiği erişim anahtarı çok uzun (%1 KB üzeri); giriş yapılmadı."),
        QStringLiteral("The access token the logger gave is too long (over %1 KB); you are not logged in."))
        .arg(maximumTokenBytes / 1024);
}

QCoro::Task<bool> checkDeviceIsAvailable(QString baseAddress)
{
    LoggerRequest request = loginRequest(QString(), QString());
    request.timeLimit = RequestTimeLimits::probe();
    const LoggerReply reply = co_await sendLoggerRequest(std::move(baseAddress), std::move(request));
    // Only a received 401 counts; a 200 to an empty login, or no reply within the probe limit,
    // gives false.
    co_return reply.received &&reply.status == 401;
}
