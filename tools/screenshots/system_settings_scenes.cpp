// The scenes of the system settings screen: the document read from a logger with two cameras,
// a camera opened in its editor, and the advanced section with an analog input or a UART port open.

#include "scene_waits.h"
#include "screenshot_registry.h"

#include "components/expansion_section.h"
#include "components/korvalis_resposive_table.h"
#include "components/navigator.h"
#include "fake_logger.h"
#include "providers/app_context.h"
#include "providers/device_manager_notifier.h"
#include "screens/system_settings_screen.h"

#include <memory>

namespace {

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

SystemSettingsScreen *showSettings(AppContext &context)
{
    context.deviceManagerNotifier().makeAuthentication(
        logger().address(), logger().tokenFor(QStringLiteral("admin")), QStringLiteral("admin"), 1);
    context.navigator()->replaceAll(new QWidget);
    auto *screen = new SystemSettingsScreen;
    context.navigator()->push(screen);
    // The reading starts with the first frame; until the document and the clock have been read.
    SceneWaits::settle();
    SceneWaits::waitUntil([&context] { return context.navigator()->openDialogs().isEmpty(); },
        QStringLiteral("the system settings and the clock read"));
    return screen;
}

void showCameraEditor(AppContext &context)
{
    SystemSettingsScreen *screen = showSettings(context);
    if (auto *table = screen->findChild<KorvalisResposiveTable *>(QStringLiteral("cameraTable"))) {
        table->toggleRow(0);
        SceneWaits::settle();
    }
}

// The advanced section open, with the named table's row in its editor.
void showAdvancedRow(AppContext &context, const QString &tableName, int row)
{
    SystemSettingsScreen *screen = showSettings(context);
    screen->settingsSection()->setExpanded(false);
    screen->advancedSection()->setExpanded(true);
    // The section's tables make their rows once they show.
    SceneWaits::settle();
    if (auto *table = screen->findChild<KorvalisResposiveTable *>(tableName)) {
        table->toggleRow(row);
        SceneWaits::settle();
    }
}

void showAdcEditor(AppContext &context)
{
    showAdvancedRow(context, QStringLiteral("adcTable"), 2);
}

void showUartEditor(AppContext &context)
{
    showAdvancedRow(context, QStringLiteral("uartTable"), 1);
}

const ScreenshotRegistration scenes[] = {
    ScreenshotRegistration({ QStringLiteral("system_settings"), showSettings, QSize(1280, 2000) }),
    ScreenshotRegistration({ QStringLiteral("system_settings_narrow"), showSettings, narrowWindow(3000) }),
    ScreenshotRegistration({ QStringLiteral("system_settings_wide"), showSettings, wideWindow(1900) }),
    ScreenshotRegistration({ QStringLiteral("system_settings_camera_editor"), showCameraEditor, QSize(1280, 2200) }),
    ScreenshotRegistration(
        { QStringLiteral("system_settings_camera_editor_narrow"), showCameraEditor, narrowWindow(3600) }),
    ScreenshotRegistration({ QStringLiteral("system_settings_adc_editor"), showAdcEditor, QSize(1280, 1100) }),
    ScreenshotRegistration({ QStringLiteral("system_settings_adc_editor_narrow"), showAdcEditor, narrowWindow(2600) }),
    ScreenshotRegistration({ QStringLiteral("system_settings_uart_editor"), showUartEditor, wideWindow(1100) }),
    ScreenshotRegistration(
        { QStringLiteral("system_settings_uart_editor_narrow"), showUartEditor, narrowWindow(2600) }),
};

} // namespace
