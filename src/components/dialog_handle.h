#pragma once

#include <QCoroTask>
#include <QPointer>

class PopupDialog;

// What the dialog functions give back: the one way for the opener to close exactly the dialog it
// opened, whatever else has been opened above it since. Cheap to copy; every copy refers to the
// same dialog and turns inert once the dialog has closed.
class DialogHandle
{
public:
    DialogHandle() = default;
    explicit DialogHandle(PopupDialog *dialog);

    bool isOpen() const;
    // Closes the dialog if it is still open; does nothing otherwise.
    void close() const;
    PopupDialog *dialog() const;

    // Completes when the dialog has closed, however it closed (at once when it already has).
    QCoro::Task<> closed() const;

private:
    QPointer<PopupDialog> m_dialog;
};
