/*
 * Tests the map screen's behaviour: where it opens and which stations get markers, a check of
 * every station's alarm state against fake loggers, placing a dot, zooming to a station, the
 * station detail sheet, and how far the detail sheet's tab arrows stand out. Each test gets a
 * fresh AppFixture and a fake logger that serves map tiles. Its URL template goes into QSettings
 * in init, before any screen is built. Stations come from stationAt, and openMap builds the screen
 * and settles it. Small helpers read markers, status lines and colours by station index, and the
 * drawer and map objects share the same index order.
 */
#include "support/app_fixture.h"
#include "support/checked_child.h"
#include "support/contrast.h"
#include "support/texts.h"

#include "components/app_icons.h"
#include "components/dashboard/device_read_value.h"
#include "components/expansion_section.h"
#include "components/map/station_detail_sheet.h"
#include "components/map/station_map_drawer.h"
#include "components/map/station_photo_manager.h"
#include "components/map/tile_map_view.h"
#include "components/map/tile_source.h"
#include "components/navigator.h"
#include "components/side_drawer.h"
#include "components/switch_button.h"
#include "fake_logger.h"
#include "helpers/station_photos.h"
#include "routes/fake_status_state.h"
#include "screens/multi_connection/map_screen.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QLabel>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

// Registers Coordinate as a metatype so it can serve as a QTest data column and be read with
// QFETCH in opening.
Q_DECLARE_METATYPE(Coordinate)

namespace {

// Builds a station with fixed login details and an address that checkAlarms replaces when a
// station must answer. Only the position and the name vary.
MCStationOperation stationAt(double latitude, double longitude, const QString &name = QStringLiteral("Station"))
{
    MCStation station;
    station.isActive = 1;
    station.username = QStringLiteral("admin");
    station.password = QStringLiteral("secret");
    station.ip = QStringLiteral("127.0.0.1:1");
    station.stationCode = QStringLiteral("KB-01");
    station.stationName = name;
    station.qduRbn = QStringLiteral("1-2-3");
    station.gsmQuality = QStringLiteral("85");
    station.bataryVoltage = QStringLiteral("N/A");
    station.latitude = latitude;
    station.longitude = longitude;
    station.phoneNumber = QStringLiteral("+905551112233");
    // The last character of the uuid is a digit taken from qHash(name) % 10. Names whose hashes
    // share that remainder therefore get the same uuid.
    station.uuid = QStringLiteral("1b2c3d4e-5f60-4a7b-8c9d-0e1f2a3b4c5%1").arg(qHash(name) % 10);
    station.lastConnectionTime = QDateTime::fromSecsSinceEpoch(1'720'000'000, Qt::UTC);
    return MCStationOperation::fromStation(station, {});
}

bool near(const Coordinate &a, const Coordinate &b)
{
    // Compares both axes within 1e-9 degrees, because centres and click positions come back as
    // doubles computed by the map rather than as the literals given.
    return std::abs(a.latitude - b.latitude) < 1e-9 && std::abs(a.longitude - b.longitude) < 1e-9;
}

} // namespace

class TestMapScreen : public QObject
{
    Q_OBJECT

private:
    // Recreated for each test in init and dropped in cleanup, so no screen or dialog outlives a
    // test.
    std::unique_ptr<AppFixture> m_app;
    // The fake logger whose base URL becomes the tile URL template.
    std::unique_ptr<FakeLogger> m_tiles;

    MapScreen *openMap(const QList<MCStationOperation> &stations)
    {
        // Settling lets pending events run, so the drawer and markers exist before the test reads
        // them.
        auto *screen = m_app->openScreen(new MapScreen(stations));
        AppFixture::settle();
        return screen;
    }

    static QList<MapMarker> markers(MapScreen *screen) { return screen->mapView()->markers(); }

    static QImage icon(bool alarm)
    {
        // The expected marker picture: a flag in the alarm colour or a pin in the quiet colour, at
        // the screen's marker size. It is compared as a QImage, so markers must match pixel for
        // pixel.
        return (alarm ? AppIcons::flag(StationMapColors::alarm, MapScreen::markerSize)
                      : AppIcons::pin(StationMapColors::quiet, MapScreen::markerSize))
            .toImage();
    }

    // The status line of the station in the side panel; a missing one fails the test and reads as empty.
    static QString status(MapScreen *screen, int index)
    {
        const QLabel *line
            = CheckedChild::find<QLabel>(screen->drawerPanel(), QStringLiteral("stationStatus%1").arg(index));
        return line ? line->text() : QString();
    }

    static QColor statusColor(MapScreen *screen, int index)
    {
        // Uses the drawer's own colour rule on the map object at the same index as the drawer row.
        return StationMapDrawer::statusColor(screen->mapObjects().at(index));
    }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<AppFixture>(QStringLiteral("en"));
        m_tiles = std::make_unique<FakeLogger>();
        QVERIFY(m_tiles->start());
        // The {z}, {x} and {y} placeholders in the stored template point tile requests at the fake
        // logger.
        QSettings().setValue(TileSource::urlTemplateKey(), QString(m_tiles->baseUrl() + QStringLiteral("/tiles/{z}/{x}/{y}.png")));
    }

    void cleanup()
    {
        // The fixture and its screens are torn down before the tile server is.
        m_app.reset();
        m_tiles.reset();
    }

    void opening_data()
    {
        QTest::addColumn<QList<Coordinate>>("positions");
        QTest::addColumn<Coordinate>("center");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("markers");
        // The station at 0, 0 is left out. The centre is the mean of the other two, (39+41)/2 = 40
        // and (32+29)/2 = 30.5, at zoom 7 with 2 markers.
        QTest::newRow("mean of the placed stations")
            << QList<Coordinate> { { 39, 32 }, { 41, 29 }, { 0, 0 } } << Coordinate { 40, 30.5 } << 7.0 << 2;
        // With nothing placed, the map falls back to defaultCenter at zoom 6.75.
        QTest::newRow("no station placed") << QList<Coordinate> { { 0, 0 } } << MapScreen::defaultCenter << 6.75 << 0;
        QTest::newRow("no station at all") << QList<Coordinate> {} << MapScreen::defaultCenter << 6.75 << 0;
        // Only 0, 0 as a pair counts as unplaced. Latitude 0 with longitude 30 enters the mean,
        // (0+40)/2 = 20 and (30+32)/2 = 31, yet gets no marker.
        QTest::newRow("latitude 0 counts for the centre but gets no marker")
            << QList<Coordinate> { { 0, 30 }, { 40, 32 } } << Coordinate { 20, 31 } << 7.0 << 1;
    }

    // Where the map opens, and which stations get a marker.
    void opening()
    {
        QFETCH(QList<Coordinate>, positions);
        QFETCH(Coordinate, center);
        QFETCH(double, zoom);
        QFETCH(int, markers);
        QList<MCStationOperation> stations;
        for (const Coordinate &position : positions) {
            // The name is taken from the list size before appending, giving S0, S1 and so on.
            stations.append(stationAt(position.latitude, position.longitude, QStringLiteral("S%1").arg(stations.size())));
        }
        MapScreen *screen = openMap(stations);
        QVERIFY(near(screen->mapView()->center(), center));
        QCOMPARE(screen->mapView()->zoom(), zoom);
        QCOMPARE(this->markers(screen).size(), markers);
        for (const MapMarker &marker : this->markers(screen)) {
            // Before any check, every marker is the quiet pin.
            QCOMPARE(marker.icon.toImage(), icon(false));
        }
        // The drawer opens with the screen and lists every station.
        QVERIFY(screen->drawerPanel());
        // The anchored pattern counts only labels named stationName plus digits, one per station,
        // unplaced ones included.
        QCOMPARE(screen->drawerPanel()->findChildren<QLabel *>(QRegularExpression(QStringLiteral("^stationName\\d+$"))).size(),
            positions.size());
        QVERIFY(QFileInfo(StationPhotos::imageRoot()).isDir());
    }

    // Every station is checked at once: reading, then an alarm, none, or a failed check, which shows
    // like an alarm.
    void checkAlarms()
    {
        FakeLogger alarmed;
        FakeLogger quiet;
        FakeLogger gone;
        // All three loggers accept the same login as stationAt.
        for (FakeLogger *logger : { &alarmed, &quiet, &gone }) {
            QVERIFY(logger->start());
            logger->addUser(QStringLiteral("admin"), QStringLiteral("secret"), 1);
        }
        // The quiet logger reports an empty alarm list. The alarmed one keeps its default state.
        quiet.state().area<FakeStatusState>().alarms = nlohmann::ordered_json::array();
        // The address is read before stopping, so the third station points at a logger that no
        // longer answers.
        const QString goneAddress = gone.address();
        gone.stop();
        QList<MCStationOperation> stations { stationAt(39, 32, QStringLiteral("A")), stationAt(41, 29, QStringLiteral("B")),
            stationAt(40, 30, QStringLiteral("C")) };
        stations[0].station.ip = alarmed.address();
        stations[1].station.ip = quiet.address();
        stations[2].station.ip = goneAddress;
        MapScreen *screen = openMap(stations);

        auto *check = CHECKED_CHILD(screen->drawerPanel(), QAbstractButton, "checkAlarmsButton");
        CHECKED_CHILD(screen->drawerPanel(), ExpansionSection, "mapOptions")->setExpanded(true);
        QTest::mouseClick(check, Qt::LeftButton);
        // Right after the click, before any reply, every station already shows the reading text
        // and colour.
        for (int index = 0; index < 3; ++index) {
            QCOMPARE(status(screen, index), QStringLiteral("Reading alarm status"));
            QCOMPARE(statusColor(screen, index), StationMapColors::reading);
        }
        // Each station is waited on separately, starting with the failing one, so no particular
        // finishing order is assumed.
        QTRY_VERIFY(!screen->mapObjects().at(2).statusText.startsWith(QLatin1String("Reading")));
        QTRY_VERIFY(!screen->mapObjects().at(0).statusText.startsWith(QLatin1String("Reading")));
        QTRY_VERIFY(!screen->mapObjects().at(1).statusText.startsWith(QLatin1String("Reading")));

        const QStringList expected { QStringLiteral("Active Alarm"), QStringLiteral("No Active Alarm"),
            QStringLiteral("Alarm status could not be read") };
        // A failed read is treated as an alarm, so the third station gets the alarm colour and the
        // flag.
        const QList<bool> alarms { true, false, true };
        for (int index = 0; index < 3; ++index) {
            QCOMPARE(status(screen, index), expected.at(index));
            QCOMPARE(screen->mapObjects().at(index).hasAlarm, alarms.at(index));
            QCOMPARE(statusColor(screen, index), alarms.at(index) ? StationMapColors::alarm : StationMapColors::quiet);
            QCOMPARE(markers(screen).at(index).icon.toImage(), icon(alarms.at(index)));
        }
        // A failed station opens no dialog; it shows only in its status line.
        QVERIFY(m_app->navigator()->openDialogs().isEmpty());
    }

    void checkAlarmsWithoutStations()
    {
        MapScreen *screen = openMap({});
        CHECKED_CHILD(screen->drawerPanel(), ExpansionSection, "mapOptions")->setExpanded(true);
        // With no stations, the check opens an info popup instead of reading anything.
        AppFixture::click(screen->drawerPanel(), QStringLiteral("checkAlarmsButton"));
        QCOMPARE(CHECKED_FOUND(m_app->dialog(QStringLiteral("infoPopup")))->windowTitle(), QStringLiteral("Attention"));
        QCOMPARE(m_app->dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("You haven't added a station yet\nPlease try to add a station"));
    }

    // A click puts the dot only while "Put a Dot" is on; switched off it hides, on again it is back.
    void putDot()
    {
        MapScreen *screen = openMap({ stationAt(39, 32) });
        TileMapView *map = screen->mapView();
        CHECKED_CHILD(screen->drawerPanel(), ExpansionSection, "mapOptions")->setExpanded(true);
        // Turns putDot on. The drawer is then closed so the later clicks land on the map rather
        // than on the drawer.
        AppFixture::click(screen->drawerPanel(), QStringLiteral("putDotSwitch"));
        QVERIFY(screen->putDot());
        qobject_cast<SideDrawer *>(screen->drawerPanel()->parentWidget())->closeDrawer();
        AppFixture::settle();

        const QPoint place(40, 60);
        // Taken before the click so the dot can be compared with the map's own conversion of that
        // point.
        const Coordinate where = map->toCoordinate(place);
        QTest::mouseClick(map, Qt::LeftButton, {}, place);
        QVERIFY(screen->dotPosition());
        QVERIFY(near(*screen->dotPosition(), where));
        // Two markers: the station and the dot.
        QCOMPARE(markers(screen).size(), 2);

        screen->setPutDot(false);
        // Switching off hides the dot marker but keeps its position. A click while off does not
        // move it.
        QCOMPARE(markers(screen).size(), 1);
        QTest::mouseClick(map, Qt::LeftButton, {}, QPoint(80, 80));
        QVERIFY(near(*screen->dotPosition(), where));
        screen->setPutDot(true);
        QCOMPARE(markers(screen).size(), 2);
        // Switched on again, the dot returns as the last marker at its old position.
        QVERIFY(near(markers(screen).constLast().position, where));
    }

    // The zoom button moves to the station at zoom 18 and closes the drawer; a station without a
    // position goes to 0, 0.
    void zoomToStation()
    {
        MapScreen *screen = openMap({ stationAt(39, 32), stationAt(0, 0, QStringLiteral("Unplaced")) });
        AppFixture::click(screen->drawerPanel(), QStringLiteral("zoomToStationButton0"));
        QVERIFY(near(screen->mapView()->center(), { 39, 32 }));
        QCOMPARE(screen->mapView()->zoom(), 18.0);
        // A null drawer panel shows the drawer closed after the zoom, so it is reopened before the
        // second click.
        QVERIFY(!screen->drawerPanel());

        AppFixture::click(screen, QStringLiteral("mapDrawerButton"));
        AppFixture::click(screen->drawerPanel(), QStringLiteral("zoomToStationButton1"));
        // The unplaced station has no position of its own, so the map simply goes to 0, 0.
        QVERIFY(near(screen->mapView()->center(), { 0, 0 }));
    }

    void detailSheet_data()
    {
        QTest::addColumn<bool>("fromMarker");
        QTest::addColumn<QString>("photoTab");
        // The photo tab's title depends on whether the sheet was opened from the marker or the
        // drawer.
        QTest::newRow("from the marker") << true << QStringLiteral("İstasyon Map Foto");
        QTest::newRow("from the drawer") << false << QStringLiteral("İstasyon fotoğraf");
    }

    // The sheet shows the station's cards, its saved values and, once asked for, its photos.
    void detailSheet()
    {
        QFETCH(bool, fromMarker);
        QFETCH(QString, photoTab);
        MCStationOperation station = stationAt(39, 32, QStringLiteral("Köprübaşı"));
        // Two instant values. The test expects the second one's unit label to read "null".
        station.instantValues = { { 1, 12.5, 0, QStringLiteral("level"), station.station.uuid },
            { 0, 3.0, 999, QStringLiteral("flow"), station.station.uuid } };
        MapScreen *screen = openMap({ station });
        if (fromMarker) {
            qobject_cast<SideDrawer *>(screen->drawerPanel()->parentWidget())->closeDrawer();
            AppFixture::settle();
            // The marker is hit by converting the station's position to view pixels after the
            // drawer has closed.
            QTest::mouseClick(screen->mapView(), Qt::LeftButton, {}, screen->mapView()->toView({ 39, 32 }).toPoint());
        } else {
            AppFixture::click(screen->drawerPanel(), QStringLiteral("stationDetailButton0"));
        }
        AppFixture::settle();
        auto *sheet = qobject_cast<StationDetailSheet *>(m_app->navigator()->currentScreen());
        QVERIFY(sheet);
        QCOMPARE(CHECKED_CHILD(sheet, QLabel, "stationDetailTitle")->text(), QStringLiteral("Station"));
        QCOMPARE(sheet->tabs()->tabText(0), QStringLiteral("Station Detail"));
        QCOMPARE(sheet->tabs()->tabText(1), QStringLiteral("Station Instant Value"));
        QCOMPARE(sheet->tabs()->tabText(2), photoTab);
        // The GSM text "85" becomes 85.0, while the battery text "N/A" gives no value.
        QCOMPARE(CHECKED_CHILD(sheet, DeviceReadValue, "gsmCard")->value(), std::optional(85.0));
        QCOMPARE(CHECKED_CHILD(sheet, DeviceReadValue, "batteryCard")->value(), std::nullopt);

        QStringList numbers;
        QStringList units;
        for (QLabel *label : sheet->findChildren<QLabel *>(QStringLiteral("instantValueNumber"))) {
            numbers.append(label->text());
        }
        for (QLabel *label : sheet->findChildren<QLabel *>(QStringLiteral("instantValueUnit"))) {
            units.append(label->text());
        }
        // Numbers keep one decimal, so 3.0 shows as "3.0", not "3".
        QCOMPARE(numbers, (texts({ "12.5", "3.0" })));
        QCOMPARE(units.constLast(), QStringLiteral("null"));

        // The photo manager is created only once the photo tab is selected, and it is bound to the
        // station's uuid.
        QVERIFY(!sheet->photoManager());
        sheet->tabs()->setCurrentIndex(StationDetailSheet::photoTab);
        QVERIFY(sheet->photoManager());
        QCOMPARE(sheet->photoManager()->uuid(), station.station.uuid);
    }
    void detailSheetTabArrowsStandOut_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    // On a window too narrow for its tabs, the arrows that scroll them stand out from the page at
    // 3:1 in either mode, the one that cannot scroll further as well.
    void detailSheetTabArrowsStandOut()
    {
        QFETCH(bool, dark);
        // The theme mode is set from dark before the sheet is built.
        m_app->theme().isavalable(dark);
        StationDetailSheet sheet(stationAt(39, 32, QStringLiteral("Köprübaşı")), StationDetailSheet::Opener::Drawer);
        // A width of 360 pixels is too narrow for the three tab titles, so the tab bar shows its
        // two scroll arrows.
        sheet.resize(360, 640);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        const QList<QToolButton *> arrows = sheet.tabs()->tabBar()->findChildren<QToolButton *>();
        QCOMPARE(arrows.size(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(arrows.first()->isVisible() && arrows.last()->isVisible(), 5000);
        // At the start of the tab row, at least one arrow cannot scroll and is disabled. It must
        // still meet the bar.
        QVERIFY(!arrows.first()->isEnabled() || !arrows.last()->isEnabled());

        const QImage picture = sheet.grab().toImage();
        const QColor page = m_app->theme().bgcolore();
        for (const QToolButton *arrow : arrows) {
            const QRect area(arrow->mapTo(&sheet, QPoint(0, 0)), arrow->size());
            const int middle = area.center().y();
            // The button's fill is sampled 3 pixels inside its left edge, at mid height.
            const QColor fill = picture.pixelColor(area.left() + 3, middle);
            // The arrow on the button, and the button on the page by its fill or its edge.
            double glyph = 1.0;
            // Scans the button 4 pixels in from each side and keeps the strongest contrast against
            // the fill. It starts at 1.0, the lowest possible ratio.
            for (int y = area.top() + 4; y <= area.bottom() - 4; ++y) {
                for (int x = area.left() + 4; x <= area.right() - 4; ++x) {
                    glyph = std::max(glyph, contrastRatio(picture.pixelColor(x, y), fill));
                }
            }
            // The button stands out if either its fill or its leftmost edge pixel reaches the
            // ratio against the page background.
            const double button
                = std::max(contrastRatio(fill, page), contrastRatio(picture.pixelColor(area.left(), middle), page));
            const QString which = QStringLiteral("%1 arrow, %2")
                                      .arg(arrow->arrowType() == Qt::LeftArrow ? QStringLiteral("left") : QStringLiteral("right"),
                                          arrow->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"));
            // Both the arrow glyph and the button must reach at least 3:1. Each failure message
            // names the arrow, its state and the ratio measured.
            QVERIFY2(glyph >= 3.0, qPrintable(QStringLiteral("%1: the arrow %2").arg(which).arg(glyph)));
            QVERIFY2(button >= 3.0, qPrintable(QStringLiteral("%1: the button %2").arg(which).arg(button)));
        }
    }
};

QTEST_MAIN(TestMapScreen)
#include "tst_map_screen.moc"
