#pragma once

#include "test_environment.h"

#include "components/popup_dialog.h"
#include "providers/app_context.h"

#include <QStringList>

#include <memory>

// An application object on fresh preferences and documents, its navigator shown offscreen at a
// desktop size, in the given language. Screen tests put their screens on navigator().
class AppFixture
{
public:
    explicit AppFixture(const QString &language = QStringLiteral("tr"));
    ~AppFixture();

    AppContext &context() { return *m_context; }
    Navigator *navigator() { return m_context->navigator(); }
    ColorNotifire &theme() { return m_context->colorNotifire(); }
    TestEnvironment &environment() { return m_environment; }

    // The open dialog with that objectName (the newest one), or nullptr.
    PopupDialog *dialog(const QString &objectName);
    // The text of that dialog's label with the given objectName ("popupTitle", "popupMessage"),
    // or "<no dialog>" when no such dialog is open.
    QString dialogText(const QString &dialog, const QString &label);

    // Shows the screen above a placeholder for the screen it is opened from, so that it has
    // somewhere to go back to, and runs its first-frame work.
    template <typename Screen> Screen *openScreen(Screen *screen)
    {
        navigator()->replaceAll(new QWidget);
        navigator()->push(screen);
        settle();
        return screen;
    }

    // Runs pending events, deferred deletions included, as the event loop would between two inputs.
    static void settle();

    // Until no loading dialog is open (a failed wait fails the test), then settles.
    void waitForLoadingDialogs();
    // Clicks the button with that objectName below the parent and settles; a missing or hidden one fails
    // the test.
    static void click(QWidget *parent, const QString &button);
    // Clicks a button of the newest open dialog with that objectName.
    void pressDialogButton(const QString &dialog, const QString &button);

private:
    TestEnvironment m_environment;
    std::unique_ptr<AppContext> m_context;
};
