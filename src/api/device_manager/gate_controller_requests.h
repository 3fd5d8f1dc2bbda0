#pragma once

#include "apimodels/gate_controller_module.h"
#include "apimodels/gate_controller_module_detail.h"
#include "apimodels/start_gate_move_to_target.h"
#include "common/result.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

// The logger's gate controller modules and the two gate commands. The commands need "code" and
// "msg" in their 200 reply; one without them fails although the logger accepted the command.

QCoro::Task<Result<QList<GateControllerModule>>> fetchDeviceGateControllerModule(QString baseAddress, QString token);
QCoro::Task<Result<GateControllerModuleDetail>> fetchDeviceGateControllerModuleDetail(
    QString baseAddress, QString token, int moduleId);

// Sends the target level (centimetres) as given; the gate screen checks it against the module's range.
QCoro::Task<Result<StartGateMoveToTarget>> fetchStartGateMoveToTarget(
    QString baseAddress, QString token, int moduleId, double targetLevel);
QCoro::Task<Result<StartGateMoveToTarget>> fetchStopGateMovement(QString baseAddress, QString token, int moduleId);
