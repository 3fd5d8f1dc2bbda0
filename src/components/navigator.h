#pragma once

#include <QList>
#include <QPointer>
#include <QStackedWidget>

class PopupDialog;

// The one navigation stack of the application window. It owns its screens: a screen that leaves
// the stack is hidden at once and deleted when control returns to the event loop, so a coroutine
// that resumes after its screen went sees a null QPointer and must stop.
// Dialogs are drawn over the navigator (see PopupDialog) and are closed by their handles;
// replaceAll closes every one of them too.
class Navigator : public QStackedWidget
{
    Q_OBJECT

public:
    explicit Navigator(QWidget *parent = nullptr);

    // The navigator that shows the given view, or the application's one when the view is on none.
    static Navigator *of(const QWidget *context);

    // Shows a new screen on top; the navigator takes ownership.
    void push(QWidget *screen);
    // One step back: closes the top screen. Refused (returns false) when it is the only screen,
    // so that the back action on the first screen does nothing.
    bool pop();
    // Closes every open dialog and every screen and shows the given one as the only screen.
    void replaceAll(QWidget *screen);

    QWidget *currentScreen() const;
    // The screens from the bottom of the stack to its top.
    QList<QWidget *> screens() const;
    bool contains(const QWidget *screen) const;

    // The dialogs open over this navigator, oldest first.
    QList<PopupDialog *> openDialogs() const;
    void closeAllDialogs();

Q_SIGNALS:
    void currentScreenChanged(QWidget *screen);

private:
    void removeScreen(QWidget *screen);
    void raiseDialogs();
};
