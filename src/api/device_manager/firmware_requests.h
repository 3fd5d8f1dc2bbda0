#pragma once

#include "common/result.h"

#include <QCoro/QCoroTask>
#include <QString>

// Starts the logger's firmware update service once the package has been uploaded. Succeeds on 201.
QCoro::Task<Result<bool>> startUpgradeService(QString baseAddress, QString token);
