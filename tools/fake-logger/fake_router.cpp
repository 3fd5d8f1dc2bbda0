/*
 * Routes are kept as their pattern split at "/", and dispatch walks them from the last added to
 * the first, so a later route overrides an earlier one with the same pattern and method. Matching
 * the path and checking the method are separate steps: a path that fits some route with the wrong
 * method gives 405 only if no route fits both. The token and the user type are checked only once a
 * route is chosen, so an unknown path answers 404 even without a token.
 */
#include "fake_router.h"

namespace {
// The user type that FakeAccess::Token limits to reading.
constexpr int standardUserType = 3;
} // namespace

void FakeRouter::add(const QByteArray &method, const QString &pattern, FakeHandler handler, FakeAccess access)
{
    m_routes.append(Route { method, pattern.split(QLatin1Char('/')), std::move(handler), access });
}

std::optional<QStringList> FakeRouter::match(const Route &route, const QStringList &segments)
{
    if (route.segments.size() != segments.size()) {
        return std::nullopt;
    }
    QStringList arguments;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        if (route.segments.at(i) == QLatin1String("*")) {
            arguments.append(segments.at(i));
        } else if (route.segments.at(i) != segments.at(i)) {
            return std::nullopt;
        }
    }
    return arguments;
}

FakeResponse FakeRouter::dispatch(const FakeRequest &request, FakeLoggerState &state) const
{
    bool pathKnown = false;
    // Reverse order is what lets a later route win.
    for (auto route = m_routes.crbegin(); route != m_routes.crend(); ++route) {
        std::optional<QStringList> arguments = match(*route, request.segments);
        if (!arguments) {
            continue;
        }
        // Set before the method check, so a path known only under another method ends in 405
        // rather than 404.
        pathKnown = true;
        if (route->method != request.method) {
            continue;
        }
        FakeContext context { request, std::move(*arguments), state, std::nullopt };
        if (route->access != FakeAccess::Open) {
            // The header's value is looked up as it is, with nothing stripped from it.
            context.user = state.userForToken(QString::fromUtf8(request.header("Authorization")));
            if (!context.user) {
                return FakeResponse::message(401, QStringLiteral("Yetkisiz erişim"));
            }
            // The logger enforces the rights of a user type: the menus only hide what it refuses.
            if (route->access == FakeAccess::Token && context.user->userType == standardUserType
                && request.method != "GET") {
                return FakeResponse::message(403, QStringLiteral("Bu işlem için yetkiniz yok"));
            }
        }
        return route->handler(context);
    }
    if (pathKnown) {
        return FakeResponse::message(405, QStringLiteral("Method not allowed"));
    }
    return FakeResponse::message(404, QStringLiteral("Not found"));
}
