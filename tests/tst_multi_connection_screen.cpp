// The station list against its saved-stations database and fake loggers: the cards, the filter,
// the active switch, deleting, the workbook sheet, connecting to one station, and the side menu.

#include "support/checked_child.h"
#include "support/label_lookup.h"
#include "support/station_list_fixture.h"
#include "support/write_protection.h"

#include "components/color_theme_selector.h"
#include "components/map/tile_source.h"
#include "components/navigator.h"
#include "components/side_drawer.h"
#include "components/station_list/all_station_drawer.h"
#include "components/station_list/station_card.h"
#include "components/station_list/workbook_sheet.h"
#include "database/multi_connection_db_manager.h"
#include "helpers/station_texts.h"
#include "l10n/app_localizations.h"
#include "platform/recording_file_opener.h"
#include "providers/app_context.h"
#include "providers/device_manager_notifier.h"
#include "providers/inbox_controller.h"
#include "screens/device_info_screen.h"
#include "screens/multi_connection/map_screen.h"
#include "screens/multi_connection/multi_connection_screen.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTest>

namespace {

// Three station uuids that differ only in their last character; openThree gives them the stations
// Akarsu, Baraj Gölü and Çay.
const QString uuidA = QStringLiteral("0a1b2c3d-0000-4000-8000-00000000000a");
const QString uuidB = QStringLiteral("0a1b2c3d-0000-4000-8000-00000000000b");
const QString uuidC = QStringLiteral("0a1b2c3d-0000-4000-8000-00000000000c");
// More stations than the list makes cards for at once.
constexpr int longList = 40;

} // namespace

class TestMultiConnectionScreen : public QObject
{
    Q_OBJECT

private:
    // Rebuilt in init() for each test function and destroyed in cleanup(), so each test starts
    // with its own saved stations and screens.
    std::unique_ptr<StationListFixture> m_fixture;

    AppFixture &app() { return m_fixture->app(); }

    // Three saved stations; the first has two saved values.
    MultiConnectionScreen *openThree()
    {
        // Akarsu's second value uses code 99 and unit 999, which cardsShowTheSavedStations expects
        // to read "null". Baraj Gölü has the region "4-5-6", which the filter test matches with
        // "4-5". Çay's region has no dash and is shown as saved. Akarsu keeps the fixture's
        // default region, shown as Region:1 | Basin:2 | Number:3.
        m_fixture->save(StationListFixture::station(uuidA, QStringLiteral("XAB1"), QStringLiteral("Akarsu")),
            { { 3, 12.5, 1, QStringLiteral("Seviye"), uuidA }, { 99, 3.0, 999, QStringLiteral("Debi"), uuidA } });
        m_fixture->save(StationListFixture::station(uuidB, QStringLiteral("KB-02"), QStringLiteral("Baraj Gölü"),
            QStringLiteral("10.0.0.2"), QStringLiteral("4-5-6")));
        m_fixture->save(StationListFixture::station(
            uuidC, QStringLiteral("Y_33"), QStringLiteral("Çay"), QStringLiteral("10.0.0.3"), QStringLiteral("Doğu")));
        return m_fixture->openScreen();
    }

    static QStringList names(MultiConnectionScreen *screen) { return StationListFixture::shownNames(screen); }

    static void typeFilter(MultiConnectionScreen *screen, const QString &text)
    {
        // Selects all first, so the typed text replaces whatever the field held. For empty text,
        // keyClicks types nothing, so a Backspace deletes the selection and the field ends up
        // empty either way; settle then lets the list apply the filter.
        auto *field = CHECKED_CHILD(screen, QLineEdit, "filterText");
        field->selectAll();
        QTest::keyClicks(field, text);
        if (text.isEmpty()) {
            QTest::keyClick(field, Qt::Key_Backspace);
        }
        AppFixture::settle();
    }

    static void toggleFilterSection(MultiConnectionScreen *screen)
    {
        // Clicks the section's header. Each call flips the section open or closed, and the tests
        // open it before typing.
        AppFixture::click(CHECKED_CHILD(screen, QWidget, "filterSection"), QStringLiteral("sectionHeader"));
    }

private Q_SLOTS:
    void init() { m_fixture = std::make_unique<StationListFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void elapsedText_data()
    {
        // Below 60 minutes the count is shown as it is, negative too; 90 minutes gives 1.5 hour
        // and 3312 minutes 2.3 day. With one decimal, the last minute of a unit already shows
        // rounded up: 1439 minutes gives 24.0 hour and 10079 gives 7.0 day. Seven years gives a
        // fixed text, the same in both locales.
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("turkish");
        QTest::newRow("ahead") << qint64(-5) << QStringLiteral("-5 minutes") << QStringLiteral("-5 dakika");
        QTest::newRow("now") << qint64(0) << QStringLiteral("0 minutes") << QStringLiteral("0 dakika");
        QTest::newRow("59 minutes") << qint64(59) << QStringLiteral("59 minutes") << QStringLiteral("59 dakika");
        QTest::newRow("an hour") << qint64(60) << QStringLiteral("1.0 hour") << QStringLiteral("1.0 saat");
        QTest::newRow("90 minutes") << qint64(90) << QStringLiteral("1.5 hour") << QStringLiteral("1.5 saat");
        QTest::newRow("last minute of a day")
            << qint64(1439) << QStringLiteral("24.0 hour") << QStringLiteral("24.0 saat");
        QTest::newRow("a day") << qint64(1440) << QStringLiteral("1.0 day") << QStringLiteral("1.0 gün");
        QTest::newRow("3312 minutes") << qint64(3312) << QStringLiteral("2.3 day") << QStringLiteral("2.3 gün");
        QTest::newRow("last minute of a week")
            << qint64(10079) << QStringLiteral("7.0 day") << QStringLiteral("7.0 gün");
        QTest::newRow("a week") << qint64(10080) << QStringLiteral("0.2 month") << QStringLiteral("0.2 ay");
        QTest::newRow("seven months") << qint64(302400) << QStringLiteral("0.6 year") << QStringLiteral("0.6 yıl");
        QTest::newRow("seven years") << qint64(3679200) << QStringLiteral("çok uzun zaman")
                                     << QStringLiteral("çok uzun zaman");
    }

    void elapsedText()
    {
        QFETCH(qint64, minutes);
        QFETCH(QString, english);
        QFETCH(QString, turkish);
        // English first, as the app starts; then the same minutes with the context switched to
        // Turkish.
        QCOMPARE(StationTexts::elapsedText(minutes), english);
        app().context().setLocale(QStringLiteral("tr"));
        QCOMPARE(StationTexts::elapsedText(minutes), turkish);
    }

    void minutesAreCutTowardsZero()
    {
        const QDateTime now(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC);
        // Seconds are cut towards zero: 119 s back is 1.98 minutes, giving 1; 299 s ahead is
        // -4.98, giving -4, not -5.
        QCOMPARE(StationTexts::minutesBetween(now.addSecs(-119), now), qint64(1));
        QCOMPARE(StationTexts::minutesBetween(now.addSecs(299), now), qint64(-4));
    }

    void qduRbnText_data()
    {
        // The text is split at its dashes into region, basin and number. With only two parts the
        // number stays empty, and without a dash the text is shown unchanged.
        QTest::addColumn<QString>("qduRbn");
        QTest::addColumn<QString>("shown");
        QTest::newRow("three parts") << QStringLiteral("12-3-45") << QStringLiteral("Region:12 | Basin:3 | Number:45");
        QTest::newRow("zeros") << QStringLiteral("0-0-0") << QStringLiteral("Region:0 | Basin:0 | Number:0");
        QTest::newRow("two parts") << QStringLiteral("12-3") << QStringLiteral("Region:12 | Basin:3 | Number:");
        QTest::newRow("no dash") << QStringLiteral("12") << QStringLiteral("12");
    }

    void qduRbnText()
    {
        QFETCH(QString, qduRbn);
        QFETCH(QString, shown);
        QCOMPARE(StationTexts::qduRbnText(qduRbn), shown);
    }

    void cardsShowTheSavedStations()
    {
        MultiConnectionScreen *screen = openThree();
        // The cards come in the order the stations were saved.
        QCOMPARE(names(screen),
            (QStringList { QStringLiteral("Akarsu"), QStringLiteral("Baraj Gölü"), QStringLiteral("Çay") }));
        StationCard *card = StationListFixture::card(screen, QStringLiteral("Akarsu"));
        QVERIFY(card);
        QCOMPARE(labelText(*card, "activeState"), QStringLiteral("Active"));
        // The badge texts come from the fixture's station values; the badges' accessible names are
        // checked too.
        QCOMPARE(labelText(*card, "gsmBadgeText"), QStringLiteral("%60"));
        QCOMPARE(labelText(*card, "batteryBadgeText"), QStringLiteral("%40"));
        QCOMPARE(CHECKED_CHILD(card, QWidget, "gsmBadge")->accessibleName(), QStringLiteral("GSM"));
        QCOMPARE(CHECKED_CHILD(card, QWidget, "batteryBadge")->accessibleName(), QStringLiteral("Battery"));
        QCOMPARE(labelText(*card, "stationCode"), QStringLiteral("Station Code : XAB1"));
        QCOMPARE(labelText(*card, "stationRegion"), QStringLiteral("Region:1 | Basin:2 | Number:3"));
        // Only the end of the status line is fixed, since the elapsed part depends on the current
        // time.
        QVERIFY(labelText(*card, "statusLine").endsWith(QStringLiteral(" ago updated")));
        QCOMPARE(labelTexts(*card, "valueChannel"), (QStringList { QStringLiteral("Seviye"), QStringLiteral("Debi") }));
        // Value tiles come in saved order, and 3.0 keeps its decimal.
        QCOMPARE(labelTexts(*card, "valueNumber"), (QStringList { QStringLiteral("12.5"), QStringLiteral("3.0") }));
        // A code or unit the tables lack reads "null".
        const QString time = QDateTime(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC)
                                 .toLocalTime()
                                 .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        // The second value's time is shown in local time, followed by its unknown unit as "null".
        QCOMPARE(labelTexts(*card, "valueTimeAndUnit").value(1), time + QStringLiteral(" null"));
        QCOMPARE(labelTexts(*card, "valueCode").value(1), QStringLiteral("null"));
        // Çay's region has no dash, so it is shown as saved.
        QCOMPARE(labelText(*CHECKED_FOUND(StationListFixture::card(screen, QStringLiteral("Çay"))), "stationRegion"),
            QStringLiteral("Doğu"));
    }

    // A collection refreshes every card at each page of any station; the other cards' values must
    // stay on the screen meanwhile, not be made anew and wait for the event loop to be shown.
    void valuesStayWhileAnotherCardChanges()
    {
        MultiConnectionScreen *screen = openThree();
        StationCard *card = StationListFixture::card(screen, QStringLiteral("Akarsu"));
        QVERIFY(card);
        const QList<QFrame *> tiles = card->findChildren<QFrame *>(QStringLiteral("instantValueTile"));
        QCOMPARE(tiles.size(), 2);
        // A QPointer becomes null if the tile is deleted, so the checks below tell a kept tile
        // from a remade one.
        QPointer<QFrame> firstTile = tiles.first();
        QVERIFY(firstTile->isVisible());

        StationCard *other = CHECKED_FOUND(StationListFixture::card(screen, QStringLiteral("Baraj Gölü")));
        // Changes another card's status and refreshes every card, as a collection does. With no
        // settle in between, the first tile must still exist and be visible, and its numbers
        // unchanged.
        other->entry()->statusMessage = QStringLiteral("Downloading Data ...42 %");
        for (StationCard *each : screen->findChildren<StationCard *>()) {
            each->refresh();
        }
        QVERIFY(firstTile);
        QVERIFY(firstTile->isVisible());
        QCOMPARE(labelTexts(*card, "valueNumber"), (QStringList { QStringLiteral("12.5"), QStringLiteral("3.0") }));

        // A changed value is shown.
        card->entry()->instantValues.first().value = 13.25;
        // A changed value, by contrast, must reach its tile: 13.25 is shown with both decimals
        // next to the unchanged 3.0.
        card->refresh();
        AppFixture::settle();
        QCOMPARE(labelTexts(*card, "valueNumber"), (QStringList { QStringLiteral("13.25"), QStringLiteral("3.0") }));
    }

    void filter_data()
    {
        // Matching is a case-insensitive substring search over code, name and region: "ab" finds
        // XAB1, "BARAJ" finds Baraj Gölü, and "4-5" finds its region, while "a" occurs in all
        // three. Empty text shows every station.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");
        const QString a = QStringLiteral("Akarsu");
        const QString b = QStringLiteral("Baraj Gölü");
        const QString c = QStringLiteral("Çay");
        QTest::newRow("part of a code, any case") << QStringLiteral("ab") << QStringList { a };
        QTest::newRow("part of a name, any case") << QStringLiteral("BARAJ") << QStringList { b };
        QTest::newRow("region text") << QStringLiteral("4-5") << QStringList { b };
        QTest::newRow("shared by several") << QStringLiteral("a") << QStringList { a, b, c };
        QTest::newRow("nothing matches") << QStringLiteral("zz") << QStringList {};
        QTest::newRow("empty text") << QString() << QStringList { a, b, c };
    }

    void filter()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        // Opens the filter section, types the text, and compares the shown names in order.
        MultiConnectionScreen *screen = openThree();
        toggleFilterSection(screen);
        typeFilter(screen, text);
        QCOMPARE(names(screen), shown);
    }

    // A long list is made a few cards a frame; what is done to it meanwhile acts on every saved
    // station, and once made the list is whole: every card there once, named, in order.
    void longListWhileCardsAreMade_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("closeFilter");
        QTest::addColumn<QStringList>("shown");
        // Names are zero-padded, Station 01 to Station 40, so "station 3" matches the ten from 30
        // to 39. "k-40" is expected to find only the last station, whose card may not exist yet
        // when the filter is typed; closing the filter brings every station back.
        QStringList all;
        for (int number = 1; number <= longList; ++number) {
            all.append(QStringLiteral("Station %1").arg(number, 2, 10, QLatin1Char('0')));
        }
        QStringList thirties;
        for (const QString &name : std::as_const(all)) {
            if (name.startsWith(QStringLiteral("Station 3"))) {
                thirties.append(name);
            }
        }
        QTest::newRow("left alone") << QString() << false << all;
        QTest::newRow("filtered") << QStringLiteral("station 3") << false << thirties;
        QTest::newRow("filtered by a later station's code") << QStringLiteral("k-40") << false
                                                           << QStringList { all.last() };
        QTest::newRow("filtered, then the filter closed") << QStringLiteral("station 3") << true << all;
    }

    void longListWhileCardsAreMade()
    {
        QFETCH(QString, filter);
        QFETCH(bool, closeFilter);
        QFETCH(QStringList, shown);
        // Saves forty stations, then opens the screen without waiting, so the filter below is
        // typed while cards are still being made.
        StationListFixture::saveNumbered(longList);
        MultiConnectionScreen *screen = m_fixture->openScreenWhileCardsAreMade();
        if (!filter.isEmpty()) {
            toggleFilterSection(screen);
            typeFilter(screen, filter);
        }
        if (closeFilter) {
            toggleFilterSection(screen);
        }
        // Waits until loading ends, then checks that the names come in order and that each shown
        // name has a card carrying that accessible name.
        QTRY_VERIFY(!screen->isLoading());
        AppFixture::settle();
        QCOMPARE(names(screen), shown);
        for (const QString &name : std::as_const(shown)) {
            StationCard *card = StationListFixture::card(screen, name);
            QVERIFY2(card, qPrintable(name));
            QCOMPARE(card->accessibleName(), name);
        }
    }

    // The map gets the stations the filtered list shows.
    void mapShowsTheFilteredStations()
    {
        // Points the tile source at a local address so the map fetches no tiles from the network.
        QSettings().setValue(TileSource::urlTemplateKey(), QStringLiteral("http://127.0.0.1:9/{z}/{x}/{y}.png"));
        MultiConnectionScreen *screen = openThree();
        toggleFilterSection(screen);
        typeFilter(screen, QStringLiteral("BARAJ"));
        // With the filter at "BARAJ", the map opened from the list gets one object, Baraj Gölü.
        AppFixture::click(screen, QStringLiteral("mapButton"));
        auto *map = qobject_cast<MapScreen *>(m_fixture->app().navigator()->currentScreen());
        QVERIFY(map);
        QCOMPARE(map->mapObjects().size(), 1);
        QCOMPARE(map->mapObjects().constFirst().station.station.stationName, QStringLiteral("Baraj Gölü"));
    }

    void closingTheFilterShowsEveryStationAndClearsTheText()
    {
        MultiConnectionScreen *screen = openThree();
        toggleFilterSection(screen);
        // "zz" hides every card; closing the section then shows all three and empties the field.
        typeFilter(screen, QStringLiteral("zz"));
        QVERIFY(names(screen).isEmpty());
        toggleFilterSection(screen);
        QCOMPARE(names(screen).size(), 3);
        QVERIFY(CHECKED_CHILD(screen, QLineEdit, "filterText")->text().isEmpty());
    }

    void activeSwitchIsSaved()
    {
        MCStation passive = StationListFixture::station(uuidA, QStringLiteral("XAB1"), QStringLiteral("Akarsu"));
        // Saved passive, so the card starts as Passive.
        passive.isActive = 0;
        m_fixture->save(passive);
        MultiConnectionScreen *screen = m_fixture->openScreen();
        StationCard *card = CHECKED_FOUND(StationListFixture::card(screen, QStringLiteral("Akarsu")));
        QCOMPARE(labelText(*card, "activeState"), QStringLiteral("Passive"));

        // Each click flips the state on the card, in the saved row and in the screen's station
        // list; the second click saves 0 again.
        AppFixture::click(card, QStringLiteral("activeSwitch"));
        QCOMPARE(labelText(*card, "activeState"), QStringLiteral("Active"));
        QCOMPARE(m_fixture->savedStations().value(0).isActive, 1);
        QVERIFY(screen->stations().first()->isActive);

        AppFixture::click(card, QStringLiteral("activeSwitch"));
        QCOMPARE(m_fixture->savedStations().value(0).isActive, 0);
    }

    void deleteAsksFirst()
    {
        MultiConnectionScreen *screen = openThree();
        // Delete asks first; cancelling keeps both the cards and the saved rows.
        AppFixture::click(StationListFixture::card(screen, QStringLiteral("Akarsu")), QStringLiteral("deleteButton"));
        QCOMPARE(app().dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupTitle")),
            QStringLiteral("Are you sure"));
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("cancelButton"));
        QCOMPARE(names(screen).size(), 3);
        QCOMPARE(m_fixture->savedStations().size(), 3);
    }

    void deleteRemovesTheStationAndItsValues()
    {
        MultiConnectionScreen *screen = openThree();
        toggleFilterSection(screen);
        // Narrows the list to Akarsu before deleting it.
        typeFilter(screen, QStringLiteral("xab"));
        AppFixture::click(StationListFixture::card(screen, QStringLiteral("Akarsu")), QStringLiteral("deleteButton"));
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        // Waits for the deletion's loading dialog; no error popup may follow.
        app().waitForLoadingDialogs();

        QVERIFY(!app().dialog(QStringLiteral("errorPopup")));
        // The filter no longer applies: every remaining station shows.
        QCOMPARE(names(screen), (QStringList { QStringLiteral("Baraj Gölü"), QStringLiteral("Çay") }));
        // Akarsu's two values go with it, and they were the only saved values, so none are left.
        QCOMPARE(m_fixture->savedStations().size(), 2);
        QVERIFY(m_fixture->savedValues().isEmpty());

        // A station without saved values goes just as well.
        AppFixture::click(StationListFixture::card(screen, QStringLiteral("Çay")), QStringLiteral("deleteButton"));
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        app().waitForLoadingDialogs();
        QVERIFY(!app().dialog(QStringLiteral("errorPopup")));
        QCOMPARE(names(screen), QStringList { QStringLiteral("Baraj Gölü") });
    }

    void workbookSheet_data()
    {
        // Either no workbook, or an empty file at the path the list looks for: the Excel folder
        // under the documents path, named code, underscore, uuid.
        QTest::addColumn<bool>("written");
        QTest::newRow("no workbook yet") << false;
        QTest::newRow("workbook written") << true;
    }

    void workbookSheet()
    {
        QFETCH(bool, written);
        MultiConnectionScreen *screen = openThree();
        const QString path = QDir(app().environment().documentsPath())
                                 .filePath(QStringLiteral("stelvane/Excel/KB-02_") + uuidB + QStringLiteral(".xlsx"));
        if (written) {
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QFile file(path);
            // An empty file is enough, since the opener only records the path.
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        StationCard *card = CHECKED_FOUND(StationListFixture::card(screen, QStringLiteral("Baraj Gölü")));
        // A click near the card's top edge selects the card and opens the workbook sheet.
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, 8));
        AppFixture::settle();
        QVERIFY(card->entry()->isSelected);
        PopupDialog *sheet = app().dialog(QStringLiteral("workbookSheet"));
        QVERIFY(sheet);
        auto *row = CHECKED_CHILD(sheet, QPushButton, "workbookRow");
        // The row is named after the station code, KB-02.
        QVERIFY(row->text().endsWith(QStringLiteral("/KB-02")));

        AppFixture::click(sheet, QStringLiteral("workbookRow"));
        // With the file present it goes to the opener and no notice appears; without it nothing is
        // opened and an info popup says so.
        if (written) {
            QCOMPARE(m_fixture->opener().openedPaths(), QStringList { path });
            QVERIFY(!app().dialog(QStringLiteral("infoPopup")));
        } else {
            QVERIFY(m_fixture->opener().openedPaths().isEmpty());
            QCOMPARE(app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupMessage")),
                QStringLiteral("No downloaded data found, try downloading data"));
            QCOMPARE(app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupTitle")),
                QStringLiteral("Attention"));
        }
    }

    void workbookRowNameIsTheCodeUpToItsFirstUnderscore()
    {
        // The name is cut at the code's first underscore: Y_33 gives "/Y", not "/Y_33".
        QCOMPARE(WorkbookSheet::rowName(
                     QStringLiteral("/home/u/Documents/stelvane/Excel/Y_33_") + uuidC + QStringLiteral(".xlsx")),
            QStringLiteral("/Y"));
    }

    void manualConnectionOpensTheDashboard()
    {
        // A fake logger with the station's code, name and uuid; stationOf turns it into a saved
        // station that points at the logger.
        FakeLogger &logger = m_fixture->addLogger(QStringLiteral("KB-07"), QStringLiteral("Köprü"), uuidA);
        m_fixture->save(StationListFixture::stationOf(logger));
        MultiConnectionScreen *screen = m_fixture->openScreen();
        AppFixture::click(StationListFixture::card(screen, QStringLiteral("Köprü")), QStringLiteral("connectButton"));
        // Connecting logs in and pushes the dashboard. The device notifier then holds the logger's
        // address, the user name "operator" and the user type 2.
        QTRY_VERIFY(qobject_cast<Device_Info_Screen *>(app().navigator()->currentScreen()));
        DeviceManagerNotifier &device = app().context().deviceManagerNotifier();
        QCOMPARE(device.ip(), std::optional(logger.address()));
        QCOMPARE(device.username(), std::optional(QStringLiteral("operator")));
        QCOMPARE(device.userType(), std::optional(2));

        // The dashboard's exit comes back to the list.
        auto *dashboard = CHECKED_FOUND(qobject_cast<Device_Info_Screen *>(app().navigator()->currentScreen()));
        // Waits for the dashboard to finish loading before pressing its exit, which must return to
        // this list.
        QTRY_VERIFY(!dashboard->isLoading());
        AppFixture::click(dashboard, QStringLiteral("exitButton"));
        QCOMPARE(app().navigator()->currentScreen(), screen);
    }

    void failedManualConnectionMarksTheCard_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("message");
        // A reachable logger refuses the wrong password with its login message; a stopped one
        // gives the connection error.
        QTest::newRow("wrong password") << true << QStringLiteral("Kullanıcı adı veya şifre hatalı");
        QTest::newRow("unreachable") << false << QStringLiteral("Bağlantı hatası!");
    }

    void failedManualConnectionMarksTheCard()
    {
        QFETCH(bool, reachable);
        QFETCH(QString, message);
        FakeLogger &logger = m_fixture->addLogger(QStringLiteral("KB-07"), QStringLiteral("Köprü"), uuidA);
        MCStation station = StationListFixture::stationOf(logger);
        station.password = QStringLiteral("wrong");
        if (!reachable) {
            logger.stop();
        }
        m_fixture->save(station);
        MultiConnectionScreen *screen = m_fixture->openScreen();
        AppFixture::click(StationListFixture::card(screen, QStringLiteral("Köprü")), QStringLiteral("connectButton"));
        app().waitForLoadingDialogs();

        // The failure stays on the list: an error popup with the message, the same message as the
        // card's status, and the station marked with an error.
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")),
            QStringLiteral("Failed to Login."));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")), message);
        QCOMPARE(app().navigator()->currentScreen(), screen);
        QCOMPARE(StationListFixture::statusOf(screen, QStringLiteral("Köprü")), message);
        QVERIFY(screen->stations().first()->hasError);
    }

    // A successful connection after a failed one takes the red mark and the failure's text off the card.
    void successfulManualConnectionClearsAnEarlierFailure()
    {
        FakeLogger &logger = m_fixture->addLogger(QStringLiteral("KB-07"), QStringLiteral("Köprü"), uuidA);
        // The authentication path answers 401 only once, so the first connect fails and the second
        // succeeds.
        FakeFault refused = FakeFault::status(401, { { "msg", "Kullanıcı adı veya şifre hatalı" } });
        refused.times = 1;
        logger.setFault(QStringLiteral("/api/v1/authentication"), refused);
        m_fixture->save(StationListFixture::stationOf(logger));
        MultiConnectionScreen *screen = m_fixture->openScreen();
        AppFixture::click(StationListFixture::card(screen, QStringLiteral("Köprü")), QStringLiteral("connectButton"));
        app().waitForLoadingDialogs();
        QVERIFY(screen->stations().first()->hasError);
        // Closes the first failure's popup before connecting again.
        app().pressDialogButton(QStringLiteral("errorPopup"), QStringLiteral("understandButton"));

        AppFixture::click(StationListFixture::card(screen, QStringLiteral("Köprü")), QStringLiteral("connectButton"));
        QTRY_VERIFY(qobject_cast<Device_Info_Screen *>(app().navigator()->currentScreen()));
        // The successful login clears the mark; after the dashboard is popped, the status line
        // shows the elapsed time again.
        QVERIFY(!screen->stations().first()->hasError);
        QVERIFY(app().navigator()->pop());
        AppFixture::settle();
        QVERIFY(StationListFixture::statusOf(screen, QStringLiteral("Köprü")).endsWith(QStringLiteral("ago updated")));
    }

    // A saved-stations file that cannot be opened is named with its reason, not as a matter of
    // permissions.
    void unusableDatabaseNamesItsReason_data()
    {
        // Two ways the file cannot be opened: a plain file where the databases folder must be
        // created, and 4096 bytes of 'x' where the database belongs, which SQLite reports as not a
        // database. <documents> in the expected reason is replaced by the real path when the test
        // runs.
        QTest::addColumn<QString>("blocker");
        QTest::addColumn<QString>("reason");

        QTest::newRow("a file where the folder belongs")
            << QStringLiteral("stelvane/databases")
            << QStringLiteral("The folder %1 could not be created")
                   .arg(QDir::toNativeSeparators(QStringLiteral("<documents>/stelvane/databases/multi_connection")));
        QTest::newRow("a damaged file") << QStringLiteral("stelvane/databases/multi_connection/multi_connection.db")
                                        << QStringLiteral("file is not a database");
    }

    void unusableDatabaseNamesItsReason()
    {
        QFETCH(QString, blocker);
        QFETCH(QString, reason);

        const QDir documents(app().environment().documentsPath());
        const QString path = documents.filePath(blocker);
        // Creates the blocker's parent folders and writes the blocker before any screen opens the
        // database.
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        file.close();

        MultiConnectionScreen *screen = m_fixture->openScreen();
        // No cards, and the error popup gives the fixed first line followed by the reason.
        QVERIFY(names(screen).isEmpty());
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("The saved stations database could not be opened:\n")
                + QString(reason).replace(QStringLiteral("<documents>"), QDir::toNativeSeparators(documents.path())));
    }

    // A saved-stations file in a folder that cannot be written is read all the same, and the user
    // is told that changes cannot be saved.
    void readOnlyDatabaseIsRead()
    {
        StationListFixture::save(StationListFixture::station(
            QStringLiteral("u-1"), QStringLiteral("XAB1"), QStringLiteral("Akarsu")));
        // The station is saved before its folder is made read-only; where folders cannot be
        // protected, the test is skipped.
        const QString folder = QFileInfo(MultiConnectionDBManager::dbPath()).absolutePath();
        WriteProtection protection({ folder });
        if (!protection.holds()) {
            QSKIP("Folders cannot be write-protected here.");
        }

        MultiConnectionScreen *screen = m_fixture->openScreen();
        QCOMPARE(names(screen), QStringList { QStringLiteral("Akarsu") });
        // An info popup, not an error, since the list can still be shown.
        QCOMPARE(app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupTitle")), QStringLiteral("Attention"));
        QVERIFY(app()
                    .dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupMessage"))
                    .startsWith(QStringLiteral("The saved stations database can only be read; changes cannot be saved:\n")));
        QCOMPARE(app().dialog(QStringLiteral("errorPopup")), nullptr);
    }

    void readOnlyDatabaseKeepsTheList_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");

        // Each expected message has three lines: what failed, what is kept, and this shared
        // reason.
        const QString why = QStringLiteral("The saved stations database can only be read; changes cannot be saved.");
        QTest::newRow("active switch") << QStringLiteral("activeSwitch")
                                       << QStringLiteral("The station's state could not be saved.\n"
                                                         "The station keeps the state it was saved with.\n")
                + why;
        QTest::newRow("delete") << QStringLiteral("deleteButton")
                                << QStringLiteral(
                                       "Error deleting the station\nThe station stays saved and on the list.\n")
                + why;
    }

    // A change the file cannot take is not shown as made: the switch goes back, a deleted station
    // comes back, and the user is told in words what did not happen, what is kept and why; the
    // list opens again as it was.
    void readOnlyDatabaseKeepsTheList()
    {
        QFETCH(QString, button);
        QFETCH(QString, message);
        StationListFixture::save(StationListFixture::station(uuidA, QStringLiteral("XAB1"), QStringLiteral("Akarsu")));
        StationListFixture::save(StationListFixture::station(uuidB, QStringLiteral("B-2"), QStringLiteral("Baraj")));
        const QString folder = QFileInfo(MultiConnectionDBManager::dbPath()).absolutePath();
        WriteProtection protection({ folder });
        if (!protection.holds()) {
            QSKIP("Folders cannot be write-protected here.");
        }

        MultiConnectionScreen *screen = m_fixture->openScreen();
        // Dismisses the read-only notice shown on opening before trying the change.
        app().pressDialogButton(QStringLiteral("infoPopup"), QStringLiteral("understandButton"));
        AppFixture::click(StationListFixture::card(screen, QStringLiteral("Akarsu")), button);
        // Delete asks first, so the change is tried only after confirming.
        if (button == QStringLiteral("deleteButton")) {
            app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        }
        app().waitForLoadingDialogs();

        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), QStringLiteral("Error"));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")), message);
        app().pressDialogButton(QStringLiteral("errorPopup"), QStringLiteral("understandButton"));
        // After the error the list is as before: both stations, with Akarsu still Active and its
        // switch checked on the card and in the screen's model.
        QCOMPARE(names(screen), (QStringList { QStringLiteral("Akarsu"), QStringLiteral("Baraj") }));
        StationCard *card = CHECKED_FOUND(StationListFixture::card(screen, QStringLiteral("Akarsu")));
        QCOMPARE(labelText(*card, "activeState"), QStringLiteral("Active"));
        QVERIFY(CHECKED_CHILD(card, QAbstractButton, "activeSwitch")->isChecked());
        QVERIFY(screen->stations().first()->isActive);

        // Opening the screen again reads the file: still two stations, the first still active.
        m_fixture->openScreen();
        QCOMPARE(StationListFixture::savedStations().size(), 2);
        QCOMPARE(StationListFixture::savedStations().value(0).isActive, 1);
    }

    void drawerSwitchesTheTheme_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("half");
        QTest::newRow("light to dark") << false << QStringLiteral("lightThemeButton");
        QTest::newRow("dark to light") << true << QStringLiteral("darkThemeButton");
    }

    void drawerSwitchesTheTheme()
    {
        QFETCH(bool, dark);
        QFETCH(QString, half);
        // After isavalable(dark), clicking the named half of the theme selector must leave
        // isDarkMode at the opposite of dark.
        app().theme().isavalable(dark);
        MultiConnectionScreen *screen = m_fixture->openScreen();
        AppFixture::click(screen, QStringLiteral("menuButton"));
        // The drawer opened by the menu button is looked up under the navigator.
        auto *drawer = CHECKED_CHILD(app().navigator(), AllStationDrawer);
        // The selection holder exists for the single-station menu, its selection untouched.
        QCOMPARE(app().context().holder<InboxController>().selectedIndex(), -1);
        AppFixture::click(drawer, half);
        QCOMPARE(app().theme().isDarkMode(), !dark);
    }

    void exitReturnsHome()
    {
        MultiConnectionScreen *screen = m_fixture->openScreen();
        // The first screen in the navigator's stack is the home that the exit must return to.
        QWidget *home = app().navigator()->screens().first();
        AppFixture::click(screen, QStringLiteral("exitButton"));
        QCOMPARE(app().navigator()->currentScreen(), home);
    }
};

// QTEST_MAIN with a widget application, since the screens are widgets.
QTEST_MAIN(TestMultiConnectionScreen)
#include "tst_multi_connection_screen.moc"
