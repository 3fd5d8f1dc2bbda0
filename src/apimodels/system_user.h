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
    // A new password to send; empty leaves the account's password as it is. A password that
    // arrives in a list reply is never kept, so an account read from the logger holds none and is
    // written back with "password": "" (the logger takes text there, never null).
    QString password;

    static Result<SystemUser> fromJson(const nlohmann::ordered_json &json);
    // The seven keys in order; also the row of the device users table, so it never carries more
    // than the password the caller set.
    nlohmann::ordered_json toJson() const;
};
