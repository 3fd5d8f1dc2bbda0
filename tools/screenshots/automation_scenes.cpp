// The scenes of the gate automation screen: the module list before a pick, a gate picked (with and
// without open issues), the target level dialog, and a logger without gate controller support.

#include "scene_waits.h"
#include "screenshot_registry.h"

#include "components/navigator.h"
#include "components/popup_dialog.h"
#include "fake_logger.h"
#include "providers/app_context.h"
#include "providers/device_manager_notifier.h"
#include "routes/fake_gate_state.h"
#include "screens/automation_screen.h"

#include <QAbstractButton>
#include <QLineEdit>

#include <algorithm>
#include <memory>

namespace {

// The route of the gate controller's device list; showUnsupported makes it answer 404.
const QString devicesPath = QStringLiteral("/api/v1/gate-controller-module/devices");

// One fake logger for every scene of this file, made on first call; the static unique_ptr deletes
// it when static objects are destroyed at exit.
FakeLogger &logger()
{
    static std::unique_ptr<FakeLogger> instance = [] {
        auto created = std::make_unique<FakeLogger>();
        created->addUser(QStringLiteral("admin"), QStringLiteral("admin"), 1);
        created->start();
        return created;
    }();
    return *instance;
}

// The screen opens its loading dialogs after its first frame; until they have closed again (a
// failed read leaves its error open).
void waitForDialogs(AppContext &context)
{
    SceneWaits::settle();
    SceneWaits::waitUntil(
        [&context] {
            const QList<PopupDialog *> open = context.navigator()->openDialogs();
            // Only dialogs named "loadingDialog" hold the wait; any other open dialog, such as an
            // error, does not.
            return std::none_of(open.cbegin(), open.cend(),
                [](const PopupDialog *dialog) { return dialog->objectName() == QLatin1String("loadingDialog"); });
        },
        QStringLiteral("the gate's reads"));
}

// The first gate stands still at 120 of its 200 cm, with the given issues.
void prepareGate(const QList<int> &issues)
{
    // Faults are cleared first, so one left by an earlier scene does not fail this scene's reads.
    logger().clearFaults();
    // The module is changed in place in the shared state before the screen is opened, so the
    // screen's reads return these values.
    FakeGateState::Module *gate = logger().state().area<FakeGateState>().module(1);
    gate->level = 120.0;
    gate->target = 120.0;
    gate->movementCommand = 0;
    gate->systemIssues = issues;
}

AutomationScreen *showAutomation(AppContext &context)
{
    context.deviceManagerNotifier().makeAuthentication(
        logger().address(), logger().tokenFor(QStringLiteral("admin")), QStringLiteral("admin"), 1);
    // replaceAll drops the previous scene's screens; a bare widget stands under this one.
    context.navigator()->replaceAll(new QWidget);
    auto *screen = new AutomationScreen;
    context.navigator()->push(screen);
    waitForDialogs(context);
    return screen;
}

void showModuleList(AppContext &context)
{
    // The gate is set before the screen opens, since the screen reads as it opens.
    prepareGate({ 0 });
    showAutomation(context);
}

AutomationScreen *showPickedGate(AppContext &context)
{
    AutomationScreen *screen = showAutomation(context);
    // Picking the gate starts further reads under a loading dialog, so the wait runs again;
    // without the button the screen comes back unpicked.
    if (auto *gate = screen->findChild<QAbstractButton *>(QStringLiteral("gateModule1"))) {
        gate->click();
        waitForDialogs(context);
    }
    return screen;
}

void showGate(AppContext &context)
{
    prepareGate({ 0 });
    showPickedGate(context);
}

void showGateWithIssues(AppContext &context)
{
    prepareGate({ 3, 7, 11 });
    showPickedGate(context);
}

void showTargetDialog(AppContext &context)
{
    prepareGate({ 0 });
    AutomationScreen *screen = showPickedGate(context);
    if (auto *level = screen->findChild<QAbstractButton *>(QStringLiteral("levelButton"))) {
        level->click();
        // Lets the level dialog open before the open dialogs are listed.
        SceneWaits::settle();
    }
    const QList<PopupDialog *> dialogs = context.navigator()->openDialogs();
    if (!dialogs.isEmpty()) {
        // The last dialog in the navigator's list is taken as the level dialog; setText alone
        // emits no textEdited, so only the field's text changes.
        if (auto *field = dialogs.constLast()->findChild<QLineEdit *>(QStringLiteral("levelField"))) {
            field->setText(QStringLiteral("150"));
        }
    }
}

void showUnsupported(AppContext &context)
{
    // The device list read fails with 404, the case of a logger without gate controller support.
    logger().setFault(devicesPath, FakeFault::status(404, { { "msg", "Not Found" } }));
    showAutomation(context);
    // Closes the error dialog the failed read left open, so the shot shows the screen behind it.
    context.navigator()->closeAllDialogs();
    // The logger is shared by every scene, so the fault is cleared before the next scene reads.
    logger().clearFaults();
}

// The wide gate scene is the one built with open issues; the others of the gate pass no issues.
const ScreenshotRegistration scenes[] = {
    ScreenshotRegistration({ QStringLiteral("automation_modules"), showModuleList }),
    ScreenshotRegistration({ QStringLiteral("automation_modules_narrow"), showModuleList, narrowWindow(900) }),
    ScreenshotRegistration({ QStringLiteral("automation_gate"), showGate, QSize(1280, 900) }),
    ScreenshotRegistration({ QStringLiteral("automation_gate_narrow"), showGate, narrowWindow(1500) }),
    ScreenshotRegistration({ QStringLiteral("automation_gate_wide"), showGateWithIssues, wideWindow() }),
    ScreenshotRegistration({ QStringLiteral("automation_target_dialog"), showTargetDialog, QSize(1280, 900) }),
    ScreenshotRegistration({ QStringLiteral("automation_target_dialog_narrow"), showTargetDialog, narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("automation_unsupported"), showUnsupported }),
    ScreenshotRegistration({ QStringLiteral("automation_unsupported_narrow"), showUnsupported, narrowWindow() }),
};

} // namespace
