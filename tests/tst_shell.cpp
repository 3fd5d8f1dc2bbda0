/*
 * Exercises the application shell through Qt Test: start-up language choice, the per-process
 * context holders, the navigator's screen stack and awaited screen results, the splash-to-home
 * handoff, the home screen's texts, language switching, its cards and light/dark theming. Most
 * tests build an AppFixture, push screens onto its Navigator, drive them with simulated clicks and
 * call AppFixture::settle before checking effects that only land once events run, such as deleted
 * screens or rebuilt pages. Two coroutines report into a shared Seen record, so a test can poll
 * with QTRY_VERIFY for what happened after it stopped waiting on them. Each data-driven test has a
 * _data slot whose columns it fetches by the same names.
 */
#include "support/app_fixture.h"
#include "support/checked_child.h"
#include "support/test_environment.h"

#include "common/timer_intervals.h"
#include "components/color_theme_selector.h"
#include "components/dialogs.h"
#include "components/function_item.h"
#include "components/go_back_button.h"
#include "components/language_menu.h"
#include "components/logo_image.h"
#include "components/navigator.h"
#include "components/screen_result.h"
#include "components/screen_title.h"
#include "components/titled_page.h"
#include "constants/avaiable_sensor_manager.h"
#include "constants/measurement_manager.h"
#include "constants/system_log_names_manager.h"
#include "l10n/app_localizations.h"
#include "l10n/locale_manager.h"
#include "providers/app_context.h"
#include "screens/choose_function_screen.h"
#include "screens/splase_screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoroTimer>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <optional>

using namespace std::chrono_literals;

namespace {

// Yields the navigator's top screen only when it is a Choose_Function_Screen, and null otherwise,
// so it also serves as the condition a QTRY_VERIFY polls while the splash screen is still on top.
Choose_Function_Screen *home(Navigator *navigator)
{
    return qobject_cast<Choose_Function_Screen *>(navigator->currentScreen());
}

// The texts of the home screen's heading and flag; a missing label fails the test and reads as empty.
QString heading(QWidget *screen)
{
    const QLabel *label = CheckedChild::find<QLabel>(screen, "operationsHeading");
    return label ? label->text() : QString();
}

QString flag(QWidget *screen)
{
    const QLabel *label = CheckedChild::find<QLabel>(screen, "selectedFlag");
    return label ? label->text() : QString();
}

// What a coroutine below saw, shared with the test, which may have gone when a wait that ran out
// ends.
struct Seen
{
    // Set only when waitThenLook runs to its end, which is what the test polls for.
    bool finished = false;
    // Starts true, so the later check that it is false passes only if the coroutine really ran and
    // found the screen deleted.
    bool sawScreen = true;
    // Stays empty until awaitResult resumes; an engaged but invalid QVariant means the screen left
    // without giving a result.
    std::optional<QVariant> result;
    // The navigator's top screen at the moment the awaiting coroutine resumed.
    QWidget *topThen = nullptr;
};

// Remembers whether its screen was gone when the wait ended.
QCoro::Task<> waitThenLook(QPointer<QWidget> screen, std::shared_ptr<Seen> seen)
{
    // The pause lets the test replace the stack in the meantime; the QPointer turns null if its
    // widget is deleted during the suspension.
    co_await QCoro::sleepFor(20ms);
    seen->sawScreen = !screen.isNull();
    seen->finished = true;
}

// Pushes the screen and records what it gave back when it left, and what was on top by then.
QCoro::Task<> awaitResult(QPointer<Navigator> navigator, QWidget *screen, std::shared_ptr<Seen> seen)
{
    const QVariant given = co_await ScreenResult::pushForResult(navigator, screen);
    // The navigator is held by QPointer, so if it has been deleted before the result arrives this
    // records null instead of touching it.
    seen->topThen = navigator ? navigator->currentScreen() : nullptr;
    seen->result = given;
}

} // namespace

class TestShell : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after every test function and every data row, so intervals a test changed
    // do not carry over into the next one.
    void cleanup() { TimerIntervals::resetAll(); }

    // Columns: the system's language list in order of preference, the stored choice, the language
    // right after the context is built, the language once events have run, and the toolkit's
    // translation of Cancel. German alone falls back to tr, while German followed by en-GB picks
    // en, the first supported entry.
    void startLanguage_data()
    {
        QTest::addColumn<QStringList>("systemLanguages");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("firstFrame");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("toolkitCancel");
        // An empty saved value means nothing is stored: startLanguage skips saveLocale for it.
        const QString none;
        QTest::newRow("turkish system") << QStringList { QStringLiteral("tr-TR") } << none << QStringLiteral("tr")
                                        << QStringLiteral("tr") << QStringLiteral("İptal");
        QTest::newRow("english system") << QStringList { QStringLiteral("en-US") } << none << QStringLiteral("en")
                                        << QStringLiteral("en") << QStringLiteral("Cancel");
        QTest::newRow("german system") << QStringList { QStringLiteral("de-DE") } << none << QStringLiteral("tr")
                                       << QStringLiteral("tr") << QStringLiteral("İptal");
        QTest::newRow("german then english")
            << QStringList { QStringLiteral("de-DE"), QStringLiteral("en-GB") } << none << QStringLiteral("en")
            << QStringLiteral("en") << QStringLiteral("Cancel");
        QTest::newRow("saved english wins") << QStringList { QStringLiteral("tr-TR") } << QStringLiteral("en")
                                            << QStringLiteral("tr") << QStringLiteral("en") << QStringLiteral("Cancel");
        QTest::newRow("saved turkish wins") << QStringList { QStringLiteral("en-US") } << QStringLiteral("tr")
                                            << QStringLiteral("en") << QStringLiteral("tr") << QStringLiteral("İptal");
        // A stored code the application does not speak is resolved like a system language.
        QTest::newRow("saved unsupported") << QStringList { QStringLiteral("en-US") } << QStringLiteral("de")
                                           << QStringLiteral("en") << QStringLiteral("tr") << QStringLiteral("İptal");
    }

    void startLanguage()
    {
        QFETCH(QStringList, systemLanguages);
        QFETCH(QString, saved);
        QFETCH(QString, firstFrame);
        QFETCH(QString, expected);
        QFETCH(QString, toolkitCancel);

        // Declared before the context, so it is destroyed after it.
        TestEnvironment environment;
        if (!saved.isEmpty()) {
            LocaleManager::saveLocale(saved);
        }
        AppContext context(systemLanguages);
        // The first frame already uses the system-derived language; a stored choice only takes
        // effect once events are processed.
        QCOMPARE(AppLocalizations::currentLanguage(), firstFrame);
        QVERIFY(context.locale().isEmpty());

        AppFixture::settle();
        QCOMPARE(AppLocalizations::currentLanguage(), expected);
        // After settling, the context reports the resolved language, not the raw stored code: in
        // the saved unsupported row the stored value is de, yet locale() is tr.
        QCOMPARE(context.locale(), saved.isEmpty() ? QString() : expected);
        // The toolkit's own texts and its date pickers follow the same language.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), toolkitCancel);
        // Only tr maps to a Turkish toolkit locale; every other resolved language here gives
        // English.
        QCOMPARE(AppContext::toolkitLocale().language(),
            expected == QLatin1String("tr") ? QLocale::Turkish : QLocale::English);
    }

    // Each holder accessor returns the same object on every call, the typed holder<T> form returns
    // that same object, and instance() points at the fixture's context. A fresh context is in
    // light mode, not in edit mode, and has an empty object as its setup snapshot with no files or
    // sensors.
    void holdersAreOnePerProcessAndStartEmpty()
    {
        AppFixture app;
        AppContext &context = app.context();
        QCOMPARE(AppContext::instance(), &context);
        QCOMPARE(&context.colorNotifire(), &context.colorNotifire());
        QCOMPARE(&context.holder<ColorNotifire>(), &context.colorNotifire());
        QCOMPARE(&context.deviceSetupNotifier(), &context.holder<DeviceSetupNotifier>());
        QVERIFY(!context.colorNotifire().isDarkMode());

        const DeviceSetupNotifier &setup = context.deviceSetupNotifier();
        QVERIFY(!setup.isEditMode());
        QVERIFY(setup.setupSnapshot().is_object());
        QVERIFY(setup.setupSnapshot().empty());
        QVERIFY(setup.keyValueTableFiles().isEmpty());
        QVERIFY(setup.setupDetail().sensors.isEmpty());
    }

    void navigatorStack()
    {
        AppFixture app;
        Navigator *navigator = app.navigator();
        auto *first = new QWidget;
        navigator->push(first);
        // Popping is refused while only one screen is on the stack, and the screen stays on top.
        QVERIFY(!navigator->pop());
        QCOMPARE(navigator->currentScreen(), first);

        auto *second = new QWidget;
        navigator->push(second);
        QCOMPARE(navigator->screens(), (QList<QWidget *> { first, second }));
        QPointer<QWidget> popped(second);
        // A pop removes the screen from the stack at once, but it is only deleted once events run,
        // which is why the QPointer is checked after settle.
        QVERIFY(navigator->pop());
        QCOMPARE(navigator->currentScreen(), first);
        QVERIFY(!navigator->contains(second));
        AppFixture::settle();
        QVERIFY(popped.isNull());

        navigator->push(new QWidget);
        QPointer<QWidget> below(first);
        auto *only = new QWidget;
        // A second screen over the first plus a loading dialog and an error popup, so replaceAll
        // must clear both the stack and the open dialogs.
        showLoadingDialog(navigator->currentScreen(), app.theme(), QStringLiteral("..."));
        showErrorPopup(navigator->currentScreen(), app.theme());
        navigator->replaceAll(only);
        QCOMPARE(navigator->screens(), QList<QWidget *> { only });
        QVERIFY(navigator->openDialogs().isEmpty());
        AppFixture::settle();
        // Every screen replaceAll removed, including one below the top, is deleted once events
        // have run.
        QVERIFY(below.isNull());
        QVERIFY(!navigator->pop());
    }

    void screenResults_data()
    {
        // How the awaited screen leaves: closed with a value, by its back arrow, or by the whole
        // stack being replaced; only the first yields a value, the other two an invalid QVariant.
        QTest::addColumn<QString>("leaving");
        QTest::addColumn<QVariant>("expected");

        QTest::newRow("closed with true") << "closed with true" << QVariant(true);
        QTest::newRow("back arrow") << "back" << QVariant();
        QTest::newRow("all replaced") << "replaceAll" << QVariant();
    }

    void screenResults()
    {
        QFETCH(QString, leaving);
        QFETCH(QVariant, expected);
        AppFixture app;
        Navigator *navigator = app.navigator();
        auto *below = new QWidget;
        navigator->replaceAll(below);
        auto *pushed = new TitledPage(QStringLiteral("Pushed"));
        const auto seen = std::make_shared<Seen>();
        // The task is started but not awaited; it pushes the screen before its first suspension,
        // so the screen is already on top on the next line.
        awaitResult(navigator, pushed, seen);
        QCOMPARE(navigator->currentScreen(), pushed);
        QVERIFY(!seen->result);

        // Only the top screen closes with a result, and another screen leaving gives the awaited one nothing.
        navigator->push(new QWidget);
        // closeWith returns false for a screen that is not on top and leaves it in place; on the
        // top screen it returns true and removes it.
        QVERIFY(!ScreenResult::closeWith(pushed, true));
        QVERIFY(ScreenResult::closeWith(navigator->currentScreen(), false));
        AppFixture::settle();
        QVERIFY(!seen->result);
        QCOMPARE(navigator->currentScreen(), pushed);

        if (leaving == QLatin1String("closed with true")) {
            QVERIFY(ScreenResult::closeWith(pushed, true));
        } else if (leaving == QLatin1String("back")) {
            AppFixture::click(pushed, QStringLiteral("goBackButton"));
        } else {
            navigator->replaceAll(new QWidget);
        }
        // Polled because the coroutine resumes only after events are processed.
        QTRY_VERIFY(seen->result.has_value());
        QCOMPARE(*seen->result, expected);
        // By the time the awaiter resumes, the navigator already shows whatever followed the
        // departed screen.
        QCOMPARE(seen->topThen, navigator->currentScreen());
    }

    void coroutineSeesItsScreenGone()
    {
        AppFixture app;
        auto *screen = new QWidget;
        app.navigator()->push(screen);
        const auto seen = std::make_shared<Seen>();
        // The raw pointer becomes a QPointer here, before the screen can be deleted.
        waitThenLook(screen, seen);
        // Replacing the stack within the 20 ms pause deletes the screen while the coroutine
        // sleeps.
        app.navigator()->replaceAll(new QWidget);
        QTRY_VERIFY(seen->finished);
        QVERIFY(!seen->sawScreen);
    }

    void splashGivesWayToHome()
    {
        QCOMPARE(Splase_Screen::defaultDelay, 1000ms);
        AppFixture app;
        QCOMPARE(Splase_Screen().delay(), 1000ms);

        // A 10 ms delay instead of the default keeps the test short.
        auto *splash = new Splase_Screen(10ms);
        app.navigator()->push(splash);
        QTRY_VERIFY(home(app.navigator()));
        // The home screen replaces the splash screen instead of being pushed over it.
        QCOMPARE(app.navigator()->count(), 1);
        // Back on the home screen does nothing: the splash screen is gone from the stack.
        Choose_Function_Screen *shown = home(app.navigator());
        QVERIFY(!app.navigator()->pop());
        QCOMPARE(home(app.navigator()), shown);
    }

    void homeTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("menuFace");
        QTest::addColumn<QStringList>("cardTitles");
        QTest::newRow("tr") << QStringLiteral("tr") << QStringLiteral("İŞLEM SEÇİN") << QStringLiteral("Dil Seçin")
                            << QStringList { QStringLiteral("IP İLE İSTASYON YÖNETİMİ"),
                                   QStringLiteral("İSTASYONLARIM"), QStringLiteral("WiFi BAĞLANTISI") };
        QTest::newRow("en") << QStringLiteral("en") << QStringLiteral("CHOOSE OPERATION")
                            << QStringLiteral("Choose Language")
                            << QStringList { QStringLiteral("STATION MANAGEMENT WITH IP"),
                                   QStringLiteral("ALL STATİON VİEW"), QStringLiteral("WiFi CONNECTION") };
    }

    void homeTexts()
    {
        QFETCH(QString, language);
        QFETCH(QString, heading);
        QFETCH(QString, menuFace);
        QFETCH(QStringList, cardTitles);

        // The fixture starts in the row's language.
        AppFixture app(language);
        app.navigator()->push(new Choose_Function_Screen);
        Choose_Function_Screen *screen = CHECKED_FOUND(home(app.navigator()));
        AppFixture::settle();
        // The global qualifier is needed because the fetched QString named heading hides the
        // helper function; the same holds for flag further down.
        QCOMPARE(::heading(screen), heading);
        QCOMPARE(CHECKED_CHILD(screen, LanguageMenu)->text(), menuFace);
        QStringList titles;
        for (const FunctionItem *card : screen->cards()) {
            titles.append(card->title());
            // Each card's accessible name matches its visible title.
            QCOMPARE(card->accessibleName(), card->title());
        }
        QCOMPARE(titles, cardTitles);
        // Without a saved language the flag is the Turkish one, whatever the current language.
        QCOMPARE(screen->selectedFlag(), QStringLiteral("🇹🇷"));
        QCOMPARE(flag(screen), QStringLiteral("🇹🇷"));
    }

    void languagePick_data()
    {
        QTest::addColumn<QString>("startLanguage");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("menuFace");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("understand");
        QTest::addColumn<QString>("applicationStarted");
        QTest::newRow("english") << QStringLiteral("tr") << QStringLiteral("en") << QStringLiteral("CHOOSE OPERATION")
                                 << QStringLiteral("Choose Language") << QStringLiteral("🇬🇧")
                                 << QStringLiteral("Understand") << QStringLiteral("Application Started");
        QTest::newRow("turkish") << QStringLiteral("en") << QStringLiteral("tr") << QStringLiteral("İŞLEM SEÇİN")
                                 << QStringLiteral("Dil Seçin") << QStringLiteral("🇹🇷") << QStringLiteral("Anladım")
                                 << QStringLiteral("Uygulama Başladı");
        QTest::newRow("the current one") << QStringLiteral("en") << QStringLiteral("en")
                                         << QStringLiteral("CHOOSE OPERATION") << QStringLiteral("Choose Language")
                                         << QStringLiteral("🇬🇧") << QStringLiteral("Understand")
                                         << QStringLiteral("Application Started");
    }

    void languagePick()
    {
        QFETCH(QString, startLanguage);
        QFETCH(QString, picked);
        QFETCH(QString, heading);
        QFETCH(QString, menuFace);
        QFETCH(QString, flag);
        QFETCH(QString, understand);
        QFETCH(QString, applicationStarted);

        AppFixture app(startLanguage);
        app.navigator()->push(new Choose_Function_Screen);
        QPointer<Choose_Function_Screen> before = home(app.navigator());
        // An info popup is opened first so the test can show that switching language closes it.
        showInfoPopup(before, QStringLiteral("..."), app.theme(), QStringLiteral("..."));

        auto *menu = CHECKED_CHILD(before.data(), LanguageMenu);
        QTest::mouseClick(menu, Qt::LeftButton);
        // Polled because the language list does not show at once after the click.
        QTRY_VERIFY(menu->list()->isVisible());
        // Each entry's object name is language_ followed by the code, for example language_en.
        auto *entry = CHECKED_CHILD(menu->list(), QPushButton, QStringLiteral("language_") + picked);
        QTest::mouseClick(entry, Qt::LeftButton);

        // The choice is stored and the language switched immediately, while the home screen is
        // rebuilt only after events run; in the current one row the screen is rebuilt although the
        // language does not change.
        QCOMPARE(LocaleManager::getSavedLocale(), std::optional<QString>(picked));
        QCOMPARE(AppLocalizations::currentLanguage(), picked);
        AppFixture::settle();
        // The old home screen is deleted and a new one is the sole screen, with no dialogs left
        // open.
        QVERIFY(before.isNull());
        QCOMPARE(app.navigator()->count(), 1);
        QVERIFY(app.navigator()->openDialogs().isEmpty());
        Choose_Function_Screen *after = home(app.navigator());
        QVERIFY(after);
        QCOMPARE(::heading(after), heading);
        QCOMPARE(CHECKED_CHILD(after, LanguageMenu)->text(), menuFace);
        QCOMPARE(::flag(after), flag);
        // The new home screen refilled the name tables in the new language.
        QCOMPARE(MeasurementManager::popUps().value(QStringLiteral("Anladım")), understand);
        QCOMPARE(SystemLogNamesManager::systemLogActionTypeNames().value(1), applicationStarted);
        // The virtual sensor list holds three entries in either language.
        QCOMPARE(AvaiableSensorManager::avaibleVirtualSensorList().size(), 3);
    }

    void cardsOpenTheirScreens_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("screenClass");
        QTest::addColumn<QString>("title");
        // The button that goes back home: the back arrow of a page, the station list's Exit.
        QTest::addColumn<QString>("back");
        QTest::newRow("address") << QStringLiteral("ipCard") << QStringLiteral("Connect_Via_IP_Address_Screen")
                                 << QStringLiteral("STATION MANAGEMENT WITH IP") << QString();
        QTest::newRow("stations") << QStringLiteral("stationsCard") << QStringLiteral("MultiConnectionScreen")
                                  << QStringLiteral("Batch Station Management") << QStringLiteral("exitButton");
        QTest::newRow("wifi") << QStringLiteral("wifiCard") << QStringLiteral("WifiConnectionScreen")
                              << QStringLiteral("WiFi CONNECTION") << QString();
    }

    void cardsOpenTheirScreens()
    {
        QFETCH(QString, card);
        QFETCH(QString, screenClass);
        QFETCH(QString, title);
        QFETCH(QString, back);

        AppFixture app(QStringLiteral("en"));
        // Storing en makes the flag English, unlike homeTexts where nothing is stored and the flag
        // stays Turkish.
        LocaleManager::saveLocale(QStringLiteral("en"));
        app.navigator()->push(new Choose_Function_Screen);
        Choose_Function_Screen *screen = CHECKED_FOUND(home(app.navigator()));
        AppFixture::settle();
        QCOMPARE(screen->selectedFlag(), QStringLiteral("🇬🇧"));

        QTest::mouseClick(CHECKED_CHILD(screen, FunctionItem, card), Qt::LeftButton);
        QWidget *opened = app.navigator()->currentScreen();
        // Compared by class name, so the opened screen types need not be included here.
        QCOMPARE(QString::fromLatin1(opened->metaObject()->className()), screenClass);
        // The card pushes its screen over the home screen instead of replacing it.
        QCOMPARE(app.navigator()->count(), 2);
        QCOMPARE(CHECKED_CHILD(opened, ScreenTitle)->fullText(), title);

        QAbstractButton *backButton
            = back.isEmpty() ? CHECKED_CHILD(opened, GoBackButton) : CHECKED_CHILD(opened, QAbstractButton, back);
        QTest::mouseClick(backButton, Qt::LeftButton);
        // Going back returns to the same home screen object, which keeps the English flag.
        QCOMPARE(app.navigator()->currentScreen(), screen);
        QCOMPARE(screen->selectedFlag(), QStringLiteral("🇬🇧"));
    }

    void lightDarkControl_data()
    {
        QTest::addColumn<QString>("half");
        // Object names of the two halves of the theme selector.
        QTest::newRow("light half") << QStringLiteral("lightThemeButton");
        QTest::newRow("dark half") << QStringLiteral("darkThemeButton");
    }

    void lightDarkControl()
    {
        QFETCH(QString, half);

        AppFixture app;
        app.navigator()->push(new Choose_Function_Screen);
        Choose_Function_Screen *screen = CHECKED_FOUND(home(app.navigator()));
        auto *logo = CHECKED_CHILD(screen, QLabel, "homeLogo");
        auto *button = CHECKED_CHILD(CHECKED_CHILD(screen, ColorThemeSelector), QPushButton, half);
        AppFixture::settle();
        const auto logoIs = [logo](const QString &resource) {
            // The shown logo is checked against the light or dark resource rendered at a height of
            // 50 pixels.
            return logo->pixmap().toImage() == LogoImage::atHeight(resource, 50).toImage();
        };
        // A corner of the page away from every control shows the background.
        const auto corner = [screen] {
            const QImage picture = screen->grab().toImage();
            // Three pixels in from the bottom-right corner of the grabbed page.
            return picture.pixelColor(picture.width() - 3, picture.height() - 3);
        };

        QVERIFY(logoIs(LogoImage::lightLogo));
        const QColor lightCorner = corner();
        // The light corner must differ from the dark drawer colour, otherwise the dark check below
        // would prove nothing.
        QVERIFY(lightCorner != app.theme().getdrwer());

        // Either half switches to the other mode, the highlighted one included.
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(app.theme().isDarkMode());
        QVERIFY(logoIs(LogoImage::darkLogo));
        QCOMPARE(corner(), app.theme().getdrwer());

        // A second click on the same half toggles back to light mode, and the corner returns
        // exactly to its light colour.
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!app.theme().isDarkMode());
        QVERIFY(logoIs(LogoImage::lightLogo));
        QCOMPARE(corner(), lightCorner);
    }

    // What the toolkit draws itself (button faces, tracks, arrows, panels a screen does not colour)
    // takes the dark mode's colours, and the toolkit's own again in light mode.
    void toolkitDrawingFollowsTheTheme()
    {
        AppFixture app;
        // Kept so the palette can be compared once dark mode is turned off again.
        const QPalette light = QApplication::palette();
        // A plain button on a page, as a screen built in the current mode shows it: the colour
        // inside its face, left of its text.
        const auto face = [&app] {
            auto *page = new QWidget;
            auto *button = new QToolButton(page);
            button->setText(QStringLiteral("12:00"));
            button->setGeometry(20, 20, 120, 40);
            // replaceAll puts each new page in place of the previous one, so the button is built
            // in the mode current at that moment.
            app.navigator()->replaceAll(page);
            AppFixture::settle();
            // At x 8 the pixel is left of the text, and y 20 is the vertical middle of the
            // 40-pixel-high button.
            return button->grab().toImage().pixelColor(8, 20);
        };
        const QColor lightFace = face();

        // Passing true puts the application palette into the theme's dark colours, as the checks
        // after it show.
        app.theme().isavalable(true);
        const QPalette dark = QApplication::palette();
        QCOMPARE(dark.color(QPalette::Window), app.theme().bgcolore());
        QCOMPARE(dark.color(QPalette::Base), app.theme().containcolore1());
        QCOMPARE(dark.color(QPalette::Button), app.theme().getsecoundcontain());
        for (const QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText }) {
            QCOMPARE(dark.color(role), app.theme().textcolore());
        }
        QCOMPARE(dark.color(QPalette::PlaceholderText), app.theme().secondaryText());
        const QColor darkFace = face();
        // Lightness runs from 0 to 255; on failure the message shows the colour's name.
        QVERIFY2(darkFace.lightness() < 80, qPrintable(darkFace.name()));

        app.theme().isavalable(false);
        // Turning dark mode off restores the exact palette seen before it was switched on.
        QCOMPARE(QApplication::palette(), light);
        QCOMPARE(face(), lightFace);
    }
};

// Creates the application object and runs every private slot as a test; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestShell)
#include "tst_shell.moc"
