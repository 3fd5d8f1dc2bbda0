#include "apimodels/system_user.h"

#include "apimodels/json_fields.h"
#include "apimodels/json_read.h"
#include "apimodels/json_write.h"

Result<SystemUser> SystemUser::fromJson(const nlohmann::ordered_json &json)
{
    SystemUser user;
    JsonFields fields;
    fields.read(user.canLogin, JsonRead::readBool(json, "can_login"));
    fields.read(user.createdAt, JsonRead::readSecondsTime(json, "created_at"));
    fields.read(user.email, JsonRead::readString(json, "email"));
    fields.read(user.id, JsonRead::readOptionalInt<int>(json, "id"));
    fields.read(user.userType, JsonRead::readInt<int>(json, "user_type"));
    fields.read(user.username, JsonRead::readString(json, "username"));
    // Checked for its type like every key, then dropped: see the member's comment.
    std::optional<QString> receivedPassword;
    fields.read(receivedPassword, JsonRead::readOptionalString(json, "password"));
    if (!fields.ok()) {
        return failure(fields.error());
    }
    return user;
}

nlohmann::ordered_json SystemUser::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["can_login"] = canLogin;
    json["created_at"] = JsonWrite::seconds(createdAt);
    json["email"] = JsonWrite::text(email);
    json["id"] = id ? JsonWrite::integer(*id) : nlohmann::ordered_json();
    json["user_type"] = JsonWrite::integer(userType);
    json["username"] = JsonWrite::text(username);
    json["password"] = JsonWrite::text(password);
    return json;
}
