// The scenes of the logger's setups: the list of setup cards, the question before a setup is
// activated, the channel offsets and the totalizer readings.

#include "scene_waits.h"
#include "screenshot_registry.h"

#include "components/navigator.h"
#include "fake_logger.h"
#include "providers/app_context.h"
#include "providers/device_manager_notifier.h"
#include "providers/device_setup_notifier.h"
#include "routes/fake_setup_state.h"
#include "screens/choose_function_screen.h"
#include "screens/offset_change_screen.h"
#include "screens/setup_list_screen.h"
#include "screens/totalizer_screen.h"

#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>

#include <memory>

namespace {

// The setup id that offsets() looks up in the fake logger's setups and that totalizers() opens
// readings for, so both rely on the logger holding a setup with this id.
const QString runningSetup = QStringLiteral("c3b1f0e2-7a44-4d0b-8e3f-5a9c6d2e7f10");

// Made once, by the first scene that calls it, and then shared by every later scene in this file;
// the lambda runs only on that first call.
FakeLogger &logger()
{
    static std::unique_ptr<FakeLogger> instance = [] {
        auto created = std::make_unique<FakeLogger>();
        created->start();
        created->addUser(QStringLiteral("sistem.admin"), QStringLiteral("secret-1"), 1);
        // A third setup, so that a line of two cards and a line of one show.
        FakeSetupState &setups = created->state().area<FakeSetupState>();
        // Copies the first stored setup so the spare has the same fields as a stored one, then
        // changes only its description, end-of-day time and sensor-error flag before creating it.
        nlohmann::ordered_json spare = setups.setups.first();
        spare["setup"]["description"] = "Yedek kurulum (kış dönemi)";
        spare["setup"]["end_of_day_time"] = "05:00:00Z";
        spare["setup"]["save_sensor_error_as_record"] = true;
        setups.create(spare);
        return created;
    }();
    return *instance;
}

// Signs in against the shared fake logger and leaves the home screen as the only screen, so the
// scene's own screen is pushed over it.
void logIn(AppContext &context)
{
    context.deviceManagerNotifier().makeAuthentication(logger().address(),
        logger().tokenFor(QStringLiteral("sistem.admin")), QStringLiteral("sistem.admin"), 1);
    context.navigator()->replaceAll(new Choose_Function_Screen);
}

// Pushes the setup list and returns it only once isLoading() is false, so a caller such as
// activationQuestion can look for the cards' menus right away.
Setup_List_Screen *setupList(AppContext &context)
{
    logIn(context);
    auto *screen = new Setup_List_Screen;
    context.navigator()->push(screen);
    SceneWaits::settle();
    SceneWaits::waitUntil([screen] { return !screen->isLoading(); }, QStringLiteral("the setup list read"));
    return screen;
}

// A logger with 101 setups, listed oldest first, the fifty-first running: the newest 100 on cards,
// scrolled to the last of them and the note under them.
void boundedSetupList(AppContext &context)
{
    // A logger of its own for this scene, so the shared logger() keeps its three setups.
    static std::unique_ptr<FakeLogger> crowded = [] {
        auto created = std::make_unique<FakeLogger>();
        created->start();
        created->addUser(QStringLiteral("sistem.admin"), QStringLiteral("secret-1"), 1);
        FakeSetupState &setups = created->state().area<FakeSetupState>();
        const nlohmann::ordered_json model = setups.setups.first();
        setups.setups.clear();
        // The loop runs from 0 to maximumCards inclusive, so it makes maximumCards + 1 setups, one
        // more than the cards the comment above says are shown: ids setup-0 upwards, descriptions
        // numbered from 1.
        for (int index = 0; index <= Setup_List_Screen::maximumCards; ++index) {
            nlohmann::ordered_json setup = model;
            setup["setup"]["setup_id"] = QStringLiteral("setup-%1").arg(index).toStdString();
            setup["setup"]["description"] = QStringLiteral("Kurulum %1").arg(index + 1).toStdString();
            // Every copy of the model has is_active overwritten, so index 50, the fifty-first
            // setup, is the only one marked running.
            setup["setup"]["is_active"] = index == 50;
            setups.setups.append(setup);
        }
        return created;
    }();
    context.deviceManagerNotifier().makeAuthentication(
        crowded->address(), crowded->tokenFor(QStringLiteral("sistem.admin")), QStringLiteral("sistem.admin"), 1);
    context.navigator()->replaceAll(new Choose_Function_Screen);
    auto *screen = new Setup_List_Screen;
    context.navigator()->push(screen);
    SceneWaits::settle();
    // Also waits for the cards to be made, since scrolling before they exist would stop at a
    // shorter maximum.
    SceneWaits::waitUntil([screen] { return !screen->isLoading() && !screen->isMakingCards(); },
        QStringLiteral("the setup list read and its cards made"));
    // Every scroll area on the screen is moved to its maximum, which brings the last cards and the
    // note under them into view.
    for (QScrollArea *area : screen->findChildren<QScrollArea *>()) {
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    }
}

void activationQuestion(AppContext &context)
{
    Setup_List_Screen *screen = setupList(context);
    const QList<QMenu *> menus = screen->findChildren<QMenu *>(QStringLiteral("operationMenu"));
    // With fewer than two operation menus nothing is triggered and the scene pictures the plain
    // list; otherwise the third action of the second menu found is triggered.
    if (menus.size() > 1) {
        menus.at(1)->actions().at(2)->trigger();
    }
}

void offsets(AppContext &context)
{
    logIn(context);
    // Reads the running setup's stored JSON straight from the fake logger and parses it; find() is
    // dereferenced, so this relies on runningSetup being among the logger's setups.
    const Result<DeviceSetupDetail> detail
        = DeviceSetupDetail::fromJson(*logger().state().area<FakeSetupState>().find(runningSetup));
    // If parsing fails, the notifier keeps whatever detail it held and the offsets screen opens on
    // that.
    if (detail) {
        context.deviceSetupNotifier().setDetailAsEditMode(*detail);
    }
    // Pushed without any wait, unlike the list and totalizer scenes.
    context.navigator()->push(new OffsetChangeScreen(context.deviceSetupNotifier()));
}

void totalizers(AppContext &context)
{
    logIn(context);
    // The totalizer screen is given the setup id and reads its values itself; the scene waits for
    // isLoading() to clear before the picture.
    auto *screen = new TotalizerScreen(runningSetup);
    context.navigator()->push(screen);
    SceneWaits::settle();
    SceneWaits::waitUntil([screen] { return !screen->isLoading(); }, QStringLiteral("the totalizers read"));
}

// Each registration adds its scene while this array is initialised; a scene given no size uses the
// struct's default of 1280 by 800, and the three setup_list scenes share one builder and differ
// only in size.
const ScreenshotRegistration scenes[] = {
    ScreenshotRegistration(
        { QStringLiteral("setup_list"), [](AppContext &context) { setupList(context); }, QSize(1280, 1000) }),
    ScreenshotRegistration(
        { QStringLiteral("setup_list_narrow"), [](AppContext &context) { setupList(context); }, narrowWindow(1700) }),
    ScreenshotRegistration(
        { QStringLiteral("setup_list_wide"), [](AppContext &context) { setupList(context); }, wideWindow() }),
    ScreenshotRegistration({ QStringLiteral("setup_list_activation"), &activationQuestion }),
    ScreenshotRegistration({ QStringLiteral("setup_list_bounded"), &boundedSetupList }),
    ScreenshotRegistration({ QStringLiteral("setup_list_bounded_narrow"), &boundedSetupList, narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("channel_offsets"), &offsets }),
    ScreenshotRegistration({ QStringLiteral("channel_offsets_narrow"), &offsets, narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("channel_offsets_wide"), &offsets, wideWindow() }),
    ScreenshotRegistration({ QStringLiteral("totalizer_readings"), &totalizers }),
    ScreenshotRegistration({ QStringLiteral("totalizer_readings_narrow"), &totalizers, narrowWindow() }),
    ScreenshotRegistration({ QStringLiteral("totalizer_readings_wide"), &totalizers, wideWindow() }),
};

} // namespace
