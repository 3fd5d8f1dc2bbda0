/*
 * Registers the login route. It checks that the JSON body carries a string username and password,
 * then looks the user up in the shared fake state. It answers with the username, a token from
 * issueToken and the user type, or with a 400 or 401 message.
 */
#include "fake_router.h"

void registerAuthenticationRoutes(FakeRouter &router)
{
    router.add(
        "POST", QStringLiteral("/api/v1/authentication"),
        [](FakeContext &context) {
            const nlohmann::ordered_json body = context.request.json();
            // A body that is not an object, or lacks either field as a string, gets 400 before any
            // user lookup.
            if (!body.is_object() || !body.contains("username") || !body["username"].is_string()
                || !body.contains("password") || !body["password"].is_string()) {
                return FakeResponse::message(400, QStringLiteral("Geçersiz istek"));
            }
            const QString username = QString::fromStdString(body["username"].get<std::string>());
            const QString password = QString::fromStdString(body["password"].get<std::string>());
            const std::optional<FakeUser> user = context.state.user(username);
            // An empty username is refused even if such a user exists. An unknown user and a wrong
            // password get the same 401.
            if (username.isEmpty() || !user || user->password != password) {
                return FakeResponse::message(401, QStringLiteral("Kullanıcı adı veya şifre hatalı"));
            }
            return FakeResponse::json(200,
                { { "username", user->username.toStdString() },
                    { "token", context.state.issueToken(username).toStdString() }, { "user_type", user->userType } });
        },
        FakeAccess::Open);
}
