#pragma once

#include "api/device_manager/logger_request.h"
#include "common/result.h"

#include <QCoro/QCoroTask>
#include <QString>

class RequestCanceller;

// Sends a key/value table database file, streamed from `databasePath`, under the file name
// `databaseName`. A slow link may take as long as it needs, but a body that has not moved for the
// standard time limit ends the upload, and so does the canceller; once the logger has taken the
// whole body, its answer must arrive whole within the standard time limit, however it trickles
// (storing a table takes it seconds). Succeeds on any status from 200 to 299;
// fails with the file's error text when it cannot be opened, else with the reply's "msg" or
// connectionErrorText().
QCoro::Task<Result<void>> uploadKeyValueTableFile(QString baseAddress, QString token, QString databasePath,
    QString databaseName, SendProgress progress, RequestCanceller *canceller = nullptr);
