/*
 * Reads and writes one logger account as its JSON object. fromJson passes each read through
 * JsonRead into a JsonFields collector and fails as a whole with fields.error() once fields
 * reports a failure. toJson writes the same seven keys back in a fixed order.
 */
#include "apimodels/system_user.h"

#include "apimodels/json_fields.h"
#include "apimodels/json_read.h"
#include "apimodels/json_write.h"

Result<SystemUser> SystemUser::fromJson(const nlohmann::ordered_json &json)
{
    SystemUser user;
    JsonFields fields;
    fields.take(JsonRead::readBool(json, "can_login"), user.canLogin);
    fields.take(JsonRead::readSecondsTime(json, "created_at"), user.createdAt);
    fields.take(JsonRead::readString(json, "email"), user.email);
    fields.take(JsonRead::readOptionalInt<int>(json, "id"), user.id);
    fields.take(JsonRead::readInt<int>(json, "user_type"), user.userType);
    fields.take(JsonRead::readString(json, "username"), user.username);
    std::optional<QString> listedPassword;
    // A missing password is no failure: the read leaves the optional empty, and it becomes an
    // empty text below.
    fields.take(JsonRead::readOptionalString(json, "password"), listedPassword);
    if (!fields.ok()) {
        return failure(fields.error());
    }
    user.password = listedPassword.value_or(QString());
    return user;
}

nlohmann::ordered_json SystemUser::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["can_login"] = canLogin;
    json["created_at"] = JsonWrite::seconds(createdAt);
    json["email"] = JsonWrite::text(email);
    // An account the logger has not stored yet is written with a null "id" rather than without the
    // key.
    json["id"] = id ? JsonWrite::integer(*id) : nlohmann::ordered_json();
    json["user_type"] = JsonWrite::integer(userType);
    json["username"] = JsonWrite::text(username);
    json["password"] = JsonWrite::text(password);
    return json;
}
