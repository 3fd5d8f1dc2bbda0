#pragma once

#include "api/device_manager/logger_request.h"

#include <QFuture>
#include <QString>

#include <chrono>

// A reply with the time its exchange took.
struct TimedReply
{
    LoggerReply reply;
    // From sending the request to the last byte of its reply, or to its failure.
    std::chrono::nanoseconds elapsed { 0 };
};

// Requests whose time is measured go out from a thread of their own that does nothing but send
// requests and take in their replies: a reply never waits there for other work, so a busy
// interface thread neither makes it look slow nor lets its time limit run out meanwhile.
namespace RequestThread {

// Sends the request from the request thread, as sendLoggerRequest does; the future is told the
// reply there. The request carries no canceller, since it is read on another thread.
QFuture<TimedReply> send(QString baseAddress, LoggerRequest request);

} // namespace RequestThread
