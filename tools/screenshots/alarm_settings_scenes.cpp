// The scenes of the alarm settings screen: the table, an alarm open in its edit form, and the
// phone-number dialogs of the form, read from a fake logger.

#include "scene_waits.h"
#include "screenshot_registry.h"

#include "fake_logger.h"

#include "components/alarm_settings/alarm_edit_from.h"
#include "components/korvalis_resposive_table.h"
#include "components/navigator.h"
#include "components/popup_dialog.h"
#include "providers/app_context.h"
#include "providers/device_manager_notifier.h"
#include "screens/alarm_setting_screen.h"
#include "screens/choose_function_screen.h"
#include "screens/device_info_screen.h"

#include <QAbstractButton>
#include <QLineEdit>


namespace {

// One fake logger shared by every scene of this file, started and given its user on first call; as
// a child of qApp it lives until the application is destroyed.
FakeLogger &logger()
{
    static FakeLogger *instance = [] {
        auto *fake = new FakeLogger(qApp);
        fake->start();
        fake->addUser(QStringLiteral("sistem.admin"), QStringLiteral("secret"), 1);
        return fake;
    }();
    return *instance;
}

// Clicks the button of that object name under root; a null root or no such button does nothing,
// and the scene goes on to its next wait.
void press(QWidget *root, const QString &name)
{
    if (auto *button = root ? root->findChild<QAbstractButton *>(name) : nullptr) {
        button->click();
    }
}

// Opened from the dashboard, as from its menu, so that the instant values are there.
AlarmSettingScreen *showAlarmSettings(AppContext &context)
{
    // Logs in as sistem.admin, user type 1, with the fake logger's address and token before any
    // screen is pushed, so each screen's reads go to the fake logger.
    context.deviceManagerNotifier().makeAuthentication(
        logger().address(), logger().tokenFor(QStringLiteral("sistem.admin")), QStringLiteral("sistem.admin"), 1);
    // replaceAll drops whatever the previous scene left on the navigator and starts again from the
    // function list.
    context.navigator()->replaceAll(new Choose_Function_Screen);
    auto *dashboard = new Device_Info_Screen;
    context.navigator()->push(dashboard);
    // Each screen starts its read with its first frame.
    SceneWaits::settle();
    SceneWaits::waitUntil([dashboard] { return !dashboard->isLoading(); }, QStringLiteral("the dashboard's reads"));
    auto *screen = new AlarmSettingScreen;
    context.navigator()->push(screen);
    SceneWaits::settle();
    // The screen is returned only once its own read has ended, so callers can look for its table.
    SceneWaits::waitUntil([screen] { return !screen->isBusy(); }, QStringLiteral("the alarm settings read"));
    return screen;
}

// The first open dialog with that object name, in the navigator's order, or null when none with
// that name is open.
PopupDialog *openDialog(AppContext &context, const QString &name)
{
    const QList<PopupDialog *> open = context.navigator()->openDialogs();
    for (PopupDialog *dialog : open) {
        if (dialog->objectName() == name) {
            return dialog;
        }
    }
    return nullptr;
}

// The first alarm opened in its edit form.
QWidget *showEditForm(AppContext &context)
{
    AlarmSettingScreen *screen = showAlarmSettings(context);
    // The table makes its rows once it shows: a row not made yet opens no form, and the wait names it.
    if (auto *table = screen->findChild<KorvalisResposiveTable *>(QStringLiteral("alarmTable"))) {
        // Row 0 is the first alarm; toggling it asks the screen to open that alarm's edit form.
        table->toggleRow(0);
    }
    AlarmEditFrom *form = nullptr;
    // The lookup runs inside the wait, so form holds the last one found; if the wait gives up it
    // may be null or hidden, and press then does nothing with a null form.
    SceneWaits::waitUntil(
        [screen, &form] {
            form = screen->findChild<AlarmEditFrom *>();
            return form && form->isVisible();
        },
        QStringLiteral("the first alarm's edit form"));
    return form;
}

void showPhoneDialog(AppContext &context, bool countryList)
{
    press(showEditForm(context), QStringLiteral("addNumberButton"));
    PopupDialog *dialog = nullptr;
    // The dialog is looked up by name each time the condition is checked, and dialog keeps the
    // last result.
    SceneWaits::waitUntil(
        [&context, &dialog] {
            dialog = openDialog(context, QStringLiteral("addSmsNumberDialog"));
            return dialog != nullptr;
        },
        QStringLiteral("the phone number dialog"));
    // No dialog after the wait: there is nothing to type into, so the scene stops here.
    if (!dialog) {
        return;
    }
    if (auto *digits = dialog->findChild<QLineEdit *>(QStringLiteral("phoneDigitsField"))) {
        digits->setText(QStringLiteral("532"));
        // setText does not emit textEdited, which Qt sends only for user edits, so it is emitted
        // by hand as if the digits had been typed.
        Q_EMIT digits->textEdited(digits->text());
    }
    // Only the country list scene goes on to open the picker over the phone number dialog.
    if (countryList) {
        press(dialog, QStringLiteral("countryButton"));
        SceneWaits::waitUntil(
            [&context] { return openDialog(context, QStringLiteral("countryPickerDialog")) != nullptr; },
            QStringLiteral("the country list"));
    }
}

// Each screen's variants share one builder and differ only in window size; the country list scene
// is the phone number scene with its picker open.
const ScreenshotRegistration scenes[] = {
    ScreenshotRegistration({ QStringLiteral("alarm_settings"), [](AppContext &context) { showAlarmSettings(context); },
        QSize(1280, 1000) }),
    ScreenshotRegistration({ QStringLiteral("alarm_settings_narrow"),
        [](AppContext &context) { showAlarmSettings(context); }, narrowWindow(2600) }),
    ScreenshotRegistration({ QStringLiteral("alarm_settings_wide"),
        [](AppContext &context) { showAlarmSettings(context); }, wideWindow() }),
    ScreenshotRegistration(
        { QStringLiteral("alarm_edit_form"), [](AppContext &context) { showEditForm(context); }, QSize(1280, 1300) }),
    ScreenshotRegistration({ QStringLiteral("alarm_edit_form_narrow"),
        [](AppContext &context) { showEditForm(context); }, narrowWindow(3000) }),
    ScreenshotRegistration({ QStringLiteral("alarm_edit_form_wide"), [](AppContext &context) { showEditForm(context); },
        wideWindow(1300) }),
    ScreenshotRegistration({ QStringLiteral("alarm_phone_number"),
        [](AppContext &context) { showPhoneDialog(context, false); }, QSize(1280, 900) }),
    ScreenshotRegistration({ QStringLiteral("alarm_phone_number_narrow"),
        [](AppContext &context) { showPhoneDialog(context, false); }, narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("alarm_country_list"),
        [](AppContext &context) { showPhoneDialog(context, true); }, QSize(1280, 900) }),
};

} // namespace
