#pragma once

#include "common/result.h"
#include "fake_logger.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// A started fake logger with one logged-in system administrator, for tests of request routines:
// every routine is called with base() and token(), and the fake logger's clock stands still at
// `now` until the test moves it.
class LoggerSession
{
public:
    LoggerSession();

    FakeLogger &logger() { return *m_logger; }
    QString base() const { return m_logger->baseUrl(); }
    QString token() const { return m_token; }

    // The fake logger's clock, in milliseconds since 1970.
    qint64 now = 1'720'000'000'000;

    // Answers the next requests on `path` with exactly this status, content type and body.
    void answer(const QString &path, int status, const QByteArray &body,
        const QByteArray &contentType = QByteArrayLiteral("application/json; charset=utf-8"));

private:
    std::unique_ptr<FakeLogger> m_logger;
    QString m_token;
};

// What became of a routine: none when it succeeded, else its failure text.
template <typename T> std::optional<QString> failureOf(const Result<T> &result)
{
    if (result) {
        return std::nullopt;
    }
    return result.error();
}

// A routine that answers true or fails: an answer of false is no success either.
inline std::optional<QString> failureOf(const Result<bool> &result)
{
    if (result) {
        return *result ? std::nullopt : std::optional<QString>(QStringLiteral("answered false"));
    }
    return result.error();
}

// A routine of a table of cases, called with the session's base address and token.
using RoutineCall = std::function<std::optional<QString>(const QString &base, const QString &token)>;
using Routines = QHash<QString, RoutineCall>;

// A table of the request each routine sends: columns "routine", "method", "target",
// "contentType" (empty: none sent) and "body" (exact bytes).
void addRequestColumns();
// Runs the row's routine against the fake logger's own endpoint: it must succeed, and the logger
// must have received exactly the row's request, with the session's token.
void verifyRequestAsSent(LoggerSession &session, const Routines &routines);

// A table of answers: columns "routine", "path", "status", "body" (a JSON reply, or none) and
// "failure" (a null text: the routine succeeds).
void addAnswerColumns();
// Answers the row's routine as the row says and checks what the routine makes of it.
void verifyAnswer(LoggerSession &session, const Routines &routines);
