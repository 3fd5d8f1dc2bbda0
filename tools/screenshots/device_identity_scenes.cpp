// The scenes of the station identity, the Ravnet forwarding and the firmware update screens.

#include "screenshot_registry.h"

#include "scene_waits.h"

#include "components/luvo_text_field_password.h"
#include "components/navigator.h"
#include "fake_logger.h"
#include "platform/platform_services.h"
#include "platform/scripted_file_picker.h"
#include "providers/app_context.h"
#include "providers/device_manager_notifier.h"
#include "screens/choose_function_screen.h"
#include "screens/ravnet_settings_screen.h"
#include "screens/software_update_screen.h"
#include "screens/station_settings_screen.h"

#include <QAbstractButton>
#include <QLineEdit>

#include <functional>
#include <memory>

namespace {

// One fake logger for this file's scenes, made on first call and deleted with the static objects
// at exit; its one user is admin, type 1.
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

// Logs in (which forgets the station's settings), lets the scene set what the screen reads, then
// opens the screen.
template <typename Screen> Screen *open(AppContext &context, const std::function<void()> &prepare = {})
{
    context.deviceManagerNotifier().makeAuthentication(
        logger().address(), logger().tokenFor(QStringLiteral("admin")), QStringLiteral("admin"), 1);
    // prepare defaults to an empty std::function, and calling one would throw
    // std::bad_function_call, hence the check.
    if (prepare) {
        prepare();
    }
    // The function list stands under the screen; replaceAll drops what the previous scene left.
    context.navigator()->replaceAll(new Choose_Function_Screen);
    auto *screen = new Screen;
    context.navigator()->push(screen);
    // Without this settle the check below could pass before the screen's read dialogs have opened.
    SceneWaits::settle();
    // Until what the screen reads has been read.
    SceneWaits::waitUntil(
        [&context] { return context.navigator()->openDialogs().isEmpty(); }, QStringLiteral("the screen's reads"));
    return screen;
}

void showStationSettings(AppContext &context)
{
    // The lambda captures context by reference; open calls it before returning, while context
    // still lives.
    open<StationSettingsScreen>(context, [&context] {
        context.deviceManagerNotifier().setStationSettings({ .code = QStringLiteral("KB-01"),
            .qduRbn = QStringLiteral("12-3-45"),
            .name = QStringLiteral("Karasu Barajı"),
            .uuid = QStringLiteral("5b0e6c52-81a4-4b7c-9d1e-3f2a6c8b9d10") });
    });
}

// A station name far longer than its field holds: the field shows its beginning, with the note
// that the name is kept whole and how to replace it.
void showStationSettingsLongName(AppContext &context)
{
    QString name;
    // The phrase is 31 characters: 1,291 copies make 40,021, the first length of at least 40,000,
    // and nothing is cut.
    while (name.size() < 40'000) {
        name += QStringLiteral("Karasu Barajı gözlem istasyonu ");
    }
    // name is captured by reference, which holds since open runs prepare before it returns.
    open<StationSettingsScreen>(context, [&context, &name] {
        context.deviceManagerNotifier().setStationSettings({ .code = QStringLiteral("KB-01"),
            .qduRbn = QStringLiteral("12-3-45"),
            .name = name,
            .uuid = QStringLiteral("5b0e6c52-81a4-4b7c-9d1e-3f2a6c8b9d10") });
    });
}

// The station's code field with the keyboard's focus: its frame in the theme's focus colour.
void showStationSettingsFocused(AppContext &context)
{
    showStationSettings(context);
    // Qt gives a widget focus only in the active window, so the window is activated first;
    // hasFocus stays false until then.
    context.navigator()->activateWindow();
    // If the field is missing the scene is the plain station settings one, with no wait.
    if (auto *code = context.navigator()->findChild<QLineEdit *>(QStringLiteral("stationCodeField"))) {
        code->setFocus(Qt::TabFocusReason);
        SceneWaits::waitUntil([code] { return code->hasFocus(); }, QStringLiteral("the code field's focus"));
    }
}

void showRavnetSettings(AppContext &context)
{
    open<RavnetSettingsScreen>(context);
}

// Both files chosen and a password typed: "Add" is enabled.
void showSoftwareUpdate(AppContext &context)
{
    // The two answers are queued in the order the buttons are clicked below: the package, then its
    // signature.
    auto picker = std::make_unique<ScriptedFilePicker>();
    picker->addAnswer(QStringList { QStringLiteral("/home/saha/indirilenler/vantrel-firmware-2.4.1.tar.gz") });
    picker->addAnswer(QStringList { QStringLiteral("/home/saha/indirilenler/vantrel-firmware-2.4.1.sign") });
    // Ownership of the picker passes to PlatformServices, and it is set before the screen is
    // built.
    PlatformServices::instance().setFilePicker(std::move(picker));
    SoftwareUpdateScreen *screen = open<SoftwareUpdateScreen>(context);
    for (const QString &button : { QStringLiteral("pickPackageButton"), QStringLiteral("pickSignatureButton") }) {
        if (auto *pick = screen->findChild<QAbstractButton *>(button)) {
            pick->click();
            // Each pick settles before the next click, so each choice has been shown before the
            // next one is asked for.
            SceneWaits::settle();
        }
    }
    if (auto *password = screen->findChild<LuvoTextFieldPassword *>(QStringLiteral("updatePasswordBox"))) {
        password->controller()->setText(QStringLiteral("update-secret"));
    }
}

void showSoftwareUpdateEmpty(AppContext &context)
{
    // Nothing chosen and no password typed: the screen as it first opens.
    open<SoftwareUpdateScreen>(context);
}

// Each screen has plain, narrow and wide shots; the station settings also get a focused one and
// two with the long name, the software update an empty one.
const ScreenshotRegistration scenes[] = {
    ScreenshotRegistration({ QStringLiteral("station_settings"), showStationSettings }),
    ScreenshotRegistration({ QStringLiteral("station_settings_narrow"), showStationSettings, narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("station_settings_wide"), showStationSettings, wideWindow() }),
    ScreenshotRegistration({ QStringLiteral("station_settings_focused"), showStationSettingsFocused }),
    ScreenshotRegistration({ QStringLiteral("station_settings_long_name"), showStationSettingsLongName }),
    ScreenshotRegistration(
        { QStringLiteral("station_settings_long_name_narrow"), showStationSettingsLongName, narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("ravnet_settings"), showRavnetSettings }),
    ScreenshotRegistration({ QStringLiteral("ravnet_settings_narrow"), showRavnetSettings, narrowWindow(900) }),
    ScreenshotRegistration({ QStringLiteral("ravnet_settings_wide"), showRavnetSettings, wideWindow() }),
    ScreenshotRegistration({ QStringLiteral("software_update_empty"), showSoftwareUpdateEmpty }),
    ScreenshotRegistration({ QStringLiteral("software_update"), showSoftwareUpdate }),
    ScreenshotRegistration({ QStringLiteral("software_update_narrow"), showSoftwareUpdate, narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("software_update_wide"), showSoftwareUpdate, wideWindow() }),
};

} // namespace
