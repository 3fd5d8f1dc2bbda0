#pragma once

#include "apimodels/system_user.h"
#include "common/result.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

// The logger's user accounts. The edit succeeds on 201 and the delete on 200, unlike other updates.

QCoro::Task<Result<QList<SystemUser>>> fetchSystemUserList(QString baseAddress, QString token);
QCoro::Task<Result<bool>> fetchSystemUserCreate(QString baseAddress, QString token, SystemUser user);
QCoro::Task<Result<bool>> fetchSystemUserEdit(QString baseAddress, QString token, SystemUser user, int userId);
QCoro::Task<Result<bool>> fetchSystemUserDelete(QString baseAddress, QString token, int userId);
