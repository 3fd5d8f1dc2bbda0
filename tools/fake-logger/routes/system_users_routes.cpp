/*
 * Lists, creates, edits and deletes users. Login data (name, password, type) lives in state.users,
 * and the account data (id, email, can_login, created_at) lives in FakeSystemUsersState, keyed by
 * username. Every handler first calls ensureAccounts, so each login user has an account and an id
 * before ids are read. Renames move the account key and repoint tokens together, and deletion
 * removes all three. Changes are checked with outranks and recorded with noteChange.
 */
#include "fake_router.h"
#include "routes/fake_area_support.h"
#include "routes/fake_system_log_state.h"
#include "routes/fake_system_users_state.h"

namespace {

using Json = nlohmann::ordered_json;

// The fixed created_at, in seconds, given to accounts that ensureAccounts makes, the same unit
// createUser takes from the clock.
constexpr qint64 firstAccountTime = 1'700'000'000;

// Gives every login user an account entry, in the order of the login users.
void ensureAccounts(FakeLoggerState &state)
{
    // Users that already have an account keep it and their id; only missing ones take the next
    // ids, in the order of state.users.
    FakeSystemUsersState &users = state.area<FakeSystemUsersState>();
    for (const FakeUser &user : std::as_const(state.users)) {
        if (!users.accounts.contains(user.username)) {
            users.accounts.insert(user.username,
                { users.nextId++, user.username + QStringLiteral("@example.org"), true, firstAccountTime });
        }
    }
}

// The index of the user whose account id the path names; -1 when the id is no number or no account's.
qsizetype indexOfPathId(FakeContext &context)
{
    bool idValid = false;
    // A path segment that is not a number yields -1, which the callers answer with 404.
    const int id = context.arguments.at(0).toInt(&idValid);
    if (!idValid) {
        return -1;
    }
    FakeLoggerState &state = context.state;
    const FakeSystemUsersState &users = state.area<FakeSystemUsersState>();
    // Scans the login users in order and looks up each one's account by name. The result indexes
    // state.users, not the accounts.
    for (qsizetype i = 0; i < state.users.size(); ++i) {
        const auto account = users.accounts.constFind(state.users.at(i).username);
        if (account != users.accounts.constEnd() && account->id == id) {
            return i;
        }
    }
    return -1;
}

// The account fields every create and edit must carry with their types, the password included:
// text, which an edit may leave empty to keep the account's password.
bool hasAccountFields(const Json &body)
{
    using namespace FakeJson;
    // The && chain stops at the first failed check, so each get call runs only after the matching
    // has-check has confirmed the type. For example, "user_type": "2" fails hasInteger and is
    // refused before get<int> is reached.
    return hasBool(body, "can_login") && hasInteger(body, "created_at") && hasString(body, "email")
        && hasInteger(body, "user_type") && hasString(body, "username") && !body["username"].get<std::string>().empty()
        && body["user_type"].get<int>() >= 1 && body["user_type"].get<int>() <= 3 && hasString(body, "password");
}

// Type 1 is the highest rank, 3 the lowest. Nobody acts on an account above their own rank or
// gives one a rank above their own.
bool outranks(int userType, const FakeUser &caller)
{
    // A smaller number is the higher rank, and equal ranks do not outrank. A type 2 caller is
    // refused for a type 1 account but allowed for types 2 and 3.
    return userType < caller.userType;
}

FakeResponse beyondRank()
{
    return FakeResponse::message(403, QStringLiteral("Bu işlem için yetkiniz yok"));
}

void noteChange(FakeContext &context)
{
    context.state.area<FakeSystemLogState>().add(context.state.area<FakeClock>().now(),
        context.user ? context.user->username : QString(), QStringLiteral("127.0.0.1"), 3,
        QStringLiteral(R"({"setting":"system-users"})"));
}

FakeResponse listUsers(FakeContext &context)
{
    ensureAccounts(context.state);
    const FakeSystemUsersState &users = context.state.area<FakeSystemUsersState>();
    Json list = Json::array();
    for (const FakeUser &user : std::as_const(context.state.users)) {
        // ensureAccounts above gives every listed user an account, so the lookup finds one.
        const FakeSystemUsersState::Account account = users.accounts.value(user.username);
        list.push_back({
            { "can_login", account.canLogin },
            { "created_at", account.createdAt },
            { "email", account.email.toStdString() },
            { "id", account.id },
            { "user_type", user.userType },
            { "username", user.username.toStdString() },
            { "password", users.listPasswords ? Json(user.password.toStdString()) : Json() },
        });
    }
    return FakeResponse::json(200, { { "users", std::move(list) } });
}

FakeResponse createUser(FakeContext &context)
{
    ensureAccounts(context.state);
    const Json body = context.request.json();
    if (!hasAccountFields(body)) {
        return FakeResponse::message(400, QStringLiteral("Geçersiz istek"));
    }
    // Unlike an edit, creating an account requires a non-empty password.
    if (body["password"].get<std::string>().empty()) {
        return FakeResponse::message(400, QStringLiteral("Şifre gerekli"));
    }
    if (outranks(body["user_type"].get<int>(), *context.user)) {
        return beyondRank();
    }
    const QString username = FakeJson::text(body["username"]);
    // The name is checked against the login users, the same list that the account keys follow.
    if (context.state.user(username)) {
        return FakeResponse::message(400, QStringLiteral("Bu kullanıcı adı zaten kayıtlı"));
    }
    FakeSystemUsersState &users = context.state.area<FakeSystemUsersState>();
    context.state.users.append(FakeUser { username, FakeJson::text(body["password"]), body["user_type"].get<int>() });
    users.accounts.insert(username,
        { users.nextId++, FakeJson::text(body["email"]), body["can_login"].get<bool>(),
            context.state.area<FakeClock>().now() / 1000 });
    noteChange(context);
    return FakeResponse::message(201, QStringLiteral("Kullanıcı oluşturuldu"));
}

FakeResponse editUser(FakeContext &context)
{
    ensureAccounts(context.state);
    const qsizetype index = indexOfPathId(context);
    if (index < 0) {
        return FakeResponse::message(404, QStringLiteral("Kullanıcı bulunamadı"));
    }
    const Json body = context.request.json();
    if (!hasAccountFields(body)) {
        return FakeResponse::message(400, QStringLiteral("Geçersiz istek"));
    }
    FakeUser &user = context.state.users[index];
    // Every user may change their own account; only administrators change others'.
    const FakeUser &caller = *context.user;
    const bool own = user.username == caller.username;
    // Others' accounts need a caller of type 1 or 2. Neither the account's current type nor the
    // requested type may outrank the caller. For example, a type 2 caller cannot raise a type 3
    // user to type 1.
    if ((!own && caller.userType > 2) || outranks(user.userType, caller)
        || outranks(body["user_type"].get<int>(), caller)) {
        return beyondRank();
    }
    // An empty password leaves the account's password as it is.
    const QString password = FakeJson::text(body["password"]);
    const QString username = FakeJson::text(body["username"]);
    // The uniqueness check runs only when the name changes, so resending one's own name is
    // allowed.
    if (username != user.username && context.state.user(username)) {
        return FakeResponse::message(400, QStringLiteral("Bu kullanıcı adı zaten kayıtlı"));
    }

    FakeSystemUsersState &users = context.state.area<FakeSystemUsersState>();
    // Taking the account out and inserting it under the new name keeps its id and created_at
    // through a rename.
    FakeSystemUsersState::Account account = users.accounts.take(user.username);
    account.email = FakeJson::text(body["email"]);
    account.canLogin = body["can_login"].get<bool>();
    users.accounts.insert(username, account);
    // Tokens that belong to the old name are repointed to the new one, so existing sessions of a
    // renamed user keep working.
    for (auto token = context.state.tokens.begin(); token != context.state.tokens.end(); ++token) {
        if (token.value() == user.username) {
            token.value() = username;
        }
    }
    user.username = username;
    user.userType = body["user_type"].get<int>();
    if (!password.isEmpty()) {
        user.password = password;
    }
    noteChange(context);
    return FakeResponse::message(201, QStringLiteral("Kullanıcı güncellendi"));
}

FakeResponse removeUser(FakeContext &context)
{
    ensureAccounts(context.state);
    const qsizetype index = indexOfPathId(context);
    if (index < 0) {
        return FakeResponse::message(404, QStringLiteral("Kullanıcı bulunamadı"));
    }
    if (outranks(context.state.users.at(index).userType, *context.user)) {
        return beyondRank();
    }
    // Removes the login user, then its account, then every token mapped to that name, which ends
    // the user's sessions.
    const QString username = context.state.users.takeAt(index).username;
    context.state.area<FakeSystemUsersState>().accounts.remove(username);
    context.state.tokens.removeIf([&username](const auto &token) { return token.value() == username; });
    noteChange(context);
    return FakeResponse::message(200, QStringLiteral("Kullanıcı silindi"));
}

} // namespace

void registerSystemUsersRoutes(FakeRouter &router)
{
    router.add("GET", QStringLiteral("/api/v1/system-users"), &listUsers);
    router.add("POST", QStringLiteral("/api/v1/system-users"), &createUser);
    // The profile screen changes the user's own account with it.
    router.add("PUT", QStringLiteral("/api/v1/system-users/*"), &editUser, FakeAccess::TokenAnyUser);
    router.add("DELETE", QStringLiteral("/api/v1/system-users/*"), &removeUser);
}
