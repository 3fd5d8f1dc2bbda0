/*
 * Keeps a stack of screens in a stacked widget, with the top one shown. Open popup dialogs,
 * children of the navigator, are kept above the screens. Each change of the top screen emits
 * currentScreenChanged once the stack is settled. Screens leave only through removeScreen, which
 * hides them and defers their deletion.
 */
#include "components/navigator.h"

#include "components/popup_dialog.h"
#include "providers/app_context.h"

Navigator::Navigator(QWidget *parent)
    : QStackedWidget(parent)
{
    setObjectName(QStringLiteral("navigator"));
}

Navigator *Navigator::of(const QWidget *context)
{
    // The nearest navigator among the view's ancestors wins. The application's navigator is the
    // fallback, and the result is null when there is no application context.
    for (const QWidget *widget = context; widget; widget = widget->parentWidget()) {
        if (auto *navigator = qobject_cast<Navigator *>(const_cast<QWidget *>(widget))) {
            return navigator;
        }
    }
    AppContext *application = AppContext::instance();
    return application ? application->navigator() : nullptr;
}

void Navigator::push(QWidget *screen)
{
    Q_ASSERT(screen);
    // addWidget appends, so the new screen becomes the top. Raising the dialogs afterwards keeps
    // them over it.
    addWidget(screen);
    setCurrentWidget(screen);
    raiseDialogs();
    Q_EMIT currentScreenChanged(screen);
}

bool Navigator::pop()
{
    // Example: with two screens, pop removes index 1 and shows index 0.
    if (count() <= 1) {
        return false;
    }
    // Removing the top drops count by one, so count() - 1 then names the new top.
    removeScreen(widget(count() - 1));
    setCurrentIndex(count() - 1);
    Q_EMIT currentScreenChanged(currentWidget());
    return true;
}

void Navigator::replaceAll(QWidget *screen)
{
    Q_ASSERT(screen);
    closeAllDialogs();
    // The new screen is added before the old ones leave, so the stack is never empty. widget(0) is
    // always the oldest remaining screen, and the loop ends with the new screen alone.
    addWidget(screen);
    setCurrentWidget(screen);
    while (count() > 1) {
        removeScreen(widget(0));
    }
    Q_EMIT currentScreenChanged(screen);
}

QWidget *Navigator::currentScreen() const
{
    return currentWidget();
}

QList<QWidget *> Navigator::screens() const
{
    QList<QWidget *> all;
    for (int index = 0; index < count(); ++index) {
        all.append(widget(index));
    }
    return all;
}

bool Navigator::contains(const QWidget *screen) const
{
    // A null screen is never contained.
    return screen && indexOf(const_cast<QWidget *>(screen)) >= 0;
}

QList<PopupDialog *> Navigator::openDialogs() const
{
    QList<PopupDialog *> dialogs;
    const auto children = findChildren<PopupDialog *>(Qt::FindDirectChildrenOnly);
    for (PopupDialog *dialog : children) {
        if (dialog->isOpen()) {
            dialogs.append(dialog);
        }
    }
    return dialogs;
}

void Navigator::closeAllDialogs()
{
    // The open dialogs are gathered first, and each is then closed from that list.
    const QList<PopupDialog *> dialogs = openDialogs();
    for (PopupDialog *dialog : dialogs) {
        dialog->closeDialog();
    }
}

void Navigator::removeScreen(QWidget *screen)
{
    // The screen may be the sender of the signal being handled (its own back button): delete later.
    removeWidget(screen);
    screen->hide();
    screen->deleteLater();
}

void Navigator::raiseDialogs()
{
    const QList<PopupDialog *> dialogs = openDialogs();
    for (PopupDialog *dialog : dialogs) {
        dialog->raise();
    }
}
