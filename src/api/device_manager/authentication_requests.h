#pragma once

#include "apimodels/login_response.h"
#include "common/result.h"

#include <QCoro/QCoroTask>
#include <QString>

class RequestCanceller;

// Logs in with a user name and password; the answer carries the token of every later request. A
// token longer than maximumTokenBytes is refused with tokenTooLongText(): nothing a logger gives
// is that long, and every request after it would carry it.
QCoro::Task<Result<LoginResponse>> fetchLogin(
    QString baseAddress, QString username, QString password, RequestCanceller *canceller = nullptr);

// The longest token taken from a logger, in bytes of UTF-8.
inline constexpr qsizetype maximumTokenBytes = 8 * 1024;
QString tokenTooLongText();

// Whether a logger answers at the address: it refuses an empty login with 401. Never fails; every
// failure, and any other status, gives false.
QCoro::Task<bool> checkDeviceIsAvailable(QString baseAddress);
