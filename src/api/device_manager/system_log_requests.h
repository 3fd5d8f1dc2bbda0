#pragma once

#include "api/device_manager/logger_request.h"
#include "apimodels/system_logs.h"
#include "common/result.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

// The most entries the logger is asked for in one page of the system log.
inline constexpr int systemLogPageSize = 100;

class RequestCanceller;

// One page of the system log: the entries created after `startMilliseconds` (milliseconds since
// 1970; 0 for the first page), at most `limit` of them. The caller asks again from the newest
// entry it got until a page comes back empty. A canceller, when given, stops the read.
QCoro::Task<Result<QList<SystemLogs>>> fetchSystemLogList(QString baseAddress, QString token,
    qint64 startMilliseconds, int limit = systemLogPageSize, RequestCanceller *canceller = nullptr);

// The photo the logger's own camera took for a log event, as the bytes of the image file. Fails
// when the image is larger than maximumImageBytes.
QCoro::Task<Result<ReplyBytes>> fetchOnBoardImageCapture(QString baseAddress, QString token, QString fileName);
