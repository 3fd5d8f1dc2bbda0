// The setup list against the fake logger: order and layout of the cards, their texts in both
// languages, activation and deactivation, the screens it opens and the failures it shows.

#include "support/app_fixture.h"
#include "support/checked_child.h"
#include "support/dashboard_fixture.h"
#include "support/label_lookup.h"
#include "support/time_zone.h"

#include "components/breaking_label.h"
#include "components/device_setup_steps/setup_card.h"
#include "components/navigator.h"
#include "components/screen_result.h"
#include "components/screen_title.h"
#include "providers/device_setup_notifier.h"
#include "routes/fake_setup_state.h"
#include "screens/device_info_screen.h"
#include "screens/edit_create_setup_screen.h"
#include "screens/offset_change_screen.h"
#include "screens/setup_list_screen.h"
#include "screens/totalizer_screen.h"

#include <QMenu>
#include <QPushButton>
#include <QTest>

using Json = nlohmann::ordered_json;

namespace {

// Texts written in the source as UTF-8.
QStringList strings(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items) {
        // fromUtf8 makes the Turkish letters in expected texts the same characters the screen
        // shows, whatever the source's narrow-string encoding.
        list.append(QString::fromUtf8(item));
    }
    return list;
}

// Read path of the setup list. listReads counts GETs to it to tell whether the screen loaded
// again.
const QString listPath = QStringLiteral("/api/v1/setups");
// Seeded passive setup, shown as the second card.
const QString olderId = QStringLiteral("6a0d2c4e-1f3b-4b8e-9c51-2f7e8d9a0b11");
// Seeded active setup, shown as the first card.
const QString activeId = QStringLiteral("c3b1f0e2-7a44-4d0b-8e3f-5a9c6d2e7f10");

// Looks cards up by object name: setupCard_0, setupCard_1 and so on. It stops at the first index
// with no card, so the list is in shown order.
QList<SetupCard *> cardsOf(const QWidget *screen)
{
    QList<SetupCard *> cards;
    for (int index = 0;; ++index) {
        auto *card = screen->findChild<SetupCard *>(QStringLiteral("setupCard_%1").arg(index));
        if (!card) {
            return cards;
        }
        cards.append(card);
    }
}

// Descriptions from each card's setup, in shown order, for comparing whole orders at once.
QStringList descriptionsOf(const QWidget *screen)
{
    QStringList descriptions;
    for (const SetupCard *card : cardsOf(screen)) {
        descriptions.append(card->setup().description);
    }
    return descriptions;
}

// Menu entry texts in menu order, so the texts test can compare a card's whole menu in one step.
QStringList menuTexts(const SetupCard *card)
{
    QStringList texts;
    const QList<QAction *> actions = card->operationMenu()->actions();
    for (const QAction *action : actions) {
        texts.append(action->text());
    }
    return texts;
}

// Picks the card's menu entry as a click on it would.
void choose(SetupCard *card, SetupCard::Operation operation)
{
    // QVERIFY returns from this void helper on a null card, so the loop never touches it.
    QVERIFY(card);
    const QList<QAction *> actions = card->operationMenu()->actions();
    for (QAction *action : actions) {
        // Entries are matched by the operation stored in their data, not by text, so this works in
        // either language.
        if (action->data().toInt() == int(operation)) {
            action->trigger();
            // Lets the popup or screen the entry opens appear before the caller checks for it.
            AppFixture::settle();
            return;
        }
    }
    // Fails the test when the card's menu lacks the operation.
    QFAIL("no such entry");
}

} // namespace

class TestSetupListScreen : public QObject
{
    Q_OBJECT

private:
    // Created anew for each test function and row. It holds the app, the fake logger and the
    // navigator.
    std::unique_ptr<DashboardFixture> m_fixture;
    // TZ as it was before the first test. It is restored after the last, since texts and
    // endOfDayTexts change the zone.
    QByteArray m_savedZone;

    AppFixture &app() { return m_fixture->app(); }
    FakeSetupState &setups() { return m_fixture->logger().state().area<FakeSetupState>(); }

    // The fake logger's setups as A (passive), B (passive), C (active), or with C passive too.
    void threeSetups(bool lastActive)
    {
        // Copies the seeded documents so each setup keeps a complete shape. Only description, id
        // and is_active are changed.
        const Json *older = setups().find(olderId);
        const Json *active = setups().find(activeId);
        QVERIFY(older && active);
        Json a = *older;
        a["setup"]["description"] = "A";
        Json b = *older;
        b["setup"]["description"] = "B";
        // B needs its own id because A keeps the older setup's id. Both stay passive as copies of
        // that setup.
        b["setup"]["setup_id"] = "b0000000-0000-4000-8000-000000000002";
        Json c = *active;
        c["setup"]["description"] = "C";
        // With false, no setup is active, so the screen has nothing to move to the top.
        c["setup"]["is_active"] = lastActive;
        // Replaces the whole list, stored as A, B, C.
        setups().setups = { a, b, c };
    }

    // Logs in with the given user type (1 by default) and opens the screen on the navigator. It
    // returns null if the first load has not finished within the wait.
    Setup_List_Screen *openList(std::optional<int> userType = 1)
    {
        m_fixture->logIn(userType);
        auto *screen = app().openScreen(new Setup_List_Screen);
        if (!waitForList(screen)) {
            return nullptr;
        }
        return screen;
    }

    static bool waitForList(Setup_List_Screen *screen)
    {
        // Waits up to 10 seconds for the screen to leave its loading state, then runs pending
        // events so the cards and popups exist.
        const bool done = QTest::qWaitFor([screen] { return !screen->isLoading(); }, 10000);
        AppFixture::settle();
        return done;
    }

    // The GETs the logger recorded on the list path. The first load alone makes 1.
    int listReads() const { return m_fixture->requestsTo(listPath, "GET").size(); }

private Q_SLOTS:
    // Saved once, before any row changes the zone.
    void initTestCase() { m_savedZone = qgetenv("TZ"); }
    void cleanupTestCase() { setTimeZone(m_savedZone); }
    void init() { m_fixture = std::make_unique<DashboardFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // Compares the shown order with the stored order. With C active the screen shows C, B, A; with
    // none active it keeps the stored A, B, C.
    void activeSetupComesFirst_data()
    {
        QTest::addColumn<bool>("lastActive");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("C active") << true << strings({ "C", "B", "A" });
        QTest::newRow("none active") << false << strings({ "A", "B", "C" });
    }

    void activeSetupComesFirst()
    {
        QFETCH(bool, lastActive);
        QFETCH(QStringList, shown);
        threeSetups(lastActive);
        Setup_List_Screen *screen = openList();
        QVERIFY(screen);
        QCOMPARE(descriptionsOf(screen), shown);
        // Arranging the shown order again keeps it.
        QList<DeviceSetup> again = screen->shownSetups();
        Setup_List_Screen::bringActiveToTop(again);
        QCOMPARE(again, screen->shownSetups());
    }

    // With no setups, the empty text shows instead of cards, and the add button still opens the
    // create screen.
    void emptyList()
    {
        setups().setups.clear();
        Setup_List_Screen *screen = openList();
        QVERIFY(screen);
        QVERIFY(cardsOf(screen).isEmpty());
        QCOMPARE(labelText(*screen, "emptySetupListText"),
            QStringLiteral("No setup has been done yet. Please click the add button for a new installation."));
        AppFixture::click(screen, QStringLiteral("addSetupButton"));
        QVERIFY(qobject_cast<EditCreateSetupScreen *>(m_fixture->navigator()->currentScreen()));
    }

    // Each row sets a language and a time zone. endOfDay is the active setup's stored end of day,
    // 20:59 UTC, shown in that zone: 20:59 at UTC and 23:59 at UTC+3.
    void texts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("add");
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<QStringList>("yesNo");
        QTest::addColumn<QString>("endOfDay");
        QTest::addColumn<QStringList>("activeMenu");
        QTest::addColumn<QString>("passiveSwitch");

        QTest::newRow("English at UTC")
            << "en" << QByteArray("UTC") << "PARAMETER SETTINGS"
            << "Add Setup" << strings({ "ACTIVE", "PASSIVE" }) << strings({ "YES", "NO" }) << "20:59"
            << strings({ "EDIT", "CHANGE OFFSET", "DEACTIVATE", "TOTALIZER" }) << "ACTIVATE";
        // Upper-cased without the Turkish dotted and dotless i rules.
        QTest::newRow("Turkish at UTC+3")
            << "tr" << QByteArray("Europe/Istanbul") << "KURULUMLAR"
            << "Kurulum Ekle" << strings({ "AKTIF", "PASIF" }) << strings({ "EVET", "HAYIR" }) << "23:59"
            << strings({ "DÜZENLE", "OFFSET DEĞIŞTIR", "PASIF ET", "TOTALIZER" }) << "AKTIF ET";
    }

    void texts()
    {
        QFETCH(QString, language);
        QFETCH(QByteArray, zone);
        QFETCH(QString, title);
        QFETCH(QString, add);
        QFETCH(QStringList, states);
        QFETCH(QStringList, yesNo);
        QFETCH(QString, endOfDay);
        QFETCH(QStringList, activeMenu);
        QFETCH(QString, passiveSwitch);
        // Zone and locale are both set before opening, so the first render already uses them.
        setTimeZone(zone);
        app().context().setLocale(language);
        Setup_List_Screen *screen = openList();
        QVERIFY(screen);

        QCOMPARE(CHECKED_CHILD(screen, ScreenTitle)->fullText(), title);
        QCOMPARE(CHECKED_CHILD(screen, QPushButton, "addSetupButton")->text(), add);
        const QList<SetupCard *> cards = cardsOf(screen);
        QCOMPARE(cards.size(), 2);
        QCOMPARE(labelText(*cards.at(0), "setupDescription"), QStringLiteral("Köprübaşı seviye ve debi"));
        QCOMPARE(labelText(*cards.at(0), "setupState"), states.at(0));
        // The active state is drawn green and the passive one red, in either language.
        QCOMPARE(labelColor(*cards.at(0), "setupState"), QColor(0x4C, 0xAF, 0x50).rgba());
        QCOMPARE(labelText(*cards.at(1), "setupState"), states.at(1));
        QCOMPARE(labelColor(*cards.at(1), "setupState"), QColor(0xF4, 0x43, 0x36).rgba());
        QCOMPARE(labelText(*cards.at(0), "setupIdValue"), activeId);
        // The creation date is shown as stored, in UTC with a Z, in both zones.
        QCOMPARE(labelText(*cards.at(0), "creationDateValue"), QStringLiteral("2024-02-10 12:00:00.000Z"));
        QCOMPARE(labelText(*cards.at(0), "endOfDayValue"), endOfDay);
        QCOMPARE(labelText(*cards.at(0), "waitForExactTimeValue"), yesNo.at(0));
        QCOMPARE(labelText(*cards.at(0), "saveSensorErrorValue"), yesNo.at(1));
        QCOMPARE(menuTexts(cards.at(0)), activeMenu);
        // A passive card's menu differs only in its third entry, where the switch offers
        // activation instead.
        QCOMPARE(menuTexts(cards.at(1)).value(2), passiveSwitch);
    }

    // Only a time ending in Z is converted. Anything else, even an invalid time or an empty one,
    // is shown as stored.
    void endOfDayTexts_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("UTC, shown at UTC+3") << "20:59:00Z"
                                             << "23:59";
        QTest::newRow("without Z, unconverted") << "20:59:00"
                                                << "20:59";
        QTest::newRow("not a time, as stored") << "" << "";
        QTest::newRow("garbage, as stored") << "25:99"
                                            << "25:99";
    }

    void endOfDayTexts()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        // At UTC+3 a converted time differs visibly from the stored one: 20:59Z becomes 23:59.
        setTimeZone("Europe/Istanbul");
        Json *older = setups().find(olderId);
        QVERIFY(older);
        (*older)["setup"]["end_of_day_time"] = stored.toStdString();
        Setup_List_Screen *screen = openList();
        QVERIFY(screen);
        QCOMPARE(labelText(*CHECKED_FOUND(cardsOf(screen).value(1)), "endOfDayValue"), shown);
    }

    // 767 and 768 sit on either side of the width where cards go from one a line to two.
    void cardsPerLine_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sideBySide");
        QTest::newRow("767: one a line") << 767 << false;
        QTest::newRow("768: two a line") << 768 << true;
    }

    void cardsPerLine()
    {
        QFETCH(int, width);
        QFETCH(bool, sideBySide);
        threeSetups(true);
        Setup_List_Screen *screen = openList();
        QVERIFY(screen);
        // Resized after the first load, so the layout must follow a width change.
        m_fixture->navigator()->resize(width, 900);
        AppFixture::settle();
        const QList<SetupCard *> cards = cardsOf(screen);
        QCOMPARE(cards.size(), 3);
        // Top of a card in the screen's coordinates, so cards under different parents can be
        // compared.
        const auto top = [screen](const QWidget *card) { return card->mapTo(screen, QPoint()).y(); };
        QCOMPARE(top(cards.at(0)) == top(cards.at(1)), sideBySide);
        // The third card starts a new line either way, below the first two.
        QVERIFY(top(cards.at(2)) > top(cards.at(1)));
        if (sideBySide) {
            // Side by side, the second card starts right of the first card's edge. The third,
            // alone on its line, keeps the width of a half-line card.
            QVERIFY(cards.at(1)->x() > cards.at(0)->x() + cards.at(0)->width());
            QCOMPARE(cards.at(2)->width(), cards.at(0)->width());
        } else {
            QCOMPARE(cards.at(0)->width(), cards.at(1)->width());
            // Stacked, each card takes more than half of the width.
            QVERIFY(cards.at(0)->width() > width / 2);
        }
    }

    // A creation date that does not fit its line breaks between the date and the time, never
    // inside either; an id without blanks breaks where it must.
    void narrowCardBreaksDateFromTime_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("dateLines");
        // At 360 the date and the time end up on separate lines, split at the blank between them.
        QTest::newRow("narrowest phone") << 360 << strings({ "2024-02-10", "12:00:00.000Z" });
        QTest::newRow("desktop") << 1280 << strings({ "2024-02-10 12:00:00.000Z" });
    }

    void narrowCardBreaksDateFromTime()
    {
        QFETCH(int, width);
        QFETCH(QStringList, dateLines);
        // Resized before opening, so the cards are laid out at this width from the first render.
        m_fixture->navigator()->resize(width, 900);
        Setup_List_Screen *screen = openList();
        QVERIFY(screen);
        AppFixture::settle();
        const SetupCard *card = CHECKED_FOUND(cardsOf(screen).value(0));
        QCOMPARE(CHECKED_CHILD(card, BreakingLabel, "creationDateValue")->lines(), dateLines);
        auto *id = CHECKED_CHILD(card, BreakingLabel, "setupIdValue");
        // The id's lines joined with nothing between them give the id back, so breaking neither
        // adds nor drops characters.
        QCOMPARE(id->lines().join(QString()), activeId);
        for (const QString &line : id->lines()) {
            // Each line of the broken id fits inside the label's content width.
            QVERIFY(id->fontMetrics().horizontalAdvance(line) <= id->contentsRect().width());
        }
    }

    // Both rows expect the same reloaded order, with "Köprübaşı seviye" first, whichever card was
    // switched.
    void activation_data()
    {
        QTest::addColumn<int>("card");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("after");

        QTest::newRow("deactivate the active one")
            << 0 << "Active Setup"
            << "Active Setup to be replaced. " << QStringLiteral("/api/v1/setups/deactivate-setup/") + activeId
            << strings({ "Köprübaşı seviye", "Köprübaşı seviye ve debi" });
        QTest::newRow("activate a passive one")
            << 1 << "Passive Setup"
            << "Passive Setup to be replaced. The setup to be activated will start recording!"
            << QStringLiteral("/api/v1/setups/activate-setup/") + olderId
            << strings({ "Köprübaşı seviye", "Köprübaşı seviye ve debi" });
    }

    void activation()
    {
        QFETCH(int, card);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, path);
        QFETCH(QStringList, after);
        Setup_List_Screen *screen = openList();
        QVERIFY(screen);

        // Cancel sends nothing.
        choose(cardsOf(screen).value(card), SetupCard::Operation::ActivateOrDeactivate);
        QCOMPARE(app().dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupTitle")), title);
        QCOMPARE(app().dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupMessage")), message);
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("cancelButton"));
        QVERIFY(m_fixture->requestsTo(path, "PUT").isEmpty());

        // Slow enough to see what shows while it runs.
        m_fixture->logger().setFault(path, FakeFault::delayed(std::chrono::milliseconds(300)));
        choose(cardsOf(screen).value(card), SetupCard::Operation::ActivateOrDeactivate);
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        // Checked while the delayed switch request is still pending, which the 300 ms delay
        // ensures.
        QCOMPARE(app().dialogText(QStringLiteral("loadingDialog"), QStringLiteral("loadingText")),
            QStringLiteral("Getting the setup details..."));
        // Waits for the loading dialog to close, then for the list the screen loads again after
        // the switch.
        app().waitForLoadingDialogs();
        QVERIFY(waitForList(screen));
        const QList<FakeRequest> sent = m_fixture->requestsTo(path, "PUT");
        QCOMPARE(sent.size(), 1);
        // The switch is a PUT with the setup id in its path and no body.
        QVERIFY(sent.first().body.isEmpty());
        // Two list reads: the first load and the reload after the switch.
        QCOMPARE(listReads(), 2);
        QCOMPARE(descriptionsOf(screen), after);
    }

    // Each row makes one of the first card's operations fail. The error popup shows the same title
    // for every row, and the message is the logger's msg or the connection error.
    void failures_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");

        const QString detailTitle = QStringLiteral("No setup details available.");
        // Edit and change offset both begin by reading the setup details, so both rows fail on the
        // details path.
        QTest::newRow("edit") << "edit" << QStringLiteral("/api/v1/setups/details/") + activeId << 404 << detailTitle
                              << "Kurulum bulunamadı";
        QTest::newRow("change offset") << "offset" << QStringLiteral("/api/v1/setups/details/") + activeId << 500
                                       << detailTitle << "Kurulum bulunamadı";
        QTest::newRow("deactivate") << "switch" << QStringLiteral("/api/v1/setups/deactivate-setup/") + activeId << 409
                                    << detailTitle << "Kurulum bulunamadı";
        // Status 0 is never sent. failures() turns it into a dropped connection instead.
        QTest::newRow("edit, connection lost")
            << "edit" << QStringLiteral("/api/v1/setups/details/") + activeId << 0 << detailTitle << "Bağlantı hatası!";
    }

    void failures()
    {
        QFETCH(QString, action);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QString, title);
        QFETCH(QString, message);
        Setup_List_Screen *screen = openList();
        QVERIFY(screen);
        // Recorded before the failure, so the test can check that the setup holder's mode did not
        // change.
        const bool wasEditMode = app().context().deviceSetupNotifier().isEditMode();
        if (status == 0) {
            m_fixture->logger().setFault(path, FakeFault::reset());
        } else {
            // Answers with the row's status and a JSON body whose msg is the row's message.
            m_fixture->logger().setFault(path, FakeFault::status(status, { { "msg", message.toStdString() } }));
        }

        SetupCard *card = CHECKED_FOUND(cardsOf(screen).value(0));
        // Switching needs the confirmation answered first. Edit and offset start their request as
        // soon as they are chosen.
        if (action == QLatin1String("switch")) {
            choose(card, SetupCard::Operation::ActivateOrDeactivate);
            app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        } else {
            choose(card, action == QLatin1String("edit") ? SetupCard::Operation::Edit : SetupCard::Operation::ChangeOffset);
        }
        app().waitForLoadingDialogs();
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), title);
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")), message);
        // Nothing opened, nothing reloaded, the holder as it was.
        QCOMPARE(m_fixture->navigator()->currentScreen(), screen);
        // Only the first load: a failed operation does not reload the list.
        QCOMPARE(listReads(), 1);
        QCOMPARE(app().context().deviceSetupNotifier().isEditMode(), wasEditMode);
    }

    // A failed first load shows the error both in a popup and on the screen. The retry button
    // loads again once the faults are cleared.
    void failedListOffersRetry_data()
    {
        QTest::addColumn<bool>("reset");
        QTest::addColumn<QString>("message");
        QTest::newRow("logger's message") << false << "Veritabanı meşgul";
        QTest::newRow("connection lost") << true << "Bağlantı hatası!";
    }

    void failedListOffersRetry()
    {
        QFETCH(bool, reset);
        QFETCH(QString, message);
        // Either a 503 reply carrying the logger's message or a dropped connection, both on the
        // list path.
        m_fixture->logger().setFault(listPath,
            reset ? FakeFault::reset() : FakeFault::reply(FakeResponse::message(503, message)));
        Setup_List_Screen *screen = openList();
        QVERIFY(screen);
        QCOMPARE(screen->state(), Setup_List_Screen::State::Failed);
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), QStringLiteral("Error"));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")), message);
        QCOMPARE(labelText(*screen, "setupListFailureText"), message);
        app().pressDialogButton(QStringLiteral("errorPopup"), QStringLiteral("understandButton"));

        // With the fault gone, the retry reaches the seeded list of two setups.
        m_fixture->logger().clearFaults();
        AppFixture::click(screen, QStringLiteral("retryButton"));
        QVERIFY(waitForList(screen));
        QCOMPARE(screen->state(), Setup_List_Screen::State::Loaded);
        QCOMPARE(cardsOf(screen).size(), 2);
    }

    // Each row opens a screen from the list and leaves it with or without a save, and only a save
    // reloads the list. Add leaves the holder out of edit mode; edit and offset load the active
    // setup into it.
    void openedScreensAndReloads_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("editMode");
        QTest::addColumn<QString>("title");

        QTest::newRow("add, saved") << "add" << true << false << "Create New Setup Parameters";
        QTest::newRow("add, left") << "add" << false << false << "Create New Setup Parameters";
        QTest::newRow("edit, saved") << "edit" << true << true << "Edit Existing Setup Parameters";
        QTest::newRow("edit, left") << "edit" << false << true << "Edit Existing Setup Parameters";
        // The offset screen's title is not checked, so its rows leave the title empty.
        QTest::newRow("offsets, saved") << "offset" << true << true << "";
        QTest::newRow("offsets, left") << "offset" << false << true << "";
    }

    void openedScreensAndReloads()
    {
        QFETCH(QString, action);
        QFETCH(bool, result);
        QFETCH(bool, editMode);
        QFETCH(QString, title);
        Setup_List_Screen *screen = openList();
        QVERIFY(screen);
        Navigator *navigator = m_fixture->navigator();
        // Add opens its screen at once. Edit and offset first wait for the details read to finish.
        if (action == QLatin1String("add")) {
            AppFixture::click(screen, QStringLiteral("addSetupButton"));
        } else {
            choose(cardsOf(screen).value(0),
                action == QLatin1String("edit") ? SetupCard::Operation::Edit : SetupCard::Operation::ChangeOffset);
            app().waitForLoadingDialogs();
        }

        const DeviceSetupNotifier &holder = app().context().deviceSetupNotifier();
        QCOMPARE(holder.isEditMode(), editMode);
        if (editMode) {
            QCOMPARE(holder.setupDetail().setup.setupId, activeId);
            // Edit and offset fill the holder with the active setup's details, including its four
            // channels.
            QCOMPARE(holder.setupDetail().channels.size(), 4);
        } else {
            // Add starts from an empty setup, with no id.
            QVERIFY(holder.setupDetail().setup.setupId.isEmpty());
        }
        QWidget *opened = navigator->currentScreen();
        if (action == QLatin1String("offset")) {
            QVERIFY(qobject_cast<OffsetChangeScreen *>(opened));
        } else {
            QVERIFY(qobject_cast<EditCreateSetupScreen *>(opened));
            QCOMPARE(CHECKED_CHILD(opened, ScreenTitle)->fullText(), title);
        }

        // Slow enough to see the loading box.
        m_fixture->logger().setFault(listPath, FakeFault::delayed(std::chrono::milliseconds(300)));
        if (result && action == QLatin1String("offset")) {
            // Closes the offset screen with a true result, which the list takes as a save.
            QVERIFY(ScreenResult::closeWith(opened, true));
        } else if (result) {
            // As the wizard does once the logger has the document.
            auto *wizard = qobject_cast<EditCreateSetupScreen *>(opened);
            Q_EMIT wizard->saved();
            // pop must succeed, which shows the wizard was still open after saved().
            QVERIFY(navigator->pop());
        } else {
            // Leaving through the back button, without a save.
            AppFixture::click(opened, QStringLiteral("goBackButton"));
        }
        AppFixture::settle();
        QCOMPARE(navigator->currentScreen(), screen);
        if (result) {
            // The loading box shows until the new list is there.
            QVERIFY(screen->isLoading());
            QVERIFY(screen->findChild<QWidget *>(QStringLiteral("setupListLoading")));
            QVERIFY(waitForList(screen));
        }
        // One list read without a save, two with one.
        QCOMPARE(listReads(), result ? 2 : 1);
    }

    // A setup with an empty id opens neither edit nor offset: no details read, no loading dialog
    // and no new screen.
    void setupWithoutIdOpensNothing()
    {
        Json *older = setups().find(olderId);
        QVERIFY(older);
        (*older)["setup"]["setup_id"] = "";
        Setup_List_Screen *screen = openList();
        QVERIFY(screen);
        for (const SetupCard::Operation operation : { SetupCard::Operation::Edit, SetupCard::Operation::ChangeOffset }) {
            choose(cardsOf(screen).value(1), operation);
            QVERIFY(!app().dialog(QStringLiteral("loadingDialog")));
            QCOMPARE(m_fixture->navigator()->currentScreen(), screen);
        }
        // The only request is the first list read.
        QCOMPARE(m_fixture->logger().requests().size(), 1);
    }

    // The totalizer opens only for a passive setup. On the active one a warning shows instead and
    // the screen stays.
    void totalizer_data()
    {
        QTest::addColumn<int>("card");
        QTest::addColumn<bool>("opens");
        QTest::newRow("active: warning only") << 0 << false;
        QTest::newRow("passive: opens") << 1 << true;
    }

    void totalizer()
    {
        QFETCH(int, card);
        QFETCH(bool, opens);
        Setup_List_Screen *screen = openList();
        QVERIFY(screen);
        choose(cardsOf(screen).value(card), SetupCard::Operation::Totalizer);
        auto *totalizer = qobject_cast<TotalizerScreen *>(m_fixture->navigator()->currentScreen());
        QCOMPARE(totalizer != nullptr, opens);
        if (!opens) {
            QCOMPARE(app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupTitle")), QStringLiteral("Warning"));
            QCOMPARE(app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupMessage")),
                QStringLiteral("This cannot be done in an active setup.\nMake the setup passive."));
            return;
        }
        // Opened for the passive card's setup id.
        QCOMPARE(totalizer->setupId(), olderId);
        app().waitForLoadingDialogs();
        AppFixture::click(totalizer, QStringLiteral("goBackButton"));
        QCOMPARE(m_fixture->navigator()->currentScreen(), screen);
        // Coming back from the totalizer does not reload the list.
        QCOMPARE(listReads(), 1);
    }

    // User type 3 gets the not-allowed state with the add button disabled, and no request reaches
    // the logger.
    void standardUserIsRefused()
    {
        m_fixture->logIn(3);
        auto *screen = app().openScreen(new Setup_List_Screen);
        AppFixture::settle();
        QCOMPARE(screen->state(), Setup_List_Screen::State::NotAllowed);
        QVERIFY(!labelText(*screen, "notAllowedText").isEmpty());
        QVERIFY(!CHECKED_CHILD(screen, QPushButton, "addSetupButton")->isEnabled());
        QVERIFY(m_fixture->logger().requests().isEmpty());
    }
};

// Widgets, menus and dialogs are created, so the test runs with a full application.
QTEST_MAIN(TestSetupListScreen)
#include "tst_setup_list_screen.moc"
