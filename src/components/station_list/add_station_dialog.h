#pragma once

#include "components/dialog_handle.h"

#include <QString>

#include <functional>
#include <memory>

class ColorNotifire;
class QWidget;

// What the add-station dialog's fields hold. The station list keeps one for the dialog's whole
// life on the screen, so the texts stay between openings.
struct StationLoginFields
{
    QString ip = QStringLiteral("0.0.0.0");
    QString username;
    QString password;
};

// "New Station": the address (every blank removed as it is typed), the user name and the password.
// The fields write every change into `fields`; "Add" ("addButton") calls onAdd and leaves the
// dialog open: its owner closes it once the station is added, so that an attempt that fails keeps
// what was typed, with the error shown over it. Dismissible. objectName "addStationDialog"; the
// fields "ipField", "usernameField" and "passwordField".
DialogHandle showAddStationDialog(
    QWidget *context, ColorNotifire &theme, std::shared_ptr<StationLoginFields> fields, std::function<void()> onAdd);
