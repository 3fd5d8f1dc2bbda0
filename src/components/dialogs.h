#pragma once

#include "components/dialog_handle.h"

#include <QLabel>
#include <QObject>
#include <QString>

#include <functional>

class ColorNotifire;
class QPushButton;
class QWidget;

// The application's dialogs. Each opens over the navigator that shows the given view and returns
// a handle: the opener closes its dialog through it (never "whichever dialog is on top") and may
// co_await handle.closed(). Texts come from the caller, already in the current language, and are
// shown as plain text. Every dialog carries a stable objectName, and so do its buttons:
// "understandButton", "cancelButton" and "confirmButton".

// A spinning indicator with the text under it. Not dismissible: Escape and clicks beside it do
// nothing; it stays until its opener closes it. objectName "loadingDialog".
DialogHandle showLoadingDialog(QWidget *context, ColorNotifire &theme, const QString &text);

// Like the loading dialog, but its text is the latest one the stream gave (empty before the first).
// The stream is any object and one of its signals carrying a QString. objectName "streamDialog".
// With onCancel it has an "İptal" / "Cancel" button that runs it; the dialog stays until its opener
// closes it, so the opener decides when the stopped work has ended.
template <typename Stream, typename TextSignal>
DialogHandle showStreamDialog(QWidget *context, ColorNotifire &theme, const Stream *stream, TextSignal textSignal,
    std::function<void()> onCancel = {});

struct ErrorPopupTexts
{
    // "Hata" in both languages unless the caller gives a title.
    QString title = QStringLiteral("Hata");
    QString message;
};

// Error icon, title, message and "Anladım" / "Understand". Dismissible. objectName "errorPopup".
DialogHandle showErrorPopup(QWidget *context, ColorNotifire &theme, const ErrorPopupTexts &texts = {});

// Information icon, title, message and "Anladım" / "Understand". Dismissible. objectName "infoPopup".
DialogHandle showInfoPopup(QWidget *context, const QString &message, ColorNotifire &theme, const QString &title);

// Question mark, title ("Başarılı" in both languages unless given), message, "İptal" / "Cancel"
// and "Onayla" / "Confirm". Confirm closes the dialog and then runs the action; Cancel, Escape and a
// click beside the dialog only close it. objectName "questionPopup".
DialogHandle showQuestionPopup(std::function<void()> onConfirm, QWidget *context, const QString &message,
    ColorNotifire &theme, const QString &title = QStringLiteral("Başarılı"));

// A countdown from the given seconds, shown at once and lowered by one at every tick (the
// TimerInterval::CountdownTick, one second unless tests shorten it); the tick after 0 was shown
// stops it and runs onFinish. "İptal" / "Cancel" (only when showCancel) stops it
// and runs onCancel. The dialog never closes itself and is not dismissible: the actions receive
// its handle and close it. objectName "timerPopup", the count "countdownText".
DialogHandle showTimerPopup(std::function<void(const DialogHandle &dialog)> onCancel, bool showCancel, QWidget *context,
    const QString &message, ColorNotifire &theme, int seconds, std::function<void(const DialogHandle &dialog)> onFinish,
    const QString &title);

// The outlined blue button of the dialogs, for other dialogs built on PopupDialog.
QPushButton *outlinedDialogButton(const QString &objectName, const QString &text);

namespace DialogsPrivate {
// Opens the stream dialog and gives back the label that shows the stream's texts.
QLabel *openStreamDialog(
    QWidget *context, ColorNotifire &theme, DialogHandle &handle, std::function<void()> onCancel);
} // namespace DialogsPrivate

template <typename Stream, typename TextSignal>
DialogHandle showStreamDialog(QWidget *context, ColorNotifire &theme, const Stream *stream, TextSignal textSignal,
    std::function<void()> onCancel)
{
    DialogHandle handle;
    QLabel *text = DialogsPrivate::openStreamDialog(context, theme, handle, std::move(onCancel));
    QObject::connect(stream, textSignal, text, &QLabel::setText);
    return handle;
}
