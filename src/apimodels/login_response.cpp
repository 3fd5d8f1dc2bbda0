/*
 * Reads and writes the login reply. All three keys are read before any is checked.
 */
#include "apimodels/login_response.h"

#include "apimodels/json_read.h"
#include "apimodels/json_write.h"

Result<LoginResponse> LoginResponse::fromJson(const nlohmann::ordered_json &json)
{
    const Result<QString> username = JsonRead::readString(json, "username");
    const Result<QString> token = JsonRead::readString(json, "token");
    const Result<std::optional<int>> userType = JsonRead::readOptionalInt<int>(json, "user_type");
    // Errors are checked in a fixed order: username, then token, then user type, whatever order
    // the keys have in the document.
    if (!username) {
        return failure(username.error());
    }
    if (!token) {
        return failure(token.error());
    }
    if (!userType) {
        return failure(userType.error());
    }
    // An empty optional type gives 3, the lowest rights.
    return LoginResponse { *username, *token, userType->value_or(3) };
}

nlohmann::ordered_json LoginResponse::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["username"] = JsonWrite::text(username);
    json["token"] = JsonWrite::text(token);
    // The type is always written, so a defaulted 3 comes back out as an explicit 3.
    json["user_type"] = JsonWrite::integer(userType);
    return json;
}
