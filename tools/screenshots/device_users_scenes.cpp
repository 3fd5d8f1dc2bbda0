// The scenes of the logger's accounts: the device users table with an account's form open, and
// the user's own profile.

#include "scene_waits.h"
#include "screenshot_registry.h"

#include "components/device_users/new_password_fields.h"
#include "components/navigator.h"
#include "fake_logger.h"
#include "providers/app_context.h"
#include "providers/device_manager_notifier.h"
#include "screens/choose_function_screen.h"
#include "screens/device_users_settings_screen.h"
#include "screens/profile_settings.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>

#include <memory>

namespace {

FakeLogger &logger()
{
    static std::unique_ptr<FakeLogger> instance = [] {
        auto created = std::make_unique<FakeLogger>();
        created->start();
        created->addUser(QStringLiteral("sistem.admin"), QStringLiteral("secret-1"), 1);
        created->addUser(QStringLiteral("vardiya.amiri"), QStringLiteral("secret-2"), 2);
        created->addUser(QStringLiteral("operator"), QStringLiteral("secret-3"), 3);
        created->addUser(QStringLiteral("gece.nobeti"), QStringLiteral("secret-4"), 3);
        return created;
    }();
    return *instance;
}

// Opens the screen over the home screen as the named user (with the token of the other, when given)
// and waits until it has read the list.
template <typename Screen>
Screen *openAs(AppContext &context, const QString &username, int userType, const QString &tokenUser = {})
{
    context.deviceManagerNotifier().makeAuthentication(
        logger().address(), logger().tokenFor(tokenUser.isEmpty() ? username : tokenUser), username, userType);
    context.navigator()->replaceAll(new Choose_Function_Screen);
    auto *screen = new Screen;
    context.navigator()->push(screen);
    // The reading starts with the first frame.
    SceneWaits::settle();
    SceneWaits::waitUntil([screen] { return !screen->isLoading(); }, QStringLiteral("the user list read"));
    return screen;
}

// A tap on the row's line (wide) or card (narrow), which opens its form.
void openRow(QWidget *screen, int row)
{
    // A rebuilt table makes its rows once it shows.
    SceneWaits::settle();
    QWidget *target = screen->findChild<QWidget *>(QStringLiteral("tableRow_%1").arg(row));
    if (!target) {
        target = screen->findChild<QWidget *>(QStringLiteral("tableCardBody_%1").arg(row));
    }
    if (!target) {
        return;
    }
    const QPointF point(12, target->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, point, target->mapToGlobal(point), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, point, target->mapToGlobal(point), Qt::LeftButton, {}, {});
    QCoreApplication::sendEvent(target, &release);
}

// The system admin's table with a new row added and its form open.
void usersWithNewRow(AppContext &context)
{
    auto *screen = openAs<DeviceUsersSettingsScreen>(context, QStringLiteral("sistem.admin"), 1);
    if (auto *add = screen->findChild<QAbstractButton *>(QStringLiteral("addUserButton"))) {
        add->click();
    }
    openRow(screen, 3);
}

// An admin's table with the system admin's account open: shown, not changeable.
void usersOfAnAdmin(AppContext &context)
{
    openRow(openAs<DeviceUsersSettingsScreen>(context, QStringLiteral("vardiya.amiri"), 2), 0);
}

// The profile with a password too short to take, and its help open.
void profileWithHelp(AppContext &context)
{
    auto *screen = openAs<ProfileSettings>(context, QStringLiteral("operator"), 3);
    if (auto *passwords = screen->findChild<NewPasswordFields *>()) {
        passwords->password()->setText(QStringLiteral("kisa"));
        Q_EMIT passwords->passwordEdited();
    }
    if (auto *help = screen->findChild<QAbstractButton *>(QStringLiteral("infoButton"))) {
        help->click();
    }
}

const ScreenshotRegistration scenes[] = {
    ScreenshotRegistration({ QStringLiteral("device_users"), &usersWithNewRow, QSize(1280, 1000) }),
    ScreenshotRegistration({ QStringLiteral("device_users_narrow"), &usersWithNewRow, narrowWindow(1500) }),
    ScreenshotRegistration({ QStringLiteral("device_users_wide"), &usersWithNewRow, wideWindow() }),
    ScreenshotRegistration({ QStringLiteral("device_users_admin"), &usersOfAnAdmin, QSize(1280, 1000) }),
    ScreenshotRegistration({ QStringLiteral("profile"), &profileWithHelp }),
    ScreenshotRegistration({ QStringLiteral("profile_narrow"), &profileWithHelp, narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("profile_wide"), &profileWithHelp, wideWindow() }),
    ScreenshotRegistration({ QStringLiteral("profile_not_found"),
        [](AppContext &context) {
            // A login whose name the logger no longer has (renamed since).
            openAs<ProfileSettings>(context, QStringLiteral("eski.ad"), 3, QStringLiteral("operator"));
        } }),
};

} // namespace
