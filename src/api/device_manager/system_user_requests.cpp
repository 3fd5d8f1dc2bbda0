/*
 * Builds the requests for the logger's user accounts, all on one path. The list reads the accounts
 * under the reply's "users" key, and create posts a user as JSON. Edit and delete name the account
 * by its number as a path segment after that path.
 */
#include "api/device_manager/system_user_requests.h"

#include "api/device_manager/logger_request.h"
#include "apimodels/json_lists.h"

namespace {

QString systemUsersPath()
{
    return QStringLiteral("/api/v1/system-users");
}

Result<QList<SystemUser>> readUsers(const nlohmann::ordered_json &json)
{
    return readModelList(json, "users", &SystemUser::fromJson);
}

} // namespace

QCoro::Task<Result<QList<SystemUser>>> fetchSystemUserList(QString baseAddress, QString token)
{
    co_return co_await requestModel(std::move(baseAddress),
        LoggerRequest(QByteArrayLiteral("GET"), systemUsersPath(), HeaderKind::Read, token, 200), &readUsers);
}

QCoro::Task<Result<bool>> fetchSystemUserCreate(QString baseAddress, QString token, SystemUser user)
{
    LoggerRequest request(QByteArrayLiteral("POST"), systemUsersPath(), HeaderKind::JsonWrite, token, 201);
    request.body = user.toJson();
    co_return co_await requestAcknowledged(std::move(baseAddress), std::move(request));
}

QCoro::Task<Result<bool>> fetchSystemUserEdit(QString baseAddress, QString token, SystemUser user, int userId)
{
    // The id is not taken from the user document; it goes only in the path.
    LoggerRequest request(QByteArrayLiteral("PUT"), systemUsersPath(), HeaderKind::JsonWrite, token, 201);
    request.pathArguments = { QString::number(userId) };
    request.body = user.toJson();
    co_return co_await requestAcknowledged(std::move(baseAddress), std::move(request));
}

QCoro::Task<Result<bool>> fetchSystemUserDelete(QString baseAddress, QString token, int userId)
{
    // No body is set, so the read headers are used.
    LoggerRequest request(QByteArrayLiteral("DELETE"), systemUsersPath(), HeaderKind::Read, token, 200);
    request.pathArguments = { QString::number(userId) };
    co_return co_await requestAcknowledged(std::move(baseAddress), std::move(request));
}
