#pragma once

#include "components/dialog_handle.h"

#include <functional>

class ColorNotifire;
class QWidget;

// "Please Enter Phone Number" with a phone-number field that starts on Turkey. "Add" ("addButton")
// hands the complete number ("+", dialling code, digits) to onAdd and closes the dialog, but only
// while the field holds a number of a valid length; "Cancel" ("cancelButton"), Escape and a tap
// beside the dialog close it without a number. At most 500 wide. objectName "addSmsNumberDialog".
DialogHandle showAddSmsNumberDialog(
    QWidget *context, ColorNotifire &theme, std::function<void(const QString &number)> onAdd);
