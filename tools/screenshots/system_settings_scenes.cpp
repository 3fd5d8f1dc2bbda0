// The scenes of the system settings screen: the document read from a logger with two cameras,
// and a camera opened in its editor.

#include "screenshot_registry.h"

#include "components/korvalis_resposive_table.h"
#include "components/navigator.h"
#include "fake_logger.h"
#include "providers/app_context.h"
#include "providers/device_manager_notifier.h"
#include "screens/system_settings_screen.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <memory>

namespace {

using namespace std::chrono_literals;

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

void wait(std::chrono::milliseconds time)
{
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

SystemSettingsScreen *showSettings(AppContext &context)
{
    context.deviceManagerNotifier().makeAuthentication(
        logger().address(), logger().tokenFor(QStringLiteral("admin")), QStringLiteral("admin"), 1);
    context.navigator()->replaceAll(new QWidget);
    auto *screen = new SystemSettingsScreen;
    context.navigator()->push(screen);
    // Until the document and the clock have been read.
    const QDeadlineTimer deadline(5s);
    do {
        wait(20ms);
    } while (!context.navigator()->openDialogs().isEmpty() && !deadline.hasExpired());
    return screen;
}

void showCameraEditor(AppContext &context)
{
    SystemSettingsScreen *screen = showSettings(context);
    if (auto *table = screen->findChild<KorvalisResposiveTable *>(QStringLiteral("cameraTable"))) {
        table->toggleRow(0);
        wait(20ms);
    }
}

const ScreenshotRegistration scenes[] = {
    ScreenshotRegistration({ QStringLiteral("system_settings"), showSettings, QSize(1280, 2000) }),
    ScreenshotRegistration({ QStringLiteral("system_settings_narrow"), showSettings, narrowWindow(3000) }),
    ScreenshotRegistration({ QStringLiteral("system_settings_wide"), showSettings, wideWindow(1900) }),
    ScreenshotRegistration({ QStringLiteral("system_settings_camera_editor"), showCameraEditor, QSize(1280, 2200) }),
    ScreenshotRegistration(
        { QStringLiteral("system_settings_camera_editor_narrow"), showCameraEditor, narrowWindow(3600) }),
};

} // namespace
