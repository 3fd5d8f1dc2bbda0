#pragma once

#include "fake_http.h"
#include "fake_logger_state.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What a route handler is given.
struct FakeContext
{
    const FakeRequest &request;
    // The decoded segments that the pattern's "*" matched, in order.
    QStringList arguments;
    FakeLoggerState &state;
    // The user of the request's token; none on open routes.
    std::optional<FakeUser> user;
};

using FakeHandler = std::function<FakeResponse(FakeContext &context)>;

enum class FakeAccess {
    // Needs the token of a login in the Authorization header; else 401 with a "msg". A standard
    // user (type 3) may only read: any other method is refused with 403 and a "msg".
    Token,
    // Needs a token as above, but a standard user may write too (what concerns the user alone).
    TokenAnyUser,
    // Answers anyone (the login).
    Open,
};

// Maps method and path to a handler. A pattern is a path whose "*" segments match any one
// segment: "/api/v1/setups/details/*". A route added later wins over an earlier one.
class FakeRouter
{
public:
    void add(
        const QByteArray &method, const QString &pattern, FakeHandler handler, FakeAccess access = FakeAccess::Token);

    // The answer of the matching route; 404 for an unknown path, 405 for a known path with
    // another method, 401 for a missing or unknown token, 403 for a standard user's write.
    FakeResponse dispatch(const FakeRequest &request, FakeLoggerState &state) const;

private:
    struct Route
    {
        QByteArray method;
        QStringList segments;
        FakeHandler handler;
        FakeAccess access;
    };

    static std::optional<QStringList> match(const Route &route, const QStringList &segments);

    QList<Route> m_routes;
};
