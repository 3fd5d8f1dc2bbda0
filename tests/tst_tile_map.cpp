/*
 * Tests the tile map: the Web Mercator projection, tile URLs and the source preference, which
 * tiles a TileMapView places and where, marker placement and hit-testing, and the TileLoader's
 * fetching, request cap, retry pauses and disk cache, ending with painting and gestures. Each test
 * gets a fresh TestEnvironment and a freshly started FakeLogger from init, and fakeSource points
 * tiles at that server's base URL. The server's record of requests lives as long as the test does,
 * so tileRequests counts fetches across several loaders in one test. Tests that change the retry
 * interval or the disk cache limit rely on cleanup to restore them for the next test.
 */
#include "support/test_environment.h"

#include "common/timer_intervals.h"
#include "components/map/tile_loader.h"
#include "components/map/tile_map_view.h"
#include "components/map/web_mercator.h"
#include "fake_logger.h"
#include "l10n/app_localizations.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

// Registered so that QFETCH and addColumn can carry these types, and so that a QSignalSpy argument
// can be read back with value<Coordinate>().
Q_DECLARE_METATYPE(Coordinate)
Q_DECLARE_METATYPE(FakeFault)

namespace {

// An opaque red square used as a marker picture; markerPositions and gestures both use a 30 pixel
// one.
QPixmap square(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::red);
    return pixmap;
}

} // namespace

class TestTileMap : public QObject
{
    Q_OBJECT

private:
    // Rebuilt by init for every test and dropped in cleanup after the server.
    std::unique_ptr<TestEnvironment> m_environment;
    // The server behind fakeSource; its requests() feed tileRequests, and setFault makes chosen
    // paths fail, drop or answer late.
    std::unique_ptr<FakeLogger> m_tiles;

    // The User-Agent is checked in tilesFetchedOnceAndCached, and 19 is the last zoom the view
    // asks tiles for, as the "beyond the last zoom" row of visibleTiles shows.
    TileSource fakeSource() const
    {
        return { m_tiles->baseUrl() + QStringLiteral("/tiles/{z}/{x}/{y}.png"), QByteArrayLiteral("StelvaneTests/1.0"),
            19 };
    }

    // Only paths under /tiles/ count, so any other request the server records leaves the tile
    // totals alone.
    qsizetype tileRequests() const
    {
        qsizetype count = 0;
        for (const FakeRequest &request : m_tiles->requests()) {
            count += request.rawPath.startsWith("/tiles/") ? 1 : 0;
        }
        return count;
    }

    // Shows the view at a size and waits until it has been painted.
    static void show(QWidget &view, const QSize &size)
    {
        view.resize(size);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }

private Q_SLOTS:
    void init()
    {
        m_environment = std::make_unique<TestEnvironment>();
        m_tiles = std::make_unique<FakeLogger>();
        // start() without a port; mapSaysWhenTilesCannotBeFetched later reads port() to restart
        // the server on the same address.
        QVERIFY(m_tiles->start());
    }

    // The server goes first, then the environment; intervals and the cache limit are then put back
    // so no test sees another's settings.
    void cleanup()
    {
        m_tiles.reset();
        m_environment.reset();
        TimerIntervals::resetAll();
        TileLoader::setDiskCacheLimit(TileLoader::defaultDiskCacheLimit);
    }

    void projection_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QPointF>("world");
        // The world at zoom z is 256 * 2^z pixels square, so at zoom 0 the origin lands at its
        // middle, (128, 128).
        QTest::newRow("null island, whole world") << 0.0 << 0.0 << 0.0 << QPointF(128, 128);
        QTest::newRow("north-west corner") << WebMercator::maximumLatitude << -180.0 << 3.0 << QPointF(0, 0);
        // At zoom 10 the world is 262144 pixels wide: (32.86 + 180) / 360 * 262144 = 154999.92.
        QTest::newRow("Ankara at 10") << 39.93 << 32.86 << 10.0 << QPointF(154999.92178, 99308.76046);
        QTest::newRow("southern hemisphere") << -33.8688 << 151.2093 << 5.0 << QPointF(7536.85163, 4915.95572);
        // At zoom 1 the world is 512 wide: longitude 0 gives x 256, and a latitude past
        // maximumLatitude is held at the top edge, y 0.
        QTest::newRow("beyond the pole is held at the edge") << 89.9 << 0.0 << 1.0 << QPointF(256, 0);
    }

    // A position goes to its world pixel and comes back.
    void projection()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(double, zoom);
        QFETCH(QPointF, world);
        const QPointF projected = WebMercator::project({ latitude, longitude }, zoom);
        QVERIFY2(std::abs(projected.x() - world.x()) < 1e-3 && std::abs(projected.y() - world.y()) < 1e-3,
            qPrintable(QStringLiteral("%1, %2").arg(projected.x()).arg(projected.y())));
        const Coordinate back = WebMercator::unproject(projected, zoom);
        // The round trip is compared with the clamped latitude, since a point beyond the limit
        // comes back at the limit.
        QCOMPARE_LT(std::abs(back.latitude - std::min(latitude, WebMercator::maximumLatitude)), 1e-6);
        QCOMPARE_LT(std::abs(back.longitude - longitude), 1e-6);
    }

    void tileUrl()
    {
        // {z} appears twice in the template and both are replaced.
        const TileSource source { QStringLiteral("https://tiles.example/{z}/{x}/{y}.png?style={z}"), {}, 19 };
        QCOMPARE(source.url({ 7, 76, 48 }), QUrl(QStringLiteral("https://tiles.example/7/76/48.png?style=7")));
    }

    // The tile source follows the preference, and names the application in its User-Agent.
    void tileSourcePreference()
    {
        QCOMPARE(openStreetMapTileLayer().urlTemplate, TileSource::defaultUrlTemplate());
        QVERIFY(TileSource::defaultUrlTemplate().startsWith(QLatin1String("https://")));
        // Setting the key in QSettings changes what openStreetMapTileLayer returns on its next
        // call.
        QSettings().setValue(TileSource::urlTemplateKey(), QStringLiteral("http://127.0.0.1:1/{z}/{x}/{y}.png"));
        QCOMPARE(openStreetMapTileLayer().urlTemplate, QStringLiteral("http://127.0.0.1:1/{z}/{x}/{y}.png"));
        QVERIFY(openStreetMapTileLayer().userAgent.contains(QCoreApplication::applicationName().toUtf8()));
    }

    void visibleTiles_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QRect>("first");
        // Keys as zoom, column, row triples, row by row.
        QTest::newRow("four tiles at zoom 1") << QSize(512, 512) << 0.0 << 0.0 << 1.0
                                              << QList<int> { 1, 0, 0, 1, 1, 0, 1, 0, 1, 1, 1, 1 } << QRect(0, 0, 256, 256);
        // A 256 pixel world centred in a 1024 by 600 view starts at x 384 and y 172; copies repeat
        // left and right, five across the width, the first at 384 - 2 * 256 = -128, and only one
        // row fits.
        QTest::newRow("the world repeats sideways, nothing above or below it")
            << QSize(1024, 600) << 0.0 << 0.0 << 0.0 << QList<int> { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }
            << QRect(-128, 172, 256, 256);
        // Zoom 1.5 takes the tiles of zoom 2 drawn at 256 / sqrt(2) = 181 pixels; the world is 724
        // wide, so tile 1 starts at 181 - 362 + 128 = -53 in a 256 view.
        QTest::newRow("a zoom between two takes the nearer, scaled")
            << QSize(256, 256) << 0.0 << 0.0 << 1.5 << QList<int> { 2, 1, 1, 2, 2, 1, 2, 1, 2, 2, 2, 2 }
            << QRect(-53, -53, 181, 181);
        // At zoom 21 the zoom 19 tiles are drawn four times larger, 1024 pixels; tile 262144
        // starts at the centre, 60, so its left neighbour starts at 60 - 1024 = -964.
        QTest::newRow("beyond the last zoom, its tiles enlarged")
            << QSize(120, 120) << 0.0 << 0.0 << 21.0 << QList<int> { 19, 262143, 262143, 19, 262144, 262143, 19, 262143, 262144, 19, 262144, 262144 }
            << QRect(-964, -964, 1024, 1024);
    }

    void visibleTiles()
    {
        QFETCH(QSize, size);
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(double, zoom);
        QFETCH(QList<int>, keys);
        QFETCH(QRect, first);
        TileMapView view(fakeSource());
        view.resize(size);
        view.moveTo({ latitude, longitude }, zoom);
        // Tiles come row by row, left to right, which is the order the expected keys are written
        // in.
        const QList<TileMapView::PlacedTile> tiles = view.visibleTiles();
        QList<int> found;
        for (const TileMapView::PlacedTile &tile : tiles) {
            found << tile.key.zoom << tile.key.x << tile.key.y;
        }
        QCOMPARE(found, keys);
        QCOMPARE(tiles.constFirst().target, first);
        // Neighbours meet without a gap or an overlap.
        for (qsizetype index = 1; index < tiles.size(); ++index) {
            // QRect::right() is left + width - 1, so a next left of right + 1 means the tiles
            // touch with no pixel lost or shared.
            if (tiles.at(index).target.top() == tiles.at(index - 1).target.top()) {
                QCOMPARE(tiles.at(index).target.left(), tiles.at(index - 1).target.right() + 1);
            }
        }
    }

    void markerPositions_data()
    {
        QTest::addColumn<Coordinate>("center");
        QTest::addColumn<Coordinate>("marker");
        QTest::addColumn<QPointF>("expected");
        // The view is 400 by 300, so the centre draws at (200, 150).
        QTest::newRow("at the centre") << Coordinate { 39.0, 32.0 } << Coordinate { 39.0, 32.0 } << QPointF(200, 150);
        // At zoom 7 the world is 32768 pixels wide: 360 / 32768 degrees a pixel.
        QTest::newRow("east of the centre")
            << Coordinate { 0.0, 0.0 } << Coordinate { 0.0, 100 * 360.0 / 32768 } << QPointF(300, 150);
        // Wrapped across the date line the marker is 0.02 degrees east of the centre, about 1.82
        // pixels, not one world width to the west.
        QTest::newRow("across the date line, the near copy")
            << Coordinate { 0.0, 179.99 } << Coordinate { 0.0, -179.99 } << QPointF(200 + 0.02 * 32768 / 360, 150);
    }

    // Where markers are drawn, and which one a click finds.
    void markerPositions()
    {
        QFETCH(Coordinate, center);
        QFETCH(Coordinate, marker);
        QFETCH(QPointF, expected);
        TileMapView view(fakeSource());
        view.resize(400, 300);
        view.moveTo(center, 7);
        view.setMarkers({ { marker, square(30), QStringLiteral("A") } });
        const QPointF drawn = view.toView(marker);
        QVERIFY2(QLineF(drawn, expected).length() < 1e-3, qPrintable(QStringLiteral("%1, %2").arg(drawn.x()).arg(drawn.y())));
        // With a 30 pixel picture, a click 14 pixels right and 14 up still finds marker 0, while
        // 16 pixels right finds none.
        QCOMPARE(view.markerAt(expected + QPointF(14, -14)), std::optional(0));
        QCOMPARE(view.markerAt(expected + QPointF(16, 0)), std::nullopt);
    }

    // Drawn and fetched: tiles come from the server once, carry the User-Agent, and are kept on disk,
    // where a new map finds them without asking again.
    void tilesFetchedOnceAndCached()
    {
        const TileKey key { 2, 1, 3 };
        {
            TileLoader loader(fakeSource());
            QSignalSpy ready(&loader, &TileLoader::tileReady);
            loader.setWanted({ key });
            QTRY_COMPARE(ready.size(), 1);
            // The loaded picture is a full 256 by 256 tile.
            QVERIFY(loader.cached(key));
            QCOMPARE(loader.cached(key)->size(), QSize(256, 256));
            QCOMPARE(m_tiles->lastRequest().rawPath, QByteArray("/tiles/2/1/3.png"));
            QCOMPARE(m_tiles->lastRequest().header("User-Agent"), QByteArray("StelvaneTests/1.0"));
            // Wanting a tile already held sends nothing more; the count stays at 1.
            loader.setWanted({ key });
            QCOMPARE(tileRequests(), 1);
        }
        // Polled, so the file may appear after the first loader is gone.
        QTRY_VERIFY(QFile::exists(TileLoader::cachePath(key)));

        // A new loader finds the tile on disk and signals it ready without a second request.
        TileLoader second(fakeSource());
        QSignalSpy ready(&second, &TileLoader::tileReady);
        second.setWanted({ key });
        QTRY_COMPARE(ready.size(), 1);
        QVERIFY(second.cached(key));
        QCOMPARE(tileRequests(), 1);
    }

    // A few tiles at a time; what the view no longer wants is not fetched.
    void requestsCapped()
    {
        QList<TileKey> keys;
        for (int x = 0; x < 16; ++x) {
            keys.append({ 4, x, 5 });
            // Every tile is held back a second, so the first requests are all still open while the
            // test looks.
            m_tiles->setFault(QStringLiteral("/tiles/4/%1/5.png").arg(x), FakeFault::delayed(1000ms));
        }
        TileLoader loader(fakeSource());
        QSignalSpy ready(&loader, &TileLoader::tileReady);
        loader.setWanted(keys);
        // setWanted starts the capped number of fetches at once, before the event loop runs.
        QCOMPARE(loader.inFlight(), TileLoader::maximumInFlight);
        QTRY_COMPARE(tileRequests(), TileLoader::maximumInFlight);
        // A pause shows that no further request goes out while the cap is full.
        QTest::qWait(100);
        QCOMPARE(tileRequests(), TileLoader::maximumInFlight);
        // The view moved on: only these two are still wanted.
        loader.setWanted({ keys.at(14), keys.at(15) });
        // The open fetches still finish and signal, then only tiles 14 and 15 follow.
        QTRY_COMPARE(ready.size(), TileLoader::maximumInFlight + 2);
        QTest::qWait(100);
        // Another pause shows that the tiles dropped from the wanted list are never asked for.
        QCOMPARE(tileRequests(), TileLoader::maximumInFlight + 2);
        QCOMPARE(loader.inFlight(), 0);
    }

    // A tile the server refuses, that is no picture or whose connection drops is not asked for
    // again before its pause; once that has passed it is asked for again while it is still wanted,
    // without the view moving.
    void failedTileAskedAgainAfterAPause_data()
    {
        QTest::addColumn<FakeFault>("fault");
        QTest::newRow("not found") << FakeFault::status(404, nlohmann::ordered_json::object());
        QTest::newRow("no picture") << FakeFault::reply(FakeResponse::raw(200, "image/png", "not a picture"));
        // The network layer sends a request once more when its connection drops before any answer.
        FakeFault dropped = FakeFault::reset();
        // Two resets cover the request and the network layer's repeat of it.
        dropped.times = 2;
        QTest::newRow("dropped") << dropped;
    }

    void failedTileAskedAgainAfterAPause()
    {
        QFETCH(FakeFault, fault);
        // Every row fails at least once; the "dropped" row keeps its two.
        fault.times = std::max(fault.times, 1);
        // A short pause keeps the wait for the retry brief.
        TimerIntervals::setInterval(TimerInterval::MapTileRetry, 300ms);
        const TileKey key { 3, 1, 1 };
        m_tiles->setFault(QStringLiteral("/tiles/3/1/1.png"), fault);
        TileLoader loader(fakeSource());
        loader.setWanted({ key });
        // The failed fetch has ended once nothing is in flight.
        QTRY_COMPARE(loader.inFlight(), 0);
        QVERIFY(!loader.cached(key));
        QVERIFY(loader.isFetchFailing());
        QVERIFY(!QFile::exists(TileLoader::cachePath(key)));
        const qsizetype asked = tileRequests();

        // Wanting the tile again inside its pause sends nothing.
        loader.setWanted({ key });
        QCOMPARE(loader.inFlight(), 0);
        QCOMPARE(tileRequests(), asked);
        // The retry goes out by itself once the pause ends, and now succeeds because the fault has
        // been used up.
        QTRY_VERIFY(loader.cached(key));
        QCOMPARE(tileRequests(), asked + 1);
        QVERIFY(!loader.isFetchFailing());
        // A success clears the pause for that tile.
        QCOMPARE(loader.retryPause(key), std::nullopt);
    }

    // Every further failure doubles the pause, up to a bound; a tile no longer wanted is left alone.
    void pauseGrowsWithEveryFailure()
    {
        const std::chrono::milliseconds first = 10ms;
        TimerIntervals::setInterval(TimerInterval::MapTileRetry, first);
        const TileKey key { 3, 2, 2 };
        m_tiles->setFault(QStringLiteral("/tiles/3/2/2.png"), FakeFault::status(404, nlohmann::ordered_json::object()));
        TileLoader loader(fakeSource());
        int failures = 0;
        // Each failure empties the wanted list, so the loader never retries on its own and each
        // request is one the loop asked for.
        connect(&loader, &TileLoader::tileFailed, this, [&] {
            ++failures;
            loader.setWanted({});
        });
        // Two more failures than doublings, so the last pauses show the cap.
        for (int failure = 1; failure <= TileLoader::maximumRetryDoublings + 2; ++failure) {
            loader.setWanted({ key });
            QTRY_COMPARE(failures, failure);
            // With a 10 ms first pause: 10, 20, 40 and so on, doubling until
            // maximumRetryDoublings, then staying there.
            const std::chrono::milliseconds pause
                = first * (1 << std::min(failure - 1, TileLoader::maximumRetryDoublings));
            QCOMPARE(loader.retryPause(key), std::optional(pause));
            // Twenty milliseconds past the pause, so the next setWanted falls after it and reaches
            // the server.
            QTest::qWait(int(pause.count()) + 20);
        }
        // Exactly one request for each failure.
        QCOMPARE(tileRequests(), TileLoader::maximumRetryDoublings + 2);
    }

    // Past its bound the disk cache lets go of the tiles used longest ago; reading a tile counts as
    // using it, however long ago it was written.
    void diskCacheKeepsTheTilesUsedLast()
    {
        QImage tile(256, 256, QImage::Format_RGB32);
        tile.fill(Qt::darkGreen);
        // Tile y gets times an hour ago plus y seconds, so tile 0 is the oldest and tile 5 the
        // newest.
        const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
        qint64 size = 0;
        for (int y = 0; y < 6; ++y) {
            const QString path = TileLoader::cachePath({ 5, 0, y });
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QVERIFY(tile.save(path, "PNG"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(hourAgo.addSecs(y), QFileDevice::FileModificationTime));
            QVERIFY(file.setFileTime(hourAgo.addSecs(y), QFileDevice::FileAccessTime));
            // All six pictures are the same, so one size stands for each.
            size = file.size();
        }
        {
            // Reading tile 0 from disk marks it used last, and no request is sent.
            TileLoader reader(fakeSource());
            reader.setWanted({ { 5, 0, 0 } });
            QTRY_VERIFY(reader.cached({ 5, 0, 0 }));
        }
        QCOMPARE(tileRequests(), 0);

        // Room for three and a half tiles, so three stay: the read tile 0 and the newest, 4 and 5.
        TileLoader::setDiskCacheLimit(3 * size + size / 2);
        // A loader built after the limit is lowered prunes the cache; the test polls until the
        // listing settles.
        TileLoader pruning(fakeSource());
        const auto kept = [] {
            return QDir(QFileInfo(TileLoader::cachePath({ 5, 0, 0 })).path()).entryList(QDir::Files, QDir::Name);
        };
        QTRY_COMPARE(
            kept(), QStringList({ QStringLiteral("0.png"), QStringLiteral("4.png"), QStringLiteral("5.png") }));
    }

    // A map whose tile server cannot be reached says so at its foot, and stops saying it once tiles
    // come again.
    void mapSaysWhenTilesCannotBeFetched()
    {
        // The view is built while English is current and the language is restored straight after,
        // yet the English notice is expected later.
        const QString language = AppLocalizations::currentLanguage();
        AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
        TimerIntervals::setInterval(TimerInterval::MapTileRetry, 100ms);
        // The port is kept so the server can come back at the address the source already holds.
        const quint16 port = m_tiles->port();
        const TileSource source = fakeSource();
        // Stopped before the view exists, so its first fetches fail.
        m_tiles->stop();
        TileMapView view(source);
        AppLocalizations::setCurrentLanguage(language);
        view.moveTo({ 0, 0 }, 1);
        show(view, { 512, 512 });
        auto *notice = view.findChild<QLabel *>(QStringLiteral("mapTileNotice"));
        QVERIFY(notice);
        QTRY_VERIFY(notice->isVisible());
        QCOMPARE(notice->text(), QStringLiteral("Map tiles cannot be fetched; they will be asked for again."));
        // The notice lies wholly inside the view.
        QVERIFY(view.rect().contains(notice->geometry()));

        QVERIFY(m_tiles->start(port));
        // The wait is long enough for at least one retry at the 100 ms interval to reach the
        // restarted server.
        QTRY_VERIFY_WITH_TIMEOUT(view.loader().cached({ 1, 1, 1 }), 10000);
        QTRY_VERIFY(!notice->isVisible());
    }

    // Painting asks for the visible tiles and draws them when they come.
    void paintingFetchesVisibleTiles()
    {
        TileMapView view(fakeSource());
        view.moveTo({ 0, 0 }, 1);
        show(view, { 512, 512 });
        // A 512 view at zoom 1 shows the four tiles of the whole world.
        QTRY_COMPARE(tileRequests(), 4);
        QTRY_VERIFY(view.loader().cached({ 1, 1, 1 }));
        // Pixel (384, 384) lies in tile (1, 1, 1); it must differ from the plain background colour
        // once that tile is drawn.
        QTRY_VERIFY(view.grab().toImage().pixelColor(384, 384) != QColor(0xE5, 0xE3, 0xDF));
    }

    // A drag moves the map with the pointer; the wheel zooms around the pointer; a click reports the
    // marker or the place under it.
    void gestures()
    {
        TileMapView view(fakeSource());
        view.moveTo({ 40, 30 }, 8);
        view.setMarkers({ { { 40, 30 }, square(30), QStringLiteral("Station") } });
        show(view, { 400, 300 });
        QSignalSpy markerClicks(&view, &TileMapView::markerClicked);
        QSignalSpy mapClicks(&view, &TileMapView::mapClicked);

        const Coordinate before = view.toCoordinate({ 100, 100 });
        // Press, two moves and release: the place under (100, 100) must end under (160, 140), and
        // a drag reports no click.
        QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(&view, QPoint(130, 110));
        QTest::mouseMove(&view, QPoint(160, 140));
        QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(160, 140));
        QVERIFY(QLineF(view.toView(before), QPointF(160, 140)).length() < 1e-6);
        QVERIFY(markerClicks.isEmpty());
        QVERIFY(mapClicks.isEmpty());

        const Coordinate under = view.toCoordinate({ 50, 60 });
        // An angle delta of 240, two standard notches of 120 eighths of a degree, raises the zoom
        // from 8 to 9 while the place under the pointer stays there.
        QWheelEvent wheel(QPointF(50, 60), view.mapToGlobal(QPointF(50, 60)), {}, QPoint(0, 240), Qt::NoButton, {},
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &wheel);
        QCOMPARE(view.zoom(), 9.0);
        QVERIFY(QLineF(view.toView(under), QPointF(50, 60)).length() < 1e-6);

        // Taken after the zoom, so it is where the marker is now drawn.
        const QPoint marker = view.toView({ 40, 30 }).toPoint();
        QTest::mouseClick(&view, Qt::LeftButton, {}, marker);
        QCOMPARE(markerClicks.size(), 1);
        QCOMPARE(markerClicks.constFirst().constFirst().toInt(), 0);
        // Forty pixels right is off the 30 pixel marker, so the click reports the place under it
        // instead.
        QTest::mouseClick(&view, Qt::LeftButton, {}, marker + QPoint(40, 0));
        QCOMPARE(mapClicks.size(), 1);
        const Coordinate clicked = mapClicks.constFirst().constFirst().value<Coordinate>();
        QVERIFY(QLineF(view.toView(clicked), marker + QPoint(40, 0)).length() < 1e-6);
    }
};

QTEST_MAIN(TestTileMap)
#include "tst_tile_map.moc"
