// The stored-images gallery against the fake logger: the listing, the photo and video commands
// with their countdowns, downloading into the station's cache and playing, and the failures.

#include "support/checked_child.h"
#include "support/dashboard_fixture.h"

#include "api/device_manager/camera_requests.h"
#include "common/timer_intervals.h"
#include "components/cameras/media_player.h"
#include "components/cameras/video_player.h"
#include "components/cameras/stored_images_model.h"
#include "components/navigator.h"
#include "components/responsive_model_table.h"
#include "providers/device_manager_notifier.h"
#include "routes/fake_camera_state.h"
#include "routes/fake_images.h"
#include "screens/device_info_screen.h"
#include "screens/image_gallery_screen.h"
#include "screens/show_video_widget.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>

// Drives ImageGalleryScreen against the fake logger, with a fresh DashboardFixture for each test.
// A test shapes the logger's FakeCameraState files or sets faults on its paths first, then calls
// open(), which logs in, sets station settings, opens the screen and waits for the first list to
// load. Tables are read through the accessibility interface of the table's view, and files are
// opened by clicking the action rectangle of their row. GET counts on the logger's paths show
// which lists and downloads were fetched, and files found under the documents folder show what was
// cached. cleanup drops the fixture and resets timer intervals that some tests shorten; the
// metatype declaration lets FakeFault be wrapped in std::optional as a data column.
Q_DECLARE_METATYPE(FakeFault)

using namespace std::chrono_literals;

namespace {

// Path of the list request; a fault set here replaces what the gallery receives, and its GET count
// shows how often the list was fetched.
const QString listPath = QStringLiteral("/api/v1/stored-images");
// Identifier given to the station settings in open(); cacheFolder() derives the cache folder from
// it, so downloads and checks refer to the same folder.
const QString stationUuid = QStringLiteral("7d0c5f7e-3a1b-4c2d-9e8f-0a1b2c3d4e5f");

} // namespace

// QTest runs each private slot as a test, calling init before it and cleanup after it; a slot with
// a _data twin runs once per data row.
class TestImageGalleryScreen : public QObject
{
    Q_OBJECT

private:
    // Built in init and destroyed in cleanup, so no logger state, fault, recorded request or open
    // screen carries over from one test to the next.
    std::unique_ptr<DashboardFixture> m_fixture;

    FakeLogger &logger() { return m_fixture->logger(); }
    AppFixture &app() { return m_fixture->app(); }
    // The logger's camera area; whatever its storedFiles hold when the screen opens is what the
    // list and the downloads return.
    FakeCameraState &stored() { return logger().state().area<FakeCameraState>(); }

    // Counts only GET requests recorded for exactly this path, so a download path includes the
    // file id.
    qsizetype requestCount(const QString &path) { return m_fixture->requestsTo(path, "GET").size(); }

    // Returns only after the loading dialogs have closed, so the first list has arrived. With
    // withStation false no station settings are set, and the screen has no cache folder to
    // download into, which downloadFails relies on.
    ImageGalleryScreen *open(bool withStation = true)
    {
        m_fixture->logIn(1);
        if (withStation) {
            app().context().deviceManagerNotifier().setStationSettings(
                { QStringLiteral("KB-01"), QStringLiteral("0-0-0"), QStringLiteral("Köprübaşı"), stationUuid });
        }
        auto *screen = app().openScreen(new ImageGalleryScreen);
        app().waitForLoadingDialogs();
        return screen;
    }

    // Uses the screen's own static function, so the tests follow whatever naming it applies to the
    // folder instead of rebuilding the path.
    QString cacheFolder() const { return ImageGalleryScreen::cacheFolder(stationUuid); }

    // The table of stored images; a missing one fails the test and gives nullptr.
    static ResponsiveModelTable *table(ImageGalleryScreen *screen)
    {
        return CheckedChild::find<ResponsiveModelTable>(screen, "storedImagesTable");
    }

    // A column's texts, top to bottom, as assistive technology reads them from the table shown:
    // the cells of the grid, or (for the file names) the cards, which are named by their file.
    static QStringList columnTexts(ImageGalleryScreen *screen, int column)
    {
        const ResponsiveModelTable *shown = table(screen);
        if (!shown) {
            return {};
        }
        // Only the view is exposed to accessibility here; its table interface supplies the row
        // count in both layouts.
        QAbstractItemView *view = shown->view();
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(view);
        QAccessibleTableInterface *cells = accessible ? accessible->tableInterface() : nullptr;
        if (!cells) {
            // Returns a marker text instead of an empty list, so a missing accessibility table
            // cannot pass a check that expects no rows, as emptyOrUnreadableList does.
            return { QStringLiteral("(no accessible table)") };
        }
        QStringList texts;
        for (int row = 0; row < cells->rowCount(); ++row) {
            // In the grid the cell at (row, column) is read; in the cards the row's child is read
            // and column is ignored, so only file-name queries are meaningful in that layout.
            QAccessibleInterface *cell = shown->isWideLayout() ? cells->cellAt(row, column) : accessible->child(row);
            // A missing cell still yields an entry, so the list keeps one entry per row.
            texts.append(cell ? cell->text(QAccessible::Name) : QStringLiteral("(no cell)"));
        }
        return texts;
    }

    // The file names in display order; their count is the number of listed rows.
    static QStringList fileButtons(ImageGalleryScreen *screen)
    {
        return columnTexts(screen, StoredImagesModel::FileNameColumn);
    }

    // Linear search of the model for the image with this id, giving -1 when the table or the id is
    // missing. It relies on the table's model being a StoredImagesModel.
    static int rowOf(ImageGalleryScreen *screen, qint64 id)
    {
        const ResponsiveModelTable *shown = table(screen);
        if (!shown) {
            return -1;
        }
        const auto *model = static_cast<const StoredImagesModel *>(shown->model());
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->image(row).id == id) {
                return row;
            }
        }
        return -1;
    }

    // Presses the file's button in the table, as a user does.
    static void pressFile(ImageGalleryScreen *screen, qint64 id)
    {
        ResponsiveModelTable *shown = CHECKED_FOUND(table(screen));
        const int row = rowOf(screen, id);
        // A failed check returns only from this helper; the test goes on and its failure stays
        // recorded.
        QVERIFY2(row >= 0, qPrintable(QString::number(id)));
        // The rectangle of the row's button, in the coordinates of the viewport that is clicked
        // below; an empty rectangle means there is nothing to press.
        const QRect button = shown->actionRect(row);
        QVERIFY(!button.isEmpty());
        QTest::mouseClick(shown->view()->viewport(), Qt::LeftButton, {}, button.center());
    }

    // Waiting after the press means the download, and the page or error popup it leads to, is in
    // place when this returns.
    void openFile(ImageGalleryScreen *screen, qint64 id)
    {
        pressFile(screen, id);
        app().waitForLoadingDialogs();
    }

    // A list of `count` files, the newest last as the logger sends them; only the oldest has bytes.
    void storeFiles(int count)
    {
        QList<FakeCameraState::StoredFile> &files = stored().storedFiles;
        files.clear();
        for (int index = 0; index < count; ++index) {
            // Ids start at 1, and createdAt steps by 60'000 ms per file, so file 3 gets
            // 1'700'000'120'000. Only id 1 has bytes (FakeImages::photo(1)); the other files'
            // downloads would receive empty bodies.
            files.append({ .id = index + 1,
                .createdAt = 1'700'000'000'000 + index * 60'000LL,
                .fileType = 1,
                .fileName = QStringLiteral("photo_%1.jpg").arg(index + 1),
                .bytes = index == 0 ? FakeImages::photo(1) : QByteArray() });
        }
    }

private Q_SLOTS:
    void init() { m_fixture = std::make_unique<DashboardFixture>(); }

    void cleanup()
    {
        m_fixture.reset();
        // Intervals are set through a static call and outlive the fixture, so a shortened
        // CountdownTick must be reset here or later tests would count down at the short tick.
        TimerIntervals::resetAll();
    }

    void listing()
    {
        // The 200 ms delay keeps the list request pending long enough for the loading dialog to be
        // read before it closes.
        logger().setFault(listPath, FakeFault::delayed(200ms));
        m_fixture->logIn(1);
        ImageGalleryScreen *screen = app().openScreen(new ImageGalleryScreen);
        QCOMPARE(app().dialogText(QStringLiteral("loadingDialog"), QStringLiteral("loadingText")),
            QStringLiteral("Loading.."));
        app().waitForLoadingDialogs();
        // The logger's default state holds three files, indices 0 to 2, listed in reverse.
        QCOMPARE(screen->storedImages().size(), 3);
        // The newest first.
        QCOMPARE(fileButtons(screen),
            QStringList({ stored().storedFiles.at(2).fileName, stored().storedFiles.at(1).fileName,
                stored().storedFiles.at(0).fileName }));
        // The id column follows the same newest-first order as the names.
        QCOMPARE(columnTexts(screen, StoredImagesModel::IdColumn),
            QStringList({ QString::number(stored().storedFiles.at(2).id),
                QString::number(stored().storedFiles.at(1).id), QString::number(stored().storedFiles.at(0).id) }));
        QCOMPARE(columnTexts(screen, StoredImagesModel::FileTypeColumn),
            QStringList({ QStringLiteral("Fotoğraf"), QStringLiteral("Video"), QStringLiteral("Fotoğraf") }));
        // The timestamp is converted to local time in the column's format, so the check holds in
        // any time zone; only one cell has to match.
        QVERIFY(columnTexts(screen, StoredImagesModel::CreatedAtColumn)
                    .contains(QDateTime::fromMSecsSinceEpoch(1'700'000'360'000)
                                  .toLocalTime()
                                  .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
        // The request asks for every file from time 0 up to 10000 entries, the same number
        // moreThanAskedFor shows as the gallery's limit.
        QCOMPARE(m_fixture->requestsTo(listPath, "GET").constFirst().rawQuery, QByteArray("start_date=0&limit=10000"));
    }

    // As many files as the gallery asks for are all listed, newest first, in either layout, each
    // reachable by its name; the table draws them without a widget per file, and the oldest opens.
    void longList_data()
    {
        // One width on each side of the 768 breakpoint that the check below ties to the wide
        // layout.
        QTest::addColumn<int>("width");
        QTest::newRow("grid") << 1280;
        QTest::newRow("cards") << 360;
    }

    void longList()
    {
        QFETCH(int, width);
        // Exactly the list limit, so every file is listed and the limit note has no reason to
        // appear.
        const int count = 10'000;
        storeFiles(count);
        app().navigator()->resize(width, 800);
        ImageGalleryScreen *screen = open();
        QCOMPARE(CHECKED_FOUND(table(screen))->isWideLayout(), width >= 768);
        const QStringList names = fileButtons(screen);
        QCOMPARE(names.size(), count);
        QCOMPARE(names.constFirst(), QStringLiteral("photo_10000.jpg"));
        QCOMPARE(names.constLast(), QStringLiteral("photo_1.jpg"));
        // Ten thousand rows with fewer than 50 child widgets shows that the view paints its rows
        // instead of building a widget for each.
        const qsizetype widgets = CHECKED_FOUND(table(screen))->findChildren<QWidget *>().size();
        QVERIFY2(widgets < 50, qPrintable(QString::number(widgets)));

        // Id 1 is the oldest file, the last row, and the only one with bytes, so its download
        // succeeds and leads to the player page.
        openFile(screen, 1);
        QCOMPARE(requestCount(QStringLiteral("/api/v1/stored-images/download-image/1")), 1);
        auto *page = qobject_cast<ShowVideoWidget *>(app().navigator()->currentScreen());
        QVERIFY(page);
        // The page is named "Video " plus the file name even though this file is a photo.
        QCOMPARE(page->accessibleName(), QStringLiteral("Video photo_1.jpg"));
    }

    // A logger that sends more than the gallery asks for: the newest as many as were asked for,
    // and the note that says how many there are, which goes when a shorter list comes.
    void moreThanAskedFor()
    {
        // One file over the limit. The reply is built by hand from every stored file, so the
        // gallery receives more entries than it asked for.
        storeFiles(storedImageListLimit + 1);
        // ordered_json keeps the entries in storedFiles order, oldest first, as the logger sends
        // them.
        nlohmann::ordered_json images = nlohmann::ordered_json::array();
        for (const FakeCameraState::StoredFile &file : stored().storedFiles) {
            images.push_back(FakeCameraState::toJson(file));
        }
        logger().setFault(listPath, FakeFault::reply(FakeResponse::json(200, { { "stored_images", images } })));
        ImageGalleryScreen *screen = open();
        const QStringList names = fileButtons(screen);
        // The gallery keeps the newest entries, so photo_1 is the one left out and photo_2 is the
        // last row.
        QCOMPARE(names.size(), storedImageListLimit);
        QCOMPARE(names.constFirst(), QStringLiteral("photo_10001.jpg"));
        QCOMPARE(names.constLast(), QStringLiteral("photo_2.jpg"));
        auto *note = CHECKED_CHILD(screen, QLabel, "listLimitNote");
        QCOMPARE(note->text(), QStringLiteral("Only the newest 10000 of 10001 entries are shown."));

        // With the faults cleared, the next list comes from storedFiles, now three files, which is
        // below the limit.
        logger().clearFaults();
        storeFiles(3);
        // The photo command is followed by a countdown before the list is fetched again; a 30 ms
        // tick keeps that short.
        TimerIntervals::setInterval(TimerInterval::CountdownTick, 30ms);
        AppFixture::click(screen, QStringLiteral("savePhotoButton"));
        // The note is removed, not just hidden, once the shorter list arrives; 20 s leaves room
        // for the countdown and the reload.
        QTRY_VERIFY_WITH_TIMEOUT(!screen->findChild<QLabel *>(QStringLiteral("listLimitNote")), 20'000);
        QCOMPARE(fileButtons(screen).size(), stored().storedFiles.size());
    }

    // A file opens by its button, or by Enter or Space on its row; a press beside the button
    // opens nothing.
    void opening_data()
    {
        // Key 0 means the file is opened with the mouse; any other value is sent as a key press.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("onButton");

        QTest::newRow("grid, its button") << 1280 << 0 << true;
        QTest::newRow("cards, its button") << 360 << 0 << true;
        QTest::newRow("grid, Return on its row") << 1280 << int(Qt::Key_Return) << true;
        QTest::newRow("cards, Space on its card") << 360 << int(Qt::Key_Space) << true;
        // These rows press inside the row or card but away from its button, which must open
        // nothing.
        QTest::newRow("grid, beside the button") << 1280 << 0 << false;
        QTest::newRow("cards, on the card's heading") << 360 << 0 << false;
    }

    void opening()
    {
        QFETCH(int, width);
        QFETCH(int, key);
        QFETCH(bool, onButton);

        app().navigator()->resize(width, 800);
        ImageGalleryScreen *screen = open();
        const FakeCameraState::StoredFile photo = stored().storedFiles.at(0);
        const int row = rowOf(screen, photo.id);
        QAbstractItemView *view = CHECKED_FOUND(table(screen))->view();
        if (key != 0) {
            // The key goes to the view, so it needs focus and a current index on the file's row
            // first.
            view->setFocus();
            view->setCurrentIndex(view->model()->index(row, 0));
            QTest::keyClick(view, Qt::Key(key));
        } else if (onButton) {
            pressFile(screen, photo.id);
        } else {
            const QRect item = view->visualRect(view->model()->index(row, 0));
            // 12 by 10 pixels from the row's top-left corner lands beside the button in the grid
            // and on the card's heading in the cards.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.topLeft() + QPoint(12, 10));
        }
        app().waitForLoadingDialogs();
        const qsizetype downloads
            = requestCount(QStringLiteral("/api/v1/stored-images/download-image/%1").arg(photo.id));
        // Opening is shown by exactly one download request and the player page; a press that opens
        // nothing leaves no request and keeps the gallery as the current screen.
        if (onButton) {
            QCOMPARE(downloads, 1);
            QVERIFY(qobject_cast<ShowVideoWidget *>(app().navigator()->currentScreen()));
        } else {
            QCOMPARE(downloads, 0);
            QCOMPARE(app().navigator()->currentScreen(), screen);
        }
    }

    void emptyOrUnreadableList_data()
    {
        QTest::addColumn<bool>("unreadable");
        QTest::newRow("empty") << false;
        QTest::newRow("unreadable") << true;
    }

    void emptyOrUnreadableList()
    {
        QFETCH(bool, unreadable);
        // Cleared in both rows, so neither case can show files left from the default state.
        stored().storedFiles.clear();
        if (unreadable) {
            // A 500 reply with a message; the popup shows the message text exactly as the logger
            // sent it.
            logger().setFault(listPath, FakeFault::reply(FakeResponse::message(500, QStringLiteral("Disk hatası"))));
        }
        ImageGalleryScreen *screen = open();
        QVERIFY(fileButtons(screen).isEmpty());
        if (unreadable) {
            QVERIFY(app().dialog(QStringLiteral("errorPopup")));
            QCOMPARE(
                app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), QStringLiteral("Error"));
            QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")),
                QStringLiteral("Disk hatası"));
        } else {
            // An empty list is not an error: no popup appears.
            QCOMPARE(app().dialog(QStringLiteral("errorPopup")), nullptr);
        }
    }

    // The command, then the countdown whether the command went or not, then the list again.
    void commands_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        // The number the countdown starts from: 10 for a photo, 20 for a video.
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("fails");

        const QString photo = QStringLiteral("/api/v1/stored-images/take-picture");
        const QString video = QStringLiteral("/api/v1/stored-images/start-take-video");
        QTest::newRow("photo") << QStringLiteral("savePhotoButton") << photo << QStringLiteral("Photo Recording") << 10
                               << false;
        QTest::newRow("video") << QStringLiteral("recordVideoButton") << video << QStringLiteral("Video Recording")
                               << 20 << false;
        // A refused command still leads to the countdown and a list reload, but no new file.
        QTest::newRow("photo refused") << QStringLiteral("savePhotoButton") << photo
                                       << QStringLiteral("Photo Recording") << 10 << true;
    }

    void commands()
    {
        QFETCH(QString, button);
        QFETCH(QString, path);
        QFETCH(QString, title);
        QFETCH(int, seconds);
        QFETCH(bool, fails);

        // With a 30 ms tick, the 20-second video countdown ends in about 600 ms.
        TimerIntervals::setInterval(TimerInterval::CountdownTick, 30ms);
        if (fails) {
            logger().setFault(path, FakeFault::reply(FakeResponse::message(503, QStringLiteral("Kamera meşgul"))));
        }
        ImageGalleryScreen *screen = open();
        AppFixture::click(screen, button);
        app().waitForLoadingDialogs();
        // Each command is sent once, whether it succeeds or is refused.
        QCOMPARE(requestCount(path), 1);
        if (fails) {
            QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")),
                QStringLiteral("Kamera meşgul"));
        }
        // The countdown popup is checked after any error popup, so a refusal does not stop the
        // countdown from starting.
        QVERIFY(app().dialog(QStringLiteral("timerPopup")));
        QCOMPARE(app().dialogText(QStringLiteral("timerPopup"), QStringLiteral("popupTitle")), title);
        // The count has begun at the row's seconds (a tick or two may have passed).
        const int count = app().dialogText(QStringLiteral("timerPopup"), QStringLiteral("countdownText")).toInt();
        // Accepts any value from seconds - 9 up to seconds: for the photo, a read of 10 through 1
        // passes, while 0 fails.
        QVERIFY2(count <= seconds && count > seconds - 10, qPrintable(QString::number(count)));
        // The countdown has no cancel button, so it always runs to its end.
        QCOMPARE(
            app().dialog(QStringLiteral("timerPopup"))->findChild<QAbstractButton *>(QStringLiteral("cancelButton")),
            nullptr);
        // The second list request comes after the countdown; 5 s bounds the wait.
        QTRY_COMPARE_WITH_TIMEOUT(requestCount(listPath), 2, 5000);
        app().waitForLoadingDialogs();
        QCOMPARE(app().dialog(QStringLiteral("timerPopup")), nullptr);
        // The fake logger adds a file for an accepted command, so 3 becomes 4; a refused one
        // leaves 3.
        QCOMPARE(screen->storedImages().size(), fails ? 3 : 4);
    }

    // A file is downloaded into the station's cache once, then played from there.
    void downloadThenPlay()
    {
        ImageGalleryScreen *screen = open();
        const FakeCameraState::StoredFile photo = stored().storedFiles.at(0);
        const QString downloadPath = QStringLiteral("/api/v1/stored-images/download-image/%1").arg(photo.id);
        openFile(screen, photo.id);
        QCOMPARE(requestCount(downloadPath), 1);
        // A plain name is cached as it is, directly inside the station's cache folder.
        const QString cached = QDir(cacheFolder()).filePath(photo.fileName);
        QFile file(cached);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), photo.bytes);

        auto *page = qobject_cast<ShowVideoWidget *>(app().navigator()->currentScreen());
        QVERIFY(page);
        QCOMPARE(page->accessibleName(), QStringLiteral("Video ") + photo.fileName);
        // The player reports the picture's own size once it has decoded the cached bytes; 10 s
        // allows for loading.
        QTRY_COMPARE_WITH_TIMEOUT(page->player()->videoSize(), QImage::fromData(photo.bytes).size(), 10000);

        QVERIFY(app().navigator()->pop());
        AppFixture::settle();
        // The second open finds the file in the cache, so the download count stays at 1.
        openFile(screen, photo.id);
        QCOMPARE(requestCount(downloadPath), 1);
        QVERIFY(qobject_cast<ShowVideoWidget *>(app().navigator()->currentScreen()));
    }

    // Without OpenGL (as here) the player draws with its software renderer: the photo is seen.
    void photoDrawnWithoutOpenGL()
    {
        // The outputs are switched for this test only. The scope guard sets them back even when a
        // check returns early, so later tests keep the null outputs.
        MediaPlayer::setOutputs(QStringLiteral("libmpv"), QStringLiteral("null"));
        const auto restore
            = qScopeGuard([] { MediaPlayer::setOutputs(QStringLiteral("null"), QStringLiteral("null")); });
        ImageGalleryScreen *screen = open();
        const FakeCameraState::StoredFile photo = stored().storedFiles.at(0);
        openFile(screen, photo.id);
        auto *page = qobject_cast<ShowVideoWidget *>(app().navigator()->currentScreen());
        QVERIFY(page);
        auto *view = CHECKED_CHILD(page, QWidget, "mediaPlayerView");
        const QImage picture = QImage::fromData(photo.bytes);
        // The picture's centre pixel is compared with the centre of the grabbed view, where the
        // picture is assumed to be drawn.
        const QColor expected = picture.pixelColor(picture.width() / 2, picture.height() / 2);
        const auto centre = [view] {
            const QImage shown = view->grab().toImage();
            return shown.pixelColor(shown.width() / 2, shown.height() / 2);
        };
        // The summed channel difference must stay under 60: seen (100,120,140) against expected
        // (110,110,150) gives 10+10+10 = 30 and passes.
        const auto close = [&expected](const QColor &seen) {
            return std::abs(seen.red() - expected.red()) + std::abs(seen.green() - expected.green())
                + std::abs(seen.blue() - expected.blue())
                < 60;
        };
        // The message gives both colours' names, so a failure shows how far apart they were.
        QTRY_VERIFY2_WITH_TIMEOUT(
            close(centre()), qPrintable(centre().name() + QLatin1Char(' ') + expected.name()), 10000);
    }

    void playerFitsTheWindow_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1280 x 800") << QSize(1280, 800);
        QTest::newRow("360 x 760") << QSize(360, 760);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
    }

    // The player's box is 9/16 of its width high while the window has room for that; otherwise it
    // is as tall as the room below the title, so its controls stay in the window. Full screen
    // takes the whole screen, and back on the page the box fits again.
    void playerFitsTheWindow()
    {
        QFETCH(QSize, window);
        app().navigator()->resize(window);
        ImageGalleryScreen *screen = open();
        openFile(screen, stored().storedFiles.at(0).id);
        auto *page = qobject_cast<ShowVideoWidget *>(app().navigator()->currentScreen());
        QVERIFY(page);
        auto *player = CHECKED_CHILD(page, VideoPlayer);
        AppFixture::settle();
        const auto check = [&] {
            // The player's top, measured in the navigator's coordinates, sets how much room is
            // left below it.
            const int top = player->mapTo(app().navigator(), QPoint(0, 0)).y();
            // The room ends at the page's bottom margin of 16.
            QCOMPARE(player->height(), std::min(player->width() * 9 / 16, window.height() - 16 - top));
            auto *controls = CHECKED_CHILD(player, QWidget, "playerControls");
            // The controls end on the player's last pixel row, so they sit inside the player's
            // box.
            QCOMPARE(controls->geometry().bottom(), player->height() - 1);
        };
        check();

        player->setFullScreenShown(true);
        AppFixture::settle();
        // In full screen the player becomes its own window and loses any height cap; leaving full
        // screen must restore the fitted height.
        QVERIFY(player->isWindow());
        QCOMPARE(player->maximumHeight(), QWIDGETSIZE_MAX);
        player->setFullScreenShown(false);
        AppFixture::settle();
        check();
    }

    void downloadFails_data()
    {
        // Wrapped in std::optional so a row can set no fault; that row relies on the missing
        // station settings alone.
        QTest::addColumn<std::optional<FakeFault>>("fault");
        QTest::addColumn<bool>("withStation");
        QTest::addColumn<QString>("failure");

        // A 200 reply with an empty body counts as a failure with its own message, not as an empty
        // picture.
        QTest::newRow("empty body") << std::optional(FakeFault::reply(FakeResponse::raw(200, "image/jpeg", {})))
                                    << true << QStringLiteral("The device sent an empty file.");
        QTest::newRow("not found") << std::optional(FakeFault::reply(FakeResponse::message(404, QStringLiteral("Yok"))))
                                   << true << QStringLiteral("Yok");
        QTest::newRow("no station settings")
            << std::optional<FakeFault>() << false
            << QStringLiteral("The station settings have not been read. Refresh the device status first.");
    }

    // Each failure is told with what went wrong; nothing is cached.
    void downloadFails()
    {
        QFETCH(std::optional<FakeFault>, fault);
        QFETCH(bool, withStation);
        QFETCH(QString, failure);

        const FakeCameraState::StoredFile photo = stored().storedFiles.at(0);
        if (fault) {
            logger().setFault(QStringLiteral("/api/v1/stored-images/download-image/%1").arg(photo.id), *fault);
        }
        ImageGalleryScreen *screen = open(withStation);
        openFile(screen, photo.id);
        QVERIFY(app().dialog(QStringLiteral("errorPopup")));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), QStringLiteral("Error"));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")), failure);
        // A failed download leaves the gallery as the current screen.
        QCOMPARE(app().navigator()->currentScreen(), screen);
        // The cache holds no file, not even an empty one, under the file's name.
        QVERIFY(!QFileInfo::exists(QDir(cacheFolder()).filePath(photo.fileName)));
    }

    // The files written under the documents folder.
    QStringList writtenFiles()
    {
        QStringList written;
        // Walks every subfolder and includes hidden files, so any file written anywhere under the
        // documents folder is counted.
        QDirIterator files(
            app().environment().documentsPath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            written.append(files.next());
        }
        return written;
    }

    // Names from the logger stay inside the cache folder, keep their extension, and two names never
    // share a cached file, even where their cleaned forms are the same.
    void namesFromTheLogger_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("cachedStart");
        QTest::addColumn<QString>("cachedEnd");

        QTest::newRow("plain name kept") << QStringLiteral("photo_7.jpg") << QStringLiteral("photo_7.jpg") << QString();
        // Only the start and end of the cached name are checked: the path separators appear as '_'
        // in the start, and the extension follows the '~'.
        QTest::newRow("leading out of the folder")
            << QStringLiteral("../../evil.jpg") << QStringLiteral(".._.._evil~") << QStringLiteral(".jpg");
        // 110 characters plus ".jpg" make a 114-byte name; it may be shortened in any way, as long
        // as it starts with "kkk" and ends with ".jpg".
        QTest::newRow("over 100 bytes") << QString(110, QLatin1Char('k')) + QStringLiteral(".jpg")
                                        << QStringLiteral("kkk") << QStringLiteral(".jpg");
    }

    void namesFromTheLogger()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, cachedStart);
        QFETCH(QString, cachedEnd);

        stored().storedFiles[0].fileName = fileName;
        ImageGalleryScreen *screen = open();
        openFile(screen, stored().storedFiles.at(0).id);
        QCOMPARE(app().dialog(QStringLiteral("errorPopup")), nullptr);
        const QStringList written = writtenFiles();
        // Exactly one file is written, so nothing lands outside the cache folder.
        QCOMPARE(written.size(), 1);
        // The written file's folder must be the cache folder itself, not a folder above it or
        // below it.
        QCOMPARE(QFileInfo(written.constFirst()).absolutePath(), QFileInfo(cacheFolder()).absoluteFilePath());
        const QString cachedName = QFileInfo(written.constFirst()).fileName();
        QVERIFY2(cachedName.startsWith(cachedStart) && cachedName.endsWith(cachedEnd), qPrintable(cachedName));
        QVERIFY(qobject_cast<ShowVideoWidget *>(app().navigator()->currentScreen()));
    }

    // "cam 1.jpg" and "cam_1.jpg" are two pictures: each is downloaded and shows its own.
    void namesWithTheSameCleanedForm()
    {
        stored().storedFiles[0].fileName = QStringLiteral("cam 1.jpg");
        stored().storedFiles[1].fileName = QStringLiteral("cam_1.jpg");
        // The second file is made a photo with different bytes, so the cached contents show which
        // name each file came from.
        stored().storedFiles[1].fileType = 1;
        stored().storedFiles[1].bytes = FakeImages::photo(2);
        ImageGalleryScreen *screen = open();
        for (int index : { 0, 1 }) {
            const FakeCameraState::StoredFile &file = stored().storedFiles.at(index);
            openFile(screen, file.id);
            auto *page = qobject_cast<ShowVideoWidget *>(app().navigator()->currentScreen());
            QVERIFY(page);
            QCOMPARE(requestCount(QStringLiteral("/api/v1/stored-images/download-image/%1").arg(file.id)), 1);
            // Back to the gallery before the next file is opened.
            QVERIFY(app().navigator()->pop());
            AppFixture::settle();
        }
        QStringList contents;
        for (const QString &path : writtenFiles()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // Stored as hex text so the contents can be compared with the expected bytes in a
            // QStringList.
            contents.append(QString::fromLatin1(file.readAll().toHex()));
        }
        // Two files, one for each name, with neither overwriting the other.
        QCOMPARE(contents.size(), 2);
        QVERIFY(contents.contains(QString::fromLatin1(FakeImages::photo(1).toHex())));
        QVERIFY(contents.contains(QString::fromLatin1(FakeImages::photo(2).toHex())));
    }

    // Photos are known by their bytes and videos played by theirs, whatever their names end with;
    // a file that truly cannot be shown says so.
    void opensByContent_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("fileType");
        QTest::addColumn<QString>("content");
        // One of "shown", "player refused", "photo refused" or "nothing", each checked by its own
        // branch of opensByContent.
        QTest::addColumn<QString>("outcome");

        QTest::newRow("photo without an ending")
            << QStringLiteral("snapshot") << 1 << QStringLiteral("jpeg") << QStringLiteral("shown");
        QTest::newRow("photo .gif") << QStringLiteral("still.gif") << 1 << QStringLiteral("gif")
                                    << QStringLiteral("shown");
        QTest::newRow("PNG named .jpg") << QStringLiteral("photo.jpg") << 1 << QStringLiteral("png")
                                        << QStringLiteral("shown");
        QTest::newRow("video .webm") << QStringLiteral("clip.webm") << 2 << QStringLiteral("webm")
                                     << QStringLiteral("shown");
        QTest::newRow("video .ts") << QStringLiteral("clip.ts") << 2 << QStringLiteral("webm")
                                   << QStringLiteral("shown");
        QTest::newRow("video .mjpg") << QStringLiteral("clip.mjpg") << 2 << QStringLiteral("webm")
                                     << QStringLiteral("shown");
        QTest::newRow("video without an ending")
            << QStringLiteral("clip") << 2 << QStringLiteral("webm") << QStringLiteral("shown");
        QTest::newRow("photo that is no picture")
            << QStringLiteral("photo.jpg") << 1 << QStringLiteral("text") << QStringLiteral("photo refused");
        QTest::newRow("video that is no video")
            << QStringLiteral("clip.mp4") << 2 << QStringLiteral("text") << QStringLiteral("player refused");
        // Neither list may make the player fetch the address it names.
        QTest::newRow("playlist") << QStringLiteral("list.m3u") << 2 << QStringLiteral("playlist")
                                  << QStringLiteral("player refused");
        QTest::newRow("streaming playlist")
            << QStringLiteral("live.m3u8") << 2 << QStringLiteral("hls") << QStringLiteral("player refused");
        // File type 3 is neither photo nor video: the file is not opened, and no popup appears.
        QTest::newRow("neither photo nor video")
            << QStringLiteral("photo.jpg") << 3 << QStringLiteral("jpeg") << QStringLiteral("nothing");
    }

    void opensByContent()
    {
        QFETCH(QString, fileName);
        QFETCH(int, fileType);
        QFETCH(QString, content);
        QFETCH(QString, outcome);

        // An address on the fake logger; the request count for its path shows whether the player
        // fetched it.
        const QString trap = logger().baseUrl() + QStringLiteral("/followed.mp4");
        // A 24 x 16 PNG built in memory, so a picture's type is known only from its bytes while
        // its name says .jpg.
        QImage picture(24, 16, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        const QHash<QString, QByteArray> contents {
            { QStringLiteral("jpeg"), FakeImages::photo(1) },
            { QStringLiteral("png"), png },
            // One transparent pixel.
            { QStringLiteral("gif"),
                QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==") },
            { QStringLiteral("webm"), FakeImages::video() },
            { QStringLiteral("text"), QByteArrayLiteral("no picture and no video, only words\n") },
            { QStringLiteral("playlist"), "#EXTM3U\n" + trap.toUtf8() + "\n" },
            { QStringLiteral("hls"),
                "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXTINF:2.0,\n" + trap.toUtf8()
                    + "\n#EXT-X-ENDLIST\n" },
        };
        FakeCameraState::StoredFile &file = stored().storedFiles[0];
        file.fileName = fileName;
        file.fileType = fileType;
        // The content name selects the bytes that the download returns.
        file.bytes = contents.value(content);
        ImageGalleryScreen *screen = open();
        openFile(screen, file.id);

        auto *page = qobject_cast<ShowVideoWidget *>(app().navigator()->currentScreen());
        if (outcome == QLatin1String("shown")) {
            QVERIFY(page);
            QCOMPARE(page->accessibleName(), QStringLiteral("Video ") + fileName);
            // The webm sample is expected at 64 x 48; any other content is expected at the size
            // its bytes decode to.
            const QSize size = content == QLatin1String("webm") ? QSize(64, 48) : QImage::fromData(file.bytes).size();
            QTRY_COMPARE_WITH_TIMEOUT(page->player()->videoSize(), size, 10000);
            QCOMPARE(page->failureText(), QString());
        } else if (outcome == QLatin1String("player refused")) {
            QVERIFY(page);
            QTRY_COMPARE_WITH_TIMEOUT(page->failureText(),
                QStringLiteral("This file cannot be shown: it is neither a picture nor a video that can be played."),
                10000);
            // A 300 ms wait leaves time for a late fetch of the address to be recorded before the
            // count is checked.
            QTest::qWait(300);
            QCOMPARE(requestCount(QStringLiteral("/followed.mp4")), 0);
        } else {
            // A refused photo, or a file of neither type, never opens the player page.
            QCOMPARE(app().navigator()->currentScreen(), screen);
            if (outcome == QLatin1String("photo refused")) {
                QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")),
                    QStringLiteral("This photo cannot be shown: the file is not a picture."));
            } else {
                QCOMPARE(app().dialog(QStringLiteral("errorPopup")), nullptr);
            }
        }
    }
};

QTEST_MAIN(TestImageGalleryScreen)
#include "tst_image_gallery_screen.moc"
