#pragma once

#include "common/result.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// One user account of the logger: an element of the user list and the body of create and edit.
struct SystemUser
{
    bool canLogin = true;
    QDateTime createdAt;
    QString email;
    // None for an account the logger has not stored yet.
    std::optional<int> id;
    // 1 System Admin, 2 Admin, 3 Standard User.
    int userType = 3;
    QString username;
    // The password as the list reply gave it (empty when it gave none), or a new one to send. An
    // account changed without a new password is sent back with the listed one, so that a logger
    // taking "" literally does not blank it. Held in memory only: never shown, logged or stored.
    QString password;

    static Result<SystemUser> fromJson(const nlohmann::ordered_json &json);
    // The seven keys in order, "password" as held; also the row of the device users table, whose
    // cells never show the password.
    nlohmann::ordered_json toJson() const;
};
