#pragma once

#include "apimodels/system_user.h"
#include "common/result.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// What the account screens (device users, the user form, the profile) share in talking to the
// connected logger.
namespace AccountRequests {

// Reads the logger's accounts behind the loading dialog "Loading..". None when the view went
// meanwhile, which then shows and closes nothing.
QCoro::Task<std::optional<Result<QList<SystemUser>>>> readUsers(QWidget *view);

// Sends a write (a creation, a change, a deletion) behind the loading dialog with its text and
// shows how it ended: the information dialog "Successful" with doneText, or the error dialog
// "Error" with the failure. True once the logger accepted it; false as well when the view went
// meanwhile, which then shows and closes nothing.
QCoro::Task<bool> write(
    QWidget *view, std::function<QCoro::Task<Result<bool>>()> send, QString loadingText, QString doneText);

} // namespace AccountRequests
