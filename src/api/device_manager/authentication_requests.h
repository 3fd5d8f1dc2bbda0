#pragma once

#include "apimodels/login_response.h"
#include "common/result.h"

#include <QCoro/QCoroTask>
#include <QString>

// Logs in with a user name and password; the answer carries the token of every later request.
QCoro::Task<Result<LoginResponse>> fetchLogin(QString baseAddress, QString username, QString password);

// Whether a logger answers at the address: it refuses an empty login with 401. Never fails; every
// failure, and any other status, gives false.
QCoro::Task<bool> checkDeviceIsAvailable(QString baseAddress);
