#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>

struct FakeUser
{
    QString username;
    QString password;
    int userType = 3;
};

// What the fake logger remembers between requests. Routes of one area keep their own state in a
// struct of their own, reached through area<T>(), so areas never edit each other's state:
//     struct FakeStatusState { nlohmann::ordered_json deviceStatus = ...; };
//     state.area<FakeStatusState>().deviceStatus = ...;
class FakeLoggerState
{
public:
    QList<FakeUser> users;
    // Token -> user name, for every login so far.
    QHash<QString, QString> tokens;

    std::optional<FakeUser> user(const QString &username) const;
    // A new random token for the user, remembered for later requests.
    QString issueToken(const QString &username);
    // The user a token was issued to; none for an unknown token.
    std::optional<FakeUser> userForToken(const QString &token) const;

    // The state of one area, default-constructed on first use.
    template <typename T> T &area()
    {
        std::shared_ptr<void> &slot = m_areas[std::type_index(typeid(T))];
        if (!slot) {
            slot = std::make_shared<T>();
        }
        return *static_cast<T *>(slot.get());
    }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_areas;
};
