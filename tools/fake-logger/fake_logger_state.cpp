/*
 * Keeps the known users and the login tokens issued to them. A token maps to a user name, and
 * userForToken looks that name up again on each call.
 */
#include "fake_logger_state.h"

#include <QRandomGenerator>

std::optional<FakeUser> FakeLoggerState::user(const QString &username) const
{
    for (const FakeUser &candidate : users) {
        if (candidate.username == username) {
            return candidate;
        }
    }
    return std::nullopt;
}

QString FakeLoggerState::issueToken(const QString &username)
{
    QString token;
    for (int i = 0; i < 4; ++i) {
        // Four random 64-bit numbers, each written as 16 zero-padded hex digits, give a
        // 64-character token.
        token += QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, QLatin1Char('0'));
    }
    tokens.insert(token, username);
    return token;
}

std::optional<FakeUser> FakeLoggerState::userForToken(const QString &token) const
{
    const auto found = tokens.constFind(token);
    if (found == tokens.constEnd()) {
        return std::nullopt;
    }
    // A token whose user has since been removed from `users` gives none.
    return user(found.value());
}
