/*
 * Implements the handle to one popup dialog as a guarded QPointer, so every call on it does
 * nothing once the dialog is destroyed. Waiting for the close is done by a coroutine that relays
 * the dialog's dialogClosed signal through a watcher it owns.
 */
#include "components/dialog_handle.h"

#include "components/popup_dialog.h"

#include <QCoroSignal>

namespace {

// Lives in the waiting coroutine's frame, so the wake-up never depends on the dialog still existing.
class CloseWatcher : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void closed();
};

QCoro::Task<> waitUntilClosed(QPointer<PopupDialog> dialog)
{
    if (!dialog || !dialog->isOpen()) {
        co_return;
    }
    CloseWatcher watcher;
    QObject::connect(dialog.data(), &PopupDialog::dialogClosed, &watcher, &CloseWatcher::closed);
    co_await qCoro(&watcher, &CloseWatcher::closed);
}

} // namespace

DialogHandle::DialogHandle(PopupDialog *dialog)
    : m_dialog(dialog)
{ }

bool DialogHandle::isOpen() const
{
    return m_dialog && m_dialog->isOpen();
}

void DialogHandle::close() const
{
    if (m_dialog) {
        m_dialog->closeDialog();
    }
}

PopupDialog *DialogHandle::dialog() const
{
    return m_dialog.data();
}

QCoro::Task<> DialogHandle::closed() const
{
    return waitUntilClosed(m_dialog);
}

#include "dialog_handle.moc"
