#pragma once

#include "api/http/reply_budget.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

// The outcome of one HTTP exchange, with a logger or a camera.
struct HttpReply
{
    // False when no complete reply arrived: time limit, transport failure, malformed address, a
    // reply past one of its bounds.
    bool received = false;
    // Why no reply arrived, when it is known: the whole failure text (replyTooLargeText() and the
    // like, or connectionErrorText() followed by its cause).
    std::optional<QString> refusal;
    int status = 0;
    QByteArray contentType;
    QByteArray body;
    // What the body holds of the budget of all replies in flight, until the last copy of the reply
    // has gone: the body is in flight until it has been read.
    std::shared_ptr<ReplyBudget::Lease> lease;
    // What is left of the bound of the exchange's waits: a wait for room to read the body goes on
    // within it. Negative: none.
    std::chrono::milliseconds waitLeft { -1 };
};

// A reply body as received. Byte results travel in this struct: a QCoro::Task of
// std::expected<QByteArray, ...> does not compile with GCC 12's standard library (the expected's
// comparison is found for the task's handle and recurses through QByteArray's nullptr constructor).
struct ReplyBytes
{
    QByteArray bytes;
};
