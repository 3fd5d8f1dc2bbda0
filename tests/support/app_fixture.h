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

    // Runs pending events, deferred deletions included, as the event loop would between two inputs.
    static void settle();

private:
    TestEnvironment m_environment;
    std::unique_ptr<AppContext> m_context;
};
