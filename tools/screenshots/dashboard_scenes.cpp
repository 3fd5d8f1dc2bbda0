// The scenes of the single-station dashboard and its menu, read from a fake logger.

#include "scene_waits.h"
#include "screenshot_registry.h"

#include "fake_logger.h"
#include "routes/fake_status_state.h"

#include "components/drawer_single_station.h"
#include "providers/app_context.h"
#include "providers/device_manager_notifier.h"
#include "providers/inbox_controller.h"
#include "screens/choose_function_screen.h"
#include "screens/device_info_screen.h"

#include <QPointer>
#include <QToolButton>

namespace {

// One fake logger for every scene, started on first use.
FakeLogger &logger()
{
    // Parented to qApp, so deleted with the application; the users have types 1, 2 and 3, one for
    // each login showDashboard can make.
    static FakeLogger *instance = [] {
        auto *fake = new FakeLogger(qApp);
        fake->start();
        fake->addUser(QStringLiteral("sistem.admin"), QStringLiteral("secret"), 1);
        fake->addUser(QStringLiteral("admin"), QStringLiteral("secret"), 2);
        fake->addUser(QStringLiteral("operator"), QStringLiteral("secret"), 3);
        return fake;
    }();
    return *instance;
}

// A logger of its own whose station name is 40,009 characters without a space: the station card cuts
// it at its edge instead of running past the window.
FakeLogger &longNameLogger()
{
    // A second logger, so the other scenes keep their usual station name.
    static FakeLogger *instance = [] {
        auto *fake = new FakeLogger(qApp);
        fake->start();
        fake->addUser(QStringLiteral("sistem.admin"), QStringLiteral("secret"), 1);
        QString name = QStringLiteral("Kızılırmak");
        // Ten characters, then "Baraj" five at a time: 10+5×8000 = 40,010, the first length of at
        // least 40,009, cut to 40,009 below.
        while (name.size() < 40'009) {
            name += QStringLiteral("Baraj");
        }
        name.truncate(40'009);
        // Written straight into the status state, as UTF-8, before this logger is first used.
        fake->state().area<FakeStatusState>().stationSettings["name"] = name.toStdString();
        return fake;
    }();
    return *instance;
}

// The dashboard of a user of that type, once its first reading has ended.
Device_Info_Screen *showDashboard(AppContext &context, int userType, FakeLogger &from = logger())
{
    // Type 1 logs in as sistem.admin and 2 as admin; any other number logs in as operator but
    // still passes that number on as the user type.
    const QString username = userType == 1 ? QStringLiteral("sistem.admin")
        : userType == 2                    ? QStringLiteral("admin")
                                           : QStringLiteral("operator");
    // The default from = logger() is evaluated at each call that omits it, so the long-name logger
    // is used only where it is passed.
    context.deviceManagerNotifier().makeAuthentication(from.address(), from.tokenFor(username), username, userType);
    context.navigator()->replaceAll(new Choose_Function_Screen);
    auto *dashboard = new Device_Info_Screen;
    context.navigator()->push(dashboard);
    // The reading starts with the first frame.
    SceneWaits::settle();
    SceneWaits::waitUntil([dashboard] { return !dashboard->isLoading(); }, QStringLiteral("the dashboard's reads"));
    return dashboard;
}

void showMenu(AppContext &context, int userType, const QStringList &openGroups)
{
    Device_Info_Screen *dashboard = showDashboard(context, userType);
    // If the menu button is missing the menu never opens, and the wait below cannot end with true.
    if (auto *menuButton = SceneWaits::child<QToolButton>(*dashboard, QStringLiteral("menuButton"))) {
        menuButton->click();
    }
    // QPointer turns null if the menu is deleted, so the wait's check never touches a freed
    // widget.
    const QPointer<DrawerSingleStation> menu = dashboard->findChild<DrawerSingleStation *>();
    for (const QString &group : openGroups) {
        // Headers are clicked in the given order; a missing header is skipped, but its body still
        // has to show for the wait to end.
        if (auto *header = menu ? menu->findChild<QAbstractButton *>(group) : nullptr) {
            header->click();
        }
    }
    // "menuGroupStation" opens into "menuGroupBodyStation".
    SceneWaits::waitUntil(
        [&menu, &openGroups] {
            // A hidden or deleted menu keeps the wait going.
            if (!menu || !menu->isVisible()) {
                return false;
            }
            // group is taken by value, since QString::replace changes the string it is called on
            // and openGroups is const.
            for (QString group : openGroups) {
                const auto *body = menu->findChild<QWidget *>(
                    group.replace(QStringLiteral("menuGroup"), QStringLiteral("menuGroupBody")));
                if (!body || !body->isVisible()) {
                    return false;
                }
            }
            return true;
        },
        QStringLiteral("the menu with its groups open"));
}

// The dashboard scenes all log in as type 1 and differ in window size and logger; the menu scenes
// differ in user type and the groups opened.
const ScreenshotRegistration scenes[] = {
    ScreenshotRegistration(
        { QStringLiteral("dashboard"), [](AppContext &context) { showDashboard(context, 1); }, QSize(1280, 1000) }),
    ScreenshotRegistration({ QStringLiteral("dashboard_medium"), [](AppContext &context) { showDashboard(context, 1); },
        QSize(700, 2350) }),
    ScreenshotRegistration({ QStringLiteral("dashboard_narrow"), [](AppContext &context) { showDashboard(context, 1); },
        narrowWindow(3400) }),
    ScreenshotRegistration(
        { QStringLiteral("dashboard_wide"), [](AppContext &context) { showDashboard(context, 1); }, wideWindow() }),
    ScreenshotRegistration({ QStringLiteral("dashboard_long_name"),
        [](AppContext &context) { showDashboard(context, 1, longNameLogger()); }, QSize(1280, 1000) }),
    ScreenshotRegistration({ QStringLiteral("dashboard_long_name_narrow"),
        [](AppContext &context) { showDashboard(context, 1, longNameLogger()); }, narrowWindow(3400) }),
    ScreenshotRegistration({ QStringLiteral("menu_system_admin"),
        [](AppContext &context) {
            // The entry chosen last is marked, and so is its group's header.
            context.holder<InboxController>().setTextIsTrue(0);
            showMenu(context, 1, { QStringLiteral("menuGroupStation"), QStringLiteral("menuGroupSystem") });
        } }),
    ScreenshotRegistration({ QStringLiteral("menu_system_admin_narrow"),
        [](AppContext &context) {
            showMenu(context, 1, { QStringLiteral("menuGroupStation"), QStringLiteral("menuGroupSystem") });
        },
        narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("menu_system_admin_wide"),
        [](AppContext &context) {
            showMenu(context, 1, { QStringLiteral("menuGroupStation"), QStringLiteral("menuGroupSystem") });
        },
        wideWindow() }),
    ScreenshotRegistration({ QStringLiteral("menu_system_admin_groups"),
        [](AppContext &context) {
            // Type 1 again, with the profile and device interaction groups open instead.
            showMenu(context, 1, { QStringLiteral("menuGroupProfile"), QStringLiteral("menuGroupDeviceInteractions") });
        } }),
    ScreenshotRegistration({ QStringLiteral("menu_admin"),
        [](AppContext &context) {
            // The admin, type 2, gets the System and Profile groups opened.
            showMenu(context, 2, { QStringLiteral("menuGroupSystem"), QStringLiteral("menuGroupProfile") });
        } }),
    ScreenshotRegistration({ QStringLiteral("menu_standard_user"),
        [](AppContext &context) { showMenu(context, 3, { QStringLiteral("menuGroupProfile") }); } }),
};

} // namespace
