#pragma once

#include <QHash>
#include <QString>

// What the fake logger knows of its accounts beyond the login users (FakeLoggerState::users,
// which hold the names, passwords and types): ids, e-mail addresses, the login switch and the
// creation time. Every login user gets these when the user list is first asked for.
struct FakeSystemUsersState
{
    struct Account
    {
        int id = 0;
        QString email;
        bool canLogin = true;
        // Whole seconds since 1970.
        qint64 createdAt = 0;
    };

    // By user name.
    QHash<QString, Account> accounts;
    int nextId = 1;
    // Makes the user list carry each account's password, as some loggers do.
    bool listPasswords = false;
};
