#pragma once

#include "api/device_manager/logger_request.h"
#include "common/result.h"

#include <QCoro/QCoroTask>
#include <QString>

// Sends a key/value table database file, streamed from `databasePath`, under the file name
// `databaseName`, without a time limit. Succeeds on any status from 200 to 299; fails with the
// file's error text when it cannot be opened, else with the reply's "msg" or connectionErrorText().
QCoro::Task<Result<void>> uploadKeyValueTableFile(
    QString baseAddress, QString token, QString databasePath, QString databaseName, SendProgress progress);
