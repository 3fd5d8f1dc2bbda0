#pragma once

#include "components/dialog_handle.h"

#include <QString>

#include <functional>

class ColorNotifire;
class QWidget;

// The files of the selected station: a "Files" section, open at first, with one row for the
// station's workbook ("Excel" and "/" followed by the station code up to its first "_"). Tapping
// the row closes the sheet and calls onOpen. Dismissible. objectName "workbookSheet", the row
// "workbookRow".
DialogHandle showWorkbookSheet(
    QWidget *context, ColorNotifire &theme, const QString &workbookPath, std::function<void()> onOpen);

namespace WorkbookSheet {
// The name the row shows for a workbook path: the part after "/Excel" up to the next "_".
QString rowName(const QString &workbookPath);
} // namespace WorkbookSheet
