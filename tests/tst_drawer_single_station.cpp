/*
 * Drives the dashboard's single-station side menu through Qt Test. Each test logs in through a
 * fresh DashboardFixture with a chosen user type, opens the dashboard, clicks its menu button, and
 * then reads or clicks the drawer's tiles. The helpers find the live column of tiles, list which
 * tiles show or are filled, and choose an entry by opening its group first. The tests cover which
 * lines each user type gets, opening and closing groups, each entry pushing its screen and going
 * back, the mark on the last choice, the theme switch, tab focus, and closing without a choice.
 */
#include "support/checked_child.h"
#include "support/dashboard_fixture.h"

#include "components/color_theme_selector.h"
#include "components/drawer_single_station.h"
#include "components/drawer_tile.h"
#include "components/go_back_button.h"
#include "components/side_drawer.h"
#include "providers/device_manager_notifier.h"
#include "providers/inbox_controller.h"
#include "screens/device_info_screen.h"
#include "screens/key_value_table_screen.h"
#include "screens/setup_list_screen.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Maps tiles to their object names in the given order, so a whole menu can be checked against an
// expected QStringList in one QCOMPARE.
QStringList names(const QList<DrawerTile *> &tiles)
{
    QStringList list;
    for (const DrawerTile *tile : tiles) {
        list.append(tile->objectName());
    }
    return list;
}

} // namespace

// Every test reaches the app through m_fixture. The init and cleanup slots rebuild it for each
// test function and each data row.
class TestDrawerSingleStation : public QObject
{
    Q_OBJECT

    std::unique_ptr<DashboardFixture> m_fixture;

    // Opens the dashboard's menu and gives it; nullptr, and the test has failed, when it does not open.
    DrawerSingleStation *openMenu()
    {
        Device_Info_Screen *dashboard = m_fixture->dashboard();
        // The menu button is looked up by object name under the dashboard. When it is missing, the
        // helper returns nullptr and never clicks.
        auto *button = CheckedChild::findUnder<QToolButton>(dashboard, "the dashboard", "menuButton");
        if (!button) {
            return nullptr;
        }
        QTest::mouseClick(button, Qt::LeftButton);
        // mouseClick delivers the press synchronously, so the drawer is searched for straight
        // after it.
        SideDrawer *drawer = CheckedChild::find<SideDrawer>(dashboard);
        // A drawer that exists but stayed closed fails the test here with this file and line, so a
        // closed drawer is reported as its own failure.
        if (drawer && !drawer->isOpen()) {
            QTest::qFail("the menu button left the side drawer closed", __FILE__, __LINE__);
            return nullptr;
        }
        // Gives the menu only when a drawer was found, otherwise nullptr.
        return drawer ? CheckedChild::find<DrawerSingleStation>(drawer) : nullptr;
    }

    // Unchecked lookup that yields nullptr when no tile has that name, which lets a test assert
    // that a group is absent.
    static DrawerTile *tile(DrawerSingleStation *menu, const QString &name)
    {
        return menu->findChild<DrawerTile *>(name);
    }

    // The lines of the menu, top to bottom, entries of closed groups included.
    static QList<DrawerTile *> tiles(DrawerSingleStation *menu)
    {
        // A rebuild leaves its replaced column hidden until the event loop deletes it.
        const auto columns = menu->findChildren<QWidget *>(QStringLiteral("drawerEntries"));
        // Takes the first column that is not hidden. With no column, or only hidden ones, the
        // result is an empty list, and the caller's comparison fails on that.
        for (QWidget *column : columns) {
            if (!column->isHidden()) {
                return column->findChildren<DrawerTile *>();
            }
        }
        return {};
    }

    static QStringList visibleLines(DrawerSingleStation *menu)
    {
        QStringList lines;
        for (DrawerTile *tile : tiles(menu)) {
            // isVisibleTo(menu) judges visibility relative to the menu, so a tile inside a closed
            // group body counts as hidden whether or not the drawer itself is on screen.
            if (tile->isVisibleTo(menu)) {
                lines.append(tile->objectName());
            }
        }
        return lines;
    }

    static QStringList markedLines(DrawerSingleStation *menu)
    {
        QStringList marked;
        for (DrawerTile *tile : tiles(menu)) {
            // A filled tile is the mark of the last choice. The tests expect it on both the chosen
            // entry and its group header.
            if (tile->isFilled()) {
                marked.append(tile->objectName());
            }
        }
        return marked;
    }

    // Chooses an entry, opening its group first when it has one.
    void choose(DrawerSingleStation *menu, const QString &group, const QString &entry)
    {
        // openMenu can return nullptr, so the menu is checked before any child is looked up.
        CHECKED_FOUND(menu);
        // An empty group stands for a top-level entry, as the rows of entryPushesItsScreen pass
        // with their empty string.
        if (!group.isEmpty()) {
            QTest::mouseClick(CHECKED_CHILD(menu, DrawerTile, group), Qt::LeftButton);
        }
        DrawerTile *line = CHECKED_CHILD(menu, DrawerTile, entry);
        // The entry must be visible before it is clicked. For grouped entries, this proves the
        // header click opened the group body.
        QVERIFY(line->isVisible());
        QTest::mouseClick(line, Qt::LeftButton);
    }

private Q_SLOTS:
    // A fresh fixture per test function and per data row, so logins and navigation never carry
    // over from one test to the next.
    void init() { m_fixture = std::make_unique<DashboardFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // Each row gives an optional user type and the expected tile names, top to bottom, with hidden
    // entries included.
    void entriesPerUserType_data()
    {
        QTest::addColumn<std::optional<int>>("userType");
        QTest::addColumn<QStringList>("lines");

        // The full list for type 1: top lines first, then each group header followed by its
        // entries.
        const QStringList everything { QStringLiteral("menuEntry2"), QStringLiteral("menuEntry5"),
            QStringLiteral("menuEntry18"), QStringLiteral("menuGroupStation"), QStringLiteral("menuEntry0"),
            QStringLiteral("menuEntry1"), QStringLiteral("menuEntry6"), QStringLiteral("menuEntry7"),
            QStringLiteral("menuEntry9"), QStringLiteral("menuGroupSystem"), QStringLiteral("menuEntry8"),
            QStringLiteral("menuEntry10"), QStringLiteral("menuGroupProfile"), QStringLiteral("menuEntry13"),
            QStringLiteral("menuEntry12"), QStringLiteral("menuGroupDeviceInteractions"), QStringLiteral("menuEntry14"),
            QStringLiteral("menuEntry16") };
        QStringList admin = everything;
        // Type 2 gets the full list minus menuEntry10.
        admin.removeAll(QStringLiteral("menuEntry10"));
        // The standard list has three top lines plus the profile group holding only menuEntry13.
        const QStringList standard { QStringLiteral("menuEntry2"), QStringLiteral("menuEntry5"),
            QStringLiteral("menuEntry18"), QStringLiteral("menuGroupProfile"), QStringLiteral("menuEntry13") };

        QTest::newRow("system admin") << std::optional<int>(1) << everything;
        QTest::newRow("admin: no software update") << std::optional<int>(2) << admin;
        QTest::newRow("standard user") << std::optional<int>(3) << standard;
        // A missing login, type 0 and type 4 all expect the standard list, just as type 3 does.
        QTest::newRow("no login") << std::optional<int>() << standard;
        QTest::newRow("type 0") << std::optional<int>(0) << standard;
        QTest::newRow("type 4") << std::optional<int>(4) << standard;
    }

    void entriesPerUserType()
    {
        QFETCH(std::optional<int>, userType);
        QFETCH(QStringList, lines);
        // For the "no login" row, userType is an empty optional.
        m_fixture->logIn(userType);
        QVERIFY(m_fixture->openDashboard());
        // Without a login the reading fails; its error dialog stays beside the menu.
        DrawerSingleStation *menu = CHECKED_FOUND(openMenu());

        // Compares the complete order, including entries of closed groups.
        QCOMPARE(names(tiles(menu)), lines);
        // Every group starts closed: only the top lines and the group headers show.
        QStringList topLines;
        // A line counts as top level when its parent's name does not start with menuGroupBody.
        // Headers sit outside the bodies, so for the standard list the visible lines are
        // menuEntry2, menuEntry5, menuEntry18 and menuGroupProfile, but not menuEntry13.
        for (const QString &line : lines) {
            if (!CHECKED_CHILD(menu, DrawerTile, line)
                     ->parentWidget()
                     ->objectName()
                     .startsWith(QStringLiteral("menuGroupBody"))) {
                topLines.append(line);
            }
        }
        QCOMPARE(visibleLines(menu), topLines);
        // The theme selector shows along with the lines.
        QVERIFY(CHECKED_CHILD(menu, ColorThemeSelector)->isVisible());
        // Each line is named for assistive technology by its text.
        for (DrawerTile *line : tiles(menu)) {
            // The non-empty check comes first, so two empty strings cannot pass the equality
            // below.
            QVERIFY(!line->accessibleName().isEmpty());
            QCOMPARE(line->accessibleName(), line->text());
        }
    }

    // The open menu follows a change of login without being reopened. The same menu pointer lacks
    // the station group under type 3 and gains it, along with menuEntry10, under type 1.
    void menuFollowsANewLogin()
    {
        m_fixture->logIn(3);
        QVERIFY(m_fixture->openDashboard());
        DrawerSingleStation *menu = CHECKED_FOUND(openMenu());
        QVERIFY(!tile(menu, QStringLiteral("menuGroupStation")));
        m_fixture->logIn(1);
        QVERIFY(tile(menu, QStringLiteral("menuGroupStation")));
        QVERIFY(tile(menu, QStringLiteral("menuEntry10")));
    }

    void groupOpensAndCloses()
    {
        m_fixture->logIn(1);
        QVERIFY(m_fixture->openDashboard());
        DrawerSingleStation *menu = CHECKED_FOUND(openMenu());
        // Uses the system group, which exists for type 1.
        DrawerTile *header = CHECKED_CHILD(menu, DrawerTile, "menuGroupSystem");
        // menuEntry8 sits in the closed system group until the header is clicked.
        QVERIFY(!CHECKED_CHILD(menu, DrawerTile, "menuEntry8")->isVisible());
        QTest::mouseClick(header, Qt::LeftButton);
        QVERIFY(CHECKED_CHILD(menu, DrawerTile, "menuEntry8")->isVisible());
        // One header click reveals every entry of its group.
        QVERIFY(CHECKED_CHILD(menu, DrawerTile, "menuEntry10")->isVisible());
        // Space on the focused header closes it again.
        header->setFocus();
        // A key press on the focused header toggles the group just as a click does.
        QTest::keyClick(header, Qt::Key_Space);
        QVERIFY(!CHECKED_CHILD(menu, DrawerTile, "menuEntry8")->isVisible());
    }

    // Each row gives the group to open (empty for top-level entries), the entry, the index
    // expected in InboxController and the class name of the screen expected on top. In every row,
    // the index matches the digits of the entry's name.
    void entryPushesItsScreen_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("number");
        QTest::addColumn<QByteArray>("screenClass");

        const QString none;
        QTest::newRow("data and graphics")
            << none << QStringLiteral("menuEntry2") << 2 << QByteArray("DownloadedRecordsScreen");
        QTest::newRow("live streaming") << none << QStringLiteral("menuEntry5") << 5
                                        << QByteArray("CameraStreamScreen");
        QTest::newRow("gallery") << none << QStringLiteral("menuEntry18") << 18 << QByteArray("ImageGalleryScreen");
        const QString station = QStringLiteral("menuGroupStation");
        QTest::newRow("station settings")
            << station << QStringLiteral("menuEntry0") << 0 << QByteArray("StationSettingsScreen");
        QTest::newRow("ravnet settings") << station << QStringLiteral("menuEntry1") << 1
                                         << QByteArray("RavnetSettingsScreen");
        QTest::newRow("setups") << station << QStringLiteral("menuEntry6") << 6 << QByteArray("Setup_List_Screen");
        QTest::newRow("alarm settings") << station << QStringLiteral("menuEntry7") << 7
                                        << QByteArray("AlarmSettingScreen");
        QTest::newRow("key/value tables")
            << station << QStringLiteral("menuEntry9") << 9 << QByteArray("KeyValueTableScreen");
        const QString system = QStringLiteral("menuGroupSystem");
        QTest::newRow("system settings") << system << QStringLiteral("menuEntry8") << 8
                                         << QByteArray("SystemSettingsScreen");
        QTest::newRow("software update") << system << QStringLiteral("menuEntry10") << 10
                                         << QByteArray("SoftwareUpdateScreen");
        const QString profile = QStringLiteral("menuGroupProfile");
        QTest::newRow("profile") << profile << QStringLiteral("menuEntry13") << 13 << QByteArray("ProfileSettings");
        QTest::newRow("users") << profile << QStringLiteral("menuEntry12") << 12
                               << QByteArray("DeviceUsersSettingsScreen");
        QTest::newRow("system logins") << QStringLiteral("menuGroupDeviceInteractions") << QStringLiteral("menuEntry14")
                                       << 14 << QByteArray("SystemLogsScreen");
        QTest::newRow("automations") << none << QStringLiteral("menuEntry16") << 16 << QByteArray("AutomationScreen");
    }

    void entryPushesItsScreen()
    {
        QFETCH(QString, group);
        QFETCH(QString, entry);
        QFETCH(int, number);
        QFETCH(QByteArray, screenClass);
        m_fixture->logIn(1);
        Device_Info_Screen *dashboard = m_fixture->openDashboard();
        QVERIFY(dashboard);
        choose(openMenu(), group, entry);
        // Choosing an entry stores its number as the selected index of the InboxController.
        QCOMPARE(m_fixture->app().context().holder<InboxController>().selectedIndex(), number);
        Navigator *navigator = m_fixture->navigator();
        QWidget *screen = navigator->currentScreen();
        // Compares the meta-object class name, so the rows name Q_OBJECT class names as they
        // stand.
        QCOMPARE(QByteArray(screen->metaObject()->className()), screenClass);
        // The navigator holds exactly three screens after one choice.
        QCOMPARE(navigator->screens().size(), 3);
        AppFixture::settle();
        // Once the event loop has settled, the drawer is gone from the dashboard, so choosing an
        // entry removes it.
        QVERIFY(!dashboard->findChild<SideDrawer *>());
        // A screen that reads the logger when it opens has done so: behind its loading dialog, or,
        // for the key/value tables and the setup list, in the page without one.
        QTRY_VERIFY(navigator->openDialogs().isEmpty());
        if (const auto *tables = qobject_cast<KeyValueTableScreen *>(screen)) {
            QTRY_VERIFY(!tables->isLoading());
        }
        if (const auto *setups = qobject_cast<Setup_List_Screen *>(screen)) {
            QTRY_VERIFY(!setups->isLoading());
        }
        // The request count is taken only after all loading has ended, so the later comparison
        // catches only requests caused by going back.
        const qsizetype requestsBefore = m_fixture->logger().requests().size();

        // Its back action returns to the dashboard, menu closed, without reading the logger again.
        QTest::mouseClick(CHECKED_CHILD(screen, GoBackButton), Qt::LeftButton);
        AppFixture::settle();
        // Going back lands on the same dashboard object, not a rebuilt one.
        QCOMPARE(navigator->currentScreen(), dashboard);
        QVERIFY(!dashboard->findChild<SideDrawer *>());
        QCOMPARE(m_fixture->logger().requests().size(), requestsBefore);
    }

    // The mark of the last choice survives closing the menu, returning to the dashboard, and a
    // logout followed by a new login.
    void lastChoiceMarkedAcrossOpenings()
    {
        m_fixture->logIn(1);
        QVERIFY(m_fixture->openDashboard());
        // Nothing is marked before the first choice of the run.
        DrawerSingleStation *menu = CHECKED_FOUND(openMenu());
        // A fresh fixture starts with no tile filled.
        QVERIFY(markedLines(menu).isEmpty());
        choose(menu, QStringLiteral("menuGroupStation"), QStringLiteral("menuEntry0"));
        // The screen is popped straight from the navigator, and settle lets the drawer's removal
        // finish before the menu is opened again.
        m_fixture->navigator()->pop();
        AppFixture::settle();

        menu = CHECKED_FOUND(openMenu());
        // Both the group header and the chosen entry carry the mark.
        QCOMPARE(markedLines(menu), (QStringList { QStringLiteral("menuGroupStation"), QStringLiteral("menuEntry0") }));
        // Marked, yet closed like every group of a new opening.
        QVERIFY(!CHECKED_CHILD(menu, DrawerTile, "menuEntry0")->isVisible());
        const ColorNotifire &theme = m_fixture->app().theme();
        // The chosen entry is filled with the theme's deercolore and inked solid black.
        QCOMPARE(CHECKED_CHILD(menu, DrawerTile, "menuEntry0")->fill(), std::optional<QColor>(theme.deercolore()));
        QCOMPARE(CHECKED_CHILD(menu, DrawerTile, "menuEntry0")->ink(), QColor(Qt::black));
        // An unchosen neighbour gets black with alpha 138, so it reads lighter than the chosen
        // entry.
        QCOMPARE(CHECKED_CHILD(menu, DrawerTile, "menuEntry1")->ink(), QColor(0, 0, 0, 138));

        // Only the chosen entry of a group is marked, not its neighbours.
        choose(menu, QStringLiteral("menuGroupProfile"), QStringLiteral("menuEntry13"));
        m_fixture->navigator()->pop();
        AppFixture::settle();
        menu = CHECKED_FOUND(openMenu());
        QCOMPARE(
            markedLines(menu), (QStringList { QStringLiteral("menuGroupProfile"), QStringLiteral("menuEntry13") }));

        // The mark outlives the login and the dashboard: a new session's menu finds the same holder.
        Device_Info_Screen *first = m_fixture->dashboard();
        SideDrawer::of(menu)->closeDrawer();
        // Exit is clicked only after the drawer has been closed.
        QTest::mouseClick(CHECKED_CHILD(first, QToolButton, "exitButton"), Qt::LeftButton);
        AppFixture::settle();
        // Type 2 still has the profile group, so the mark has a tile to land on.
        m_fixture->logIn(2);
        QVERIFY(m_fixture->openDashboard());
        menu = CHECKED_FOUND(openMenu());
        // The earlier choice of menuEntry13 is still marked after the new login.
        QCOMPARE(
            markedLines(menu), (QStringList { QStringLiteral("menuGroupProfile"), QStringLiteral("menuEntry13") }));
    }

    void themeSwitchKeepsTheMenuOpen()
    {
        m_fixture->logIn(1);
        QVERIFY(m_fixture->openDashboard());
        DrawerSingleStation *menu = CHECKED_FOUND(openMenu());
        ColorNotifire &theme = m_fixture->app().theme();
        auto *selector = CHECKED_CHILD(menu, ColorThemeSelector);
        // In light mode the menu's window colour is white.
        QCOMPARE(menu->palette().color(QPalette::Window), QColor(Qt::white));

        // Clicking the dark half turns on dark mode while the drawer stays open.
        QTest::mouseClick(selector->darkHalf(), Qt::LeftButton);
        QVERIFY(theme.isDarkMode());
        QVERIFY(SideDrawer::of(menu)->isOpen());
        // The menu repaints with a fixed dark window colour given as ARGB.
        QCOMPARE(menu->palette().color(QPalette::Window), QColor::fromRgba(0xFF1C1F2C));
        // In dark mode, ink becomes white with alpha 179.
        QCOMPARE(CHECKED_CHILD(menu, DrawerTile, "menuEntry2")->ink(), QColor(255, 255, 255, 179));
        // "Dark" while dark switches back to light.
        QTest::mouseClick(selector->darkHalf(), Qt::LeftButton);
        QVERIFY(!theme.isDarkMode());
        QVERIFY(SideDrawer::of(menu)->isOpen());
    }

    void tabStaysInTheMenu()
    {
        // Type 3 gives the short standard menu with the fewest tab stops.
        m_fixture->logIn(3);
        Device_Info_Screen *dashboard = m_fixture->openDashboard();
        QVERIFY(dashboard);
        DrawerSingleStation *menu = CHECKED_FOUND(openMenu());
        // Four lines and the two halves of the theme switch, then around again.
        QWidget *first = nullptr;
        // Seven presses: the first moves focus into the menu, and the next six pass the six stops
        // (four lines and the two theme halves) to wrap back to where the first press landed.
        for (int press = 0; press < 7; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // Focus must never leave the menu on any press.
            QVERIFY(menu->isAncestorOf(QApplication::focusWidget()));
            if (press == 0) {
                first = QApplication::focusWidget();
            }
        }
        QCOMPARE(QApplication::focusWidget(), first);
        // The menu button, which opened the drawer, does not keep focus while the drawer is open.
        QVERIFY(!CHECKED_CHILD(dashboard, QToolButton, "menuButton")->hasFocus());
    }

    void closingWithoutChoosing_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("escape") << true;
        QTest::newRow("click beside the menu") << false;
    }

    void closingWithoutChoosing()
    {
        QFETCH(bool, byEscape);
        m_fixture->logIn(1);
        Device_Info_Screen *dashboard = m_fixture->openDashboard();
        QVERIFY(dashboard);
        DrawerSingleStation *menu = CHECKED_FOUND(openMenu());
        SideDrawer *drawer = SideDrawer::of(menu);
        if (byEscape) {
            QTest::keyClick(CHECKED_CHILD(menu, DrawerTile, "menuEntry2"), Qt::Key_Escape);
        } else {
            // Clicks 10 px in from the drawer widget's right edge at half its height, which this
            // row uses as the point beside the menu.
            QTest::mouseClick(drawer, Qt::LeftButton, {}, QPoint(drawer->width() - 10, drawer->height() / 2));
        }
        QVERIFY(!drawer->isOpen());
        QCOMPARE(m_fixture->navigator()->currentScreen(), dashboard);
        // Closing without a choice leaves the selected index at -1.
        QCOMPARE(m_fixture->app().context().holder<InboxController>().selectedIndex(), -1);
    }
};

// QTEST_MAIN supplies main with a QApplication. The .moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestDrawerSingleStation)
#include "tst_drawer_single_station.moc"
