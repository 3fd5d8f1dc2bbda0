/*
 * Gives a dialog or side menu laid over the screens its accessible role, modal state and name, and
 * announces it when it opens. Role and name are worked out on each ask from the widget as it is at
 * that moment.
 */
#include "components/accessible_overlay.h"

#include "components/popup_dialog.h"

AccessibleOverlay::AccessibleOverlay(QWidget *overlay)
    : QAccessibleWidget(overlay, QAccessible::Dialog)
{ }

QAccessible::Role AccessibleOverlay::role() const
{
    const auto *dialog = qobject_cast<const PopupDialog *>(object());
    return dialog && dialog->isAlert() ? QAccessible::AlertMessage : QAccessible::Dialog;
}

QAccessible::State AccessibleOverlay::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    // Nothing beneath an overlay can be reached while it is open.
    state.modal = true;
    return state;
}

QString AccessibleOverlay::text(QAccessible::Text kind) const
{
    // An accessible name set on the widget wins; only without one does the window title name the
    // overlay.
    if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
        return widget()->windowTitle();
    }
    return QAccessibleWidget::text(kind);
}

void AccessibleOverlay::announceOpened(QWidget *overlay)
{
    // No event is built or sent while no assistive technology listens.
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessibleEvent created(overlay, QAccessible::ObjectCreated);
    QAccessible::updateAccessibility(&created);
}
