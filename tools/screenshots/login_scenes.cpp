// The scenes of the two login screens, with the platform doubles and a fake logger in place of the
// keychain, the wireless interface and a real logger.

#include "scene_waits.h"
#include "screenshot_registry.h"

#include "components/device_login_card.h"
#include "components/navigator.h"
#include "components/popup_dialog.h"
#include "fake_logger.h"
#include "platform/fixed_wifi_gateway.h"
#include "platform/memory_secret_store.h"
#include "platform/platform_services.h"
#include "platform/recording_wifi_settings_opener.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "screens/choose_function_screen.h"
#include "screens/connect_via_ip_address_screen.h"
#include "screens/wifi_connection/wifi_connection_screen.h"

#include <QApplication>
#include <QCoroTask>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include <algorithm>

namespace {

// One fake logger for every scene, living as long as the application.
FakeLogger &logger()
{
    static FakeLogger *instance = [] {
        auto *fake = new FakeLogger(qApp);
        fake->start();
        fake->addUser(QStringLiteral("admin"), QStringLiteral("secret"), 1);
        return fake;
    }();
    return *instance;
}

// Doubles in place of the platform; the secret store remembers a password for each screen.
void usePlatformDoubles(AppContext &context, Result<std::optional<QString>> gateway)
{
    PlatformServices &platform = context.holder<PlatformServices>();
    auto secrets = std::make_unique<MemorySecretStore>();
    SceneWaits::finished(secrets->write(QStringLiteral("password"), QStringLiteral("secret")),
        QStringLiteral("the remembered password stored"));
    SceneWaits::finished(secrets->write(QStringLiteral("wifi_password"), QStringLiteral("secret")),
        QStringLiteral("the remembered Wi-Fi password stored"));
    platform.setSecretStore(std::move(secrets));
    platform.setWifiGateway(std::make_unique<FixedWifiGateway>(std::move(gateway)));
    platform.setWifiSettingsOpener(std::make_unique<RecordingWifiSettingsOpener>());
    QSettings settings;
    settings.setValue(QStringLiteral("ip"), QStringLiteral("192.168.1.10:8080"));
    settings.setValue(QStringLiteral("username"), QStringLiteral("admin"));
    settings.setValue(QStringLiteral("wifi_username"), QStringLiteral("admin"));
    logger().clearFaults();
}

// The screen above the home screen, as the user reaches it.
template <typename Screen> Screen *open(AppContext &context)
{
    context.navigator()->replaceAll(new Choose_Function_Screen);
    auto *screen = new Screen;
    context.navigator()->push(screen);
    return screen;
}

WifiConnectionScreen *showWifi(AppContext &context, Result<std::optional<QString>> gateway)
{
    usePlatformDoubles(context, std::move(gateway));
    return open<WifiConnectionScreen>(context);
}

// The wireless login once its check, which starts with the first frame, has ended.
void showCheckedWifi(AppContext &context, Result<std::optional<QString>> gateway)
{
    WifiConnectionScreen *screen = showWifi(context, std::move(gateway));
    SceneWaits::waitUntil(
        [screen] { return screen->status() != QLatin1String("start"); }, QStringLiteral("the Wi-Fi check's end"));
}

bool errorShown(AppContext &context)
{
    const QList<PopupDialog *> open = context.navigator()->openDialogs();
    return std::any_of(open.cbegin(), open.cend(),
        [](const PopupDialog *dialog) { return dialog->objectName() == QLatin1String("errorPopup"); });
}

void showAddressLogin(AppContext &context)
{
    usePlatformDoubles(context, std::optional<QString>());
    open<Connect_Via_IP_Address_Screen>(context);
}

// The address login opened in the other theme and switched to this one while it is shown.
void showAddressLoginAfterThemeChange(AppContext &context)
{
    ColorNotifire &theme = context.colorNotifire();
    const bool dark = theme.isDarkMode();
    theme.isavalable(!dark);
    showAddressLogin(context);
    SceneWaits::settle();
    theme.isavalable(dark);
}

void showFailedAddressLogin(AppContext &context)
{
    usePlatformDoubles(context, std::optional<QString>());
    auto *screen = open<Connect_Via_IP_Address_Screen>(context);
    screen->loginCard()->address()->setText(logger().address());
    screen->loginCard()->password()->setText(QStringLiteral("wrong"));
    screen->loginCard()->connectButton()->click();
    SceneWaits::waitUntil([&context] { return errorShown(context); }, QStringLiteral("the refused login's message"));
}

// The wireless login after the "Successful" dialog has been closed.
void showWifiForm(AppContext &context)
{
    showCheckedWifi(context, std::optional<QString>(logger().address()));
    context.navigator()->closeAllDialogs();
}

void showWifiNotLogger(AppContext &context)
{
    showCheckedWifi(context, std::optional<QString>());
}

const ScreenshotRegistration scenes[] = {
    ScreenshotRegistration({ QStringLiteral("connect_via_ip_address"), showAddressLogin }),
    ScreenshotRegistration({ QStringLiteral("connect_via_ip_address_narrow"), showAddressLogin, narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("connect_via_ip_address_wide"), showAddressLogin, wideWindow() }),
    ScreenshotRegistration(
        { QStringLiteral("connect_via_ip_address_theme_changed"), showAddressLoginAfterThemeChange }),
    ScreenshotRegistration({ QStringLiteral("connect_via_ip_address_failed"), showFailedAddressLogin }),
    ScreenshotRegistration(
        { QStringLiteral("connect_via_ip_address_failed_narrow"), showFailedAddressLogin, narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("wifi_connection_checking"),
        [](AppContext &context) {
            showWifi(context, std::optional<QString>(logger().address()));
            // The probe waits for an answer that does not come while the picture is taken.
            logger().setFault(QStringLiteral("/api/v1/authentication"), FakeFault::noAnswer());
        } }),
    ScreenshotRegistration({ QStringLiteral("wifi_connection_not_logger"), showWifiNotLogger }),
    ScreenshotRegistration({ QStringLiteral("wifi_connection_not_logger_narrow"), showWifiNotLogger, narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("wifi_connection_found"),
        [](AppContext &context) { showCheckedWifi(context, std::optional<QString>(logger().address())); } }),
    ScreenshotRegistration({ QStringLiteral("wifi_connection_form"), showWifiForm }),
    ScreenshotRegistration({ QStringLiteral("wifi_connection_form_narrow"), showWifiForm, narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("wifi_connection_form_wide"), showWifiForm, wideWindow() }),
    ScreenshotRegistration({ QStringLiteral("wifi_connection_error"),
        [](AppContext &context) {
            showCheckedWifi(context, failure(QStringLiteral("/proc/net/route: Permission denied")));
        } }),
};

} // namespace
