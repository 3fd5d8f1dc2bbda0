#pragma once

#include "components/dialog_handle.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

#include <functional>
#include <utility>

class ColorNotifire;
class QFrame;
class QWidget;
class PopupDialog;

// Dialogs in which the user picks something. Both are dismissible (Escape or a click beside them
// cancel) and open over the navigator that shows the given view; texts come from the caller in the
// current language. Buttons carry the objectNames "cancelButton" and "confirmButton".

// A title and one check box per item (objectName "item<key>"), ticked for the selected keys. The
// confirm button closes the dialog and hands the ticked keys, in item order, to onConfirm; cancelling
// changes nothing. objectName "multiSelectDialog".
DialogHandle showMultiSelectDialog(QWidget *context, ColorNotifire &theme, const QString &title,
    const QList<std::pair<int, QString>> &items, const QList<int> &selected, const QString &cancelText,
    const QString &confirmText, std::function<void(const QList<int> &selected)> onConfirm);

// The help text as title and a month calendar (objectName "calendar") limited to first..last,
// showing `initial`. The confirm button closes the dialog and hands the chosen day to onConfirm.
// objectName "datePickerDialog".
DialogHandle showDatePickerDialog(QWidget *context, ColorNotifire &theme, const QString &helpText, QDate initial,
    QDate first, QDate last, const QString &cancelText, const QString &confirmText,
    std::function<void(QDate date)> onConfirm);

// The help text as title and a 24-hour time-of-day field (objectName "timeEdit", hours and minutes)
// showing `initial`. The confirm button closes the dialog and hands the chosen time to onConfirm.
// objectName "timePickerDialog".
DialogHandle showTimePickerDialog(QWidget *context, ColorNotifire &theme, const QString &helpText, QTime initial,
    const QString &cancelText, const QString &confirmText, std::function<void(QTime time)> onConfirm);

// The two ends of a range of days, each picked between 2000-01-01 and today with the date picker
// above: the start picker opens `secondsBack` before now, the end picker on today.
DialogHandle showRangeStartPicker(
    QWidget *context, ColorNotifire &theme, qint64 secondsBack, std::function<void(QDate date)> onConfirm);
DialogHandle showRangeEndPicker(QWidget *context, ColorNotifire &theme, std::function<void(QDate date)> onConfirm);

// The warning shown when a range is asked for before both of its ends were picked.
DialogHandle showRangeMissingNotice(QWidget *context, ColorNotifire &theme);

namespace SelectionDialogs {
// A dismissible dialog with a bold title at the top of its card, for other short pickers.
PopupDialog *titledDialog(QWidget *context, ColorNotifire &theme, const QString &objectName, const QString &title);
} // namespace SelectionDialogs
