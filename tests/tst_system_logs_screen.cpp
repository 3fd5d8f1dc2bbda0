/*
 * Drives SystemLogsScreen and FullScreenImageGallery through Qt Test against a FakeLogger server
 * and an AppFixture application. Before each test, init builds a fresh fixture and logger, adds an
 * admin user, signs in and sets the station whose uuid names both the log database and the picture
 * cache. Tests either write entries into that database before opening the screen, or put entries
 * and captured pictures into the logger's state and let a download or viewer fetch them. The
 * helpers wait on the screen's reading and downloading flags, read table columns, and count the
 * picture requests the logger saw. cleanup destroys both objects, so no state carries between
 * tests.
 */
#include "support/app_fixture.h"
#include "support/checked_child.h"
#include "support/checked_value.h"
#include "support/failure_text.h"
#include "support/texts.h"

#include "components/loading_indicator.h"
#include "components/navigator.h"
#include "components/paginated_table.h"
#include "components/zoomable_image_view.h"
#include "constants/system_log_names_manager.h"
#include "database/db_system_logs_manager.h"
#include "fake_logger.h"
#include "platform/platform_services.h"
#include "platform/recording_file_sharer.h"
#include "providers/device_manager_notifier.h"
#include "routes/fake_system_log_state.h"
#include "screens/full_screen_image_gallery.h"
#include "screens/system_logs_screen.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace std::chrono_literals;

namespace {

// Station key used by store, the screen and the picture cache; downloadFailure prefixes "../" to
// it to get a station whose database cannot be opened.
const QString stationUuid = QStringLiteral("2e4d6f80-1a3c-4b5d-9e7f-0a1b2c3d4e5f");
const QString pictureName = QStringLiteral("onboard_1720000000000.jpg");
// Milliseconds since the epoch; entry gives id N the time baseTime + N * 1000, so id 3 is stamped
// three seconds after baseTime and ids rise with time.
constexpr qint64 baseTime = 1'720'000'000'000;

// Four quarters of distinct colours, so that a turn by 180 degrees shows: red, green on top, blue,
// white below.
QImage quarters()
{
    // 64 by 32 pixels with no alpha, so each quarter is 32 by 16 and its centre is one of the
    // points that quarterColours samples.
    QImage image(64, 32, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 32, 16, Qt::red);
    painter.fillRect(32, 0, 32, 16, Qt::green);
    painter.fillRect(0, 16, 32, 16, Qt::blue);
    painter.fillRect(32, 16, 32, 16, Qt::white);
    return image;
}

// Encodes in memory, giving the PNG bytes the fake logger serves as a captured picture.
QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The colour at the middle of each quarter, top left first.
QList<QColor> quarterColours(const QImage &image)
{
    QList<QColor> colours;
    // Centres of the four 32 by 16 quarters, read in the order top left, top right, bottom left,
    // bottom right.
    for (const QPoint &point : { QPoint(16, 8), QPoint(48, 8), QPoint(16, 24), QPoint(48, 24) }) {
        colours.append(image.pixelColor(point));
    }
    return colours;
}

// Each channel may differ by up to 23, because the kept picture is JPEG and compression shifts the
// colours slightly.
bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24
        && std::abs(a.blue() - b.blue()) < 24;
}

// Defaults to action type 2, empty JSON details and a LAN address; headerSorts passes its own
// addresses.
DBSystemLogs entry(qint64 id, int actionType = 2, const QString &details = QStringLiteral("{}"),
    const QString &ipAddress = QStringLiteral("192.168.1.20"))
{
    return { id, QDateTime::fromMSecsSinceEpoch(baseTime + id * 1000, Qt::UTC), QStringLiteral("admin"), ipAddress,
        actionType, details };
}

} // namespace

class TestSystemLogsScreen : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<FakeLogger> m_logger;

    DeviceManagerNotifier &device() { return m_app->context().deviceManagerNotifier(); }
    FakeSystemLogState &logs() { return m_logger->state().area<FakeSystemLogState>(); }

    // Signs in as admin with a token issued by the fake logger, then sets station settings whose
    // last field is the uuid; downloadFailure expects the screen to use this uuid to find its
    // database.
    void connectTo(const QString &uuid)
    {
        device().makeAuthentication(
            m_logger->address(), m_logger->tokenFor(QStringLiteral("admin")), QStringLiteral("admin"), 1);
        device().setStationSettings(
            { QStringLiteral("KB-01"), QStringLiteral("0-0-0"), QStringLiteral("Köprübaşı"), uuid });
    }

    // The station's system-log file, filled before the screen opens.
    void store(const QList<DBSystemLogs> &entries)
    {
        // setDBName must come before connectDB; a QVERIFY failure here leaves only this helper,
        // although the failure is still recorded for the test.
        DBSystemLogsManager database;
        QVERIFY(database.setDBName(stationUuid));
        QVERIFY(database.connectDB());
        // The insert must report every entry as added, so the caller's list must hold no duplicate
        // ids.
        QCOMPARE(CHECKED_VALUE(database.insertSystemLogs(entries)).added, entries.size());
    }

    // Opened, and what the file holds read into the table.
    SystemLogsScreen *openScreen()
    {
        SystemLogsScreen *screen = m_app->openScreen(new SystemLogsScreen);
        // QTRY_VERIFY ends with a plain return, so it is wrapped in a void lambda; this helper
        // returns a pointer and could not hold the macro directly.
        [&] { QTRY_VERIFY(!screen->isReading()); }();
        return screen;
    }

    // The texts of one column on the shown page.
    static QStringList column(SystemLogsScreen *screen, int column)
    {
        QStringList texts;
        const SystemLogsTableModel &model = screen->tableModel();
        // rowCount covers only the page that is shown, so this reads at most one page and not
        // every stored row.
        for (int row = 0; row < model.rowCount(); ++row) {
            texts.append(model.index(row, column).data().toString());
        }
        return texts;
    }

    // The download's status line; a missing one fails the test and reads as empty.
    static QString status(SystemLogsScreen *screen)
    {
        const QLabel *line = CheckedChild::find<QLabel>(screen, "downloadStatus");
        return line ? line->text() : QString();
    }

    void downloadAndWait(SystemLogsScreen *screen)
    {
        // CHECKED_CHILD fails the test when the named button is missing.
        auto *button = CHECKED_CHILD(screen, QPushButton, "downloadLogButton");
        QTest::mouseClick(button, Qt::LeftButton);
        // No second pass while one runs.
        QCOMPARE(button->isEnabled(), !screen->downloader().isRunning());
        QTRY_VERIFY(!screen->downloader().isRunning());
        QVERIFY(button->isEnabled());
        // Once the download ends, the screen reads the file again; settling and then waiting for
        // isReading to clear makes the table show the new rows.
        AppFixture::settle();
        QTRY_VERIFY(!screen->isReading());
    }

    void clickHeader(SystemLogsScreen *screen, int section)
    {
        QHeaderView *header = CHECKED_CHILD(screen, PaginatedTable)->view()->horizontalHeader();
        // Clicks 10 pixels into the section, halfway down the header, which lands inside that
        // column's header cell.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(section) + 10, header->height() / 2));
    }

    FullScreenImageGallery *openViewer(const QString &name)
    {
        auto *viewer = new FullScreenImageGallery(name);
        m_app->navigator()->push(viewer);
        // Same lambda wrapping as in openScreen; the viewer is ready once it has a path or shows
        // its failure label.
        [&] {
            const QLabel *failure = CHECKED_CHILD(viewer, QLabel, "imageFailure");
            QTRY_VERIFY(viewer->imagePath() || failure->isVisible());
        }();
        return viewer;
    }

    QString cachedFile(const QString &name) const
    {
        return QDir(FullScreenImageGallery::cacheFolder(stationUuid)).filePath(name);
    }

    qsizetype pictureRequests() const
    {
        qsizetype count = 0;
        for (const FakeRequest &request : m_logger->requests()) {
            // Counts only picture fetches, matched by the raw path prefix, and ignores log
            // downloads.
            count += request.rawPath.startsWith("/api/v1/system-logs/captured-image/") ? 1 : 0;
        }
        return count;
    }

private Q_SLOTS:
    void init()
    {
        // English locale, so the status and dialog texts compared below are the English ones.
        m_app = std::make_unique<AppFixture>(QStringLiteral("en"));
        SystemLogNamesManager::loadActionType();
        m_logger = std::make_unique<FakeLogger>();
        QVERIFY(m_logger->start());
        // Level 1 admin; connectTo asks the logger for this user's token.
        m_logger->addUser(QStringLiteral("admin"), QStringLiteral("secret"), 1);
        connectTo(stationUuid);
    }

    void cleanup()
    {
        m_app.reset();
        m_logger.reset();
    }

    void opensWithWhatIsStored()
    {
        QList<DBSystemLogs> entries;
        // Stored newest first, yet the first page shows ids 1 to 10 in ascending order, and the
        // page range counts all 12 rows.
        for (qint64 id = 12; id >= 1; --id) {
            entries.append(entry(id));
        }
        store(entries);
        SystemLogsScreen *screen = openScreen();
        QCOMPARE(
            column(screen, SystemLogsTableModel::Id), texts({ "1", "2", "3", "4", "5", "6", "7", "8", "9", "10" }));
        QCOMPARE(CHECKED_CHILD(screen, QLabel, "pageRange")->text(), QStringLiteral("1–10 of 12"));
        QCOMPARE(status(screen), QString());
        // Opening reads only the local file and sends nothing to the logger.
        QVERIFY(m_logger->requests().isEmpty());
    }

    void downloadFillsTheTable()
    {
        SystemLogsScreen *screen = openScreen();
        QCOMPARE(screen->tableModel().totalRowCount(), 0);
        downloadAndWait(screen);
        // The logger's default state holds four entries, so a first download into an empty file
        // stores all four.
        QCOMPARE(status(screen), QStringLiteral("Download complete!. Number of data downloaded: 4"));
        QCOMPARE(column(screen, SystemLogsTableModel::ActionType),
            texts({ "Application Started", "Login made", "Panel Cover Status", "Onboard Camera" }));
        // mid(2) keeps rows three and four: the panel cover entry shows "Opened" and the camera
        // entry shows nothing.
        QCOMPARE(column(screen, SystemLogsTableModel::Performed).mid(2),
            (QStringList { QStringLiteral("Opened"), QString() }));
        QVERIFY(m_app->navigator()->openDialogs().isEmpty());

        // A second pass finds nothing newer, and the row count stays at 4, so nothing is stored
        // twice.
        downloadAndWait(screen);
        QCOMPARE(status(screen), QStringLiteral("Data is up to date! No new data to download."));
        QCOMPARE(screen->tableModel().totalRowCount(), 4);
    }

    void downloadFailure_data()
    {
        QTest::addColumn<bool>("validUuid");
        QTest::addColumn<QString>("message");
        // The 401 body's msg text is passed on verbatim. With a bad uuid the database cannot be
        // opened, so the screen reports that and sends no request.
        QTest::newRow("logger refuses") << true << QStringLiteral("Yetkisiz");
        QTest::newRow("station without a valid uuid") << false << QStringLiteral("DB connection not found!");
    }

    // The error dialog says why, and so does the status line; what the table shows stays.
    void downloadFailure()
    {
        QFETCH(bool, validUuid);
        QFETCH(QString, message);
        store({ entry(1) });
        if (!validUuid) {
            connectTo(QStringLiteral("../") + stationUuid);
        }
        // Set for both rows; in the bad-uuid row the request is never made, so the fault goes
        // unused.
        m_logger->setFault(QStringLiteral("/api/v1/system-logs"), FakeFault::status(401, { { "msg", "Yetkisiz" } }));
        SystemLogsScreen *screen = openScreen();
        const int rowsBefore = screen->tableModel().totalRowCount();
        // The entry was stored under the plain uuid, so a screen for the "../" station finds no
        // rows in it.
        QCOMPARE(rowsBefore, validUuid ? 1 : 0);
        downloadAndWait(screen);
        QCOMPARE(CHECKED_FOUND(m_app->dialog(QStringLiteral("errorPopup")))->windowTitle(),
            QStringLiteral("Data Download Error"));
        QCOMPARE(m_app->dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")), message);
        QCOMPARE(status(screen), QStringLiteral("The download failed: ") + message);
        QCOMPARE(screen->tableModel().totalRowCount(), rowsBefore);
        QCOMPARE(m_logger->requests().size(), validUuid ? 1 : 0);
    }

    // A pass that reaches its bound says so in the dialog and on the status line, and the table
    // shows what it stored.
    void downloadStoppedAtItsBound()
    {
        // Replaces the default entries with 250 entries whose details each exceed 5000 bytes,
        // which is more than 1.25 MB in all.
        logs().entries.clear();
        const QString details = QStringLiteral(R"({"note":"%1"})").arg(QString(5000, QLatin1Char('x')));
        for (qint64 id = 1; id <= 250; ++id) {
            logs().entries.append(
                { id, baseTime + id * 1000, QStringLiteral("admin"), QStringLiteral("10.0.0.5"), 3, details });
        }
        SystemLogsScreen *screen = openScreen();
        // A 1 MiB bound is 1,048,576 bytes, well below the total, so the pass must stop early; the
        // test expects 199 entries to have been stored before it did.
        screen->downloader().setByteLimit(1024 * 1024);
        downloadAndWait(screen);
        const QString bound = screen->downloader().tooManyBytesText();
        QCOMPARE(m_app->dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")), bound);
        QCOMPARE(status(screen), bound);
        QCOMPARE(screen->tableModel().totalRowCount(), 199);
    }

    // A screen closed during a download shows nothing when the logger answers; the page it was
    // waiting for is not stored.
    void screenClosedDuringDownload()
    {
        // The log endpoint answers 200 ms late; the screen is popped before then, and the 400 ms
        // wait lets the late answer arrive after the screen is gone.
        m_logger->setFault(QStringLiteral("/api/v1/system-logs"), FakeFault::delayed(200ms));
        SystemLogsScreen *screen = openScreen();
        QTest::mouseClick(CHECKED_CHILD(screen, QPushButton, "downloadLogButton"), Qt::LeftButton);
        // QPointer becomes null once the screen is deleted, which is what QTRY_VERIFY waits for.
        QPointer<SystemLogsScreen> watched(screen);
        QVERIFY(m_app->navigator()->pop());
        QTRY_VERIFY(!watched);
        QTest::qWait(400);
        QVERIFY(m_app->navigator()->openDialogs().isEmpty());
        DBSystemLogsManager database;
        QVERIFY(database.setDBName(stationUuid));
        QVERIFY(database.connectDB());
        QVERIFY(CHECKED_VALUE(database.getAllSystemLogs()).isEmpty());
    }

    void headerSorts()
    {
        store({ entry(1, 2, QStringLiteral("{}"), QStringLiteral("192.168.1.9")),
            entry(2, 2, QStringLiteral("{}"), QStringLiteral("192.168.1.10")),
            entry(3, 2, QStringLiteral("{}"), QStringLiteral("10.1.1.1")) });
        SystemLogsScreen *screen = openScreen();
        QHeaderView *header = CHECKED_CHILD(screen, PaginatedTable)->view()->horizontalHeader();
        clickHeader(screen, SystemLogsTableModel::IpAddress);
        QCOMPARE(column(screen, SystemLogsTableModel::IpAddress), texts({ "10.1.1.1", "192.168.1.10", "192.168.1.9" }));
        QCOMPARE(header->sortIndicatorSection(), int(SystemLogsTableModel::IpAddress));
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
        clickHeader(screen, SystemLogsTableModel::IpAddress);
        QCOMPARE(column(screen, SystemLogsTableModel::Id), texts({ "1", "2", "3" }));
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    }

    // The picture button is on the row of the camera's entry, on whichever page it is shown.
    void pictureButtonOpensTheViewer()
    {
        QList<DBSystemLogs> entries;
        for (qint64 id = 1; id <= 10; ++id) {
            entries.append(entry(id));
        }
        // Action type 5 with a file_name detail is the camera entry; as the eleventh row it falls
        // on page two.
        entries.append(entry(11, 5, QStringLiteral(R"({"file_name":"%1"})").arg(pictureName)));
        store(entries);
        SystemLogsScreen *screen = openScreen();
        // Page one holds ids 1 to 10 only, so no picture button exists yet.
        QVERIFY(!screen->findChild<QToolButton *>(QStringLiteral("openPictureButton")));
        QTest::mouseClick(CHECKED_CHILD(screen, QToolButton, "nextPageButton"), Qt::LeftButton);
        auto *open = CHECKED_CHILD(screen, QToolButton, "openPictureButton");
        QVERIFY(open->isVisible());
        QTest::mouseClick(open, Qt::LeftButton);
        auto *viewer = qobject_cast<FullScreenImageGallery *>(m_app->navigator()->currentScreen());
        QVERIFY(viewer);
        QCOMPARE(viewer->name(), pictureName);
    }

    // Fetched once, turned upright, kept as JPEG under the picture's name; shown from there after.
    void pictureFetchedOnceAndKept()
    {
        logs().capturedImages.insert(pictureName, pngOf(quarters()));
        // After a turn of 180 degrees, each quarter takes the colour of the quarter diagonally
        // opposite: white top left, blue top right, green bottom left, red bottom right.
        const QList<QColor> upright { Qt::white, Qt::blue, Qt::green, Qt::red };

        FullScreenImageGallery *first = openViewer(pictureName);
        QCOMPARE(first->imagePath(), std::optional(cachedFile(pictureName)));
        QCOMPARE(pictureRequests(), 1);
        QFile file(cachedFile(pictureName));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // FF D8 FF opens every JPEG file, so the PNG was stored again as JPEG.
        QVERIFY(file.readAll().startsWith("\xFF\xD8\xFF"));
        const QImage kept(cachedFile(pictureName));
        // A turn of 180 degrees keeps the 64 by 32 size, whereas a quarter turn would swap it.
        QCOMPARE(kept.size(), quarters().size());
        const QList<QColor> colours = quarterColours(kept);
        for (qsizetype i = 0; i < upright.size(); ++i) {
            QVERIFY2(near(colours.at(i), upright.at(i)), qPrintable(colours.at(i).name()));
        }
        QCOMPARE(CHECKED_CHILD(first, ZoomableImageView)->image(), kept);

        FullScreenImageGallery *second = openViewer(pictureName);
        QCOMPARE(second->imagePath(), first->imagePath());
        // Still one request: the second viewer loads the kept file without asking the logger.
        QCOMPARE(pictureRequests(), 1);
        QCOMPARE(CHECKED_CHILD(second, ZoomableImageView)->image(), kept);
    }

    // "onboard 1.jpg" and "onboard_1.jpg" are two pictures: each is fetched and kept apart.
    void picturesWhoseCleanedNamesMeet()
    {
        const QStringList names { QStringLiteral("onboard 1.jpg"), QStringLiteral("onboard_1.jpg") };
        QImage wide(40, 10, QImage::Format_RGB32);
        wide.fill(Qt::yellow);
        logs().capturedImages.insert(names.at(0), pngOf(quarters()));
        logs().capturedImages.insert(names.at(1), pngOf(wide));
        QList<std::optional<QString>> paths;
        for (const QString &name : names) {
            paths.append(openViewer(name)->imagePath());
        }
        QCOMPARE(pictureRequests(), 2);
        // Different paths, and each file keeps its source's size (64 by 32 and 40 by 10), so
        // neither picture overwrote the other.
        QVERIFY(paths.at(0) && paths.at(1) && *paths.at(0) != *paths.at(1));
        QCOMPARE(QImage(*paths.at(0)).size(), quarters().size());
        QCOMPARE(QImage(*paths.at(1)).size(), wide.size());
        QVERIFY(paths.at(0)->endsWith(QStringLiteral(".jpg")));
    }

    // The shown picture goes to the system's share facility with its name; where there is none,
    // nothing is said.
    void shareHandsTheFileOver()
    {
        logs().capturedImages.insert(pictureName, pngOf(quarters()));
        auto sharer = std::make_unique<RecordingFileSharer>();
        RecordingFileSharer *shared = sharer.get();
        // The services object takes ownership; the raw pointer is kept only so the test can read
        // what was shared.
        PlatformServices::instance().setFileSharer(std::move(sharer));
        FullScreenImageGallery *viewer = openViewer(pictureName);
        auto *share = CHECKED_CHILD(viewer, QToolButton, "shareButton");
        QTest::mouseClick(share, Qt::LeftButton);
        QCOMPARE(shared->shared().size(), 1);
        QCOMPARE(shared->shared().constFirst().path, cachedFile(pictureName));
        QCOMPARE(shared->shared().constFirst().text, pictureName);

        // With sharing unavailable, a click records nothing and opens no dialog.
        shared->setAvailable(false);
        QTest::mouseClick(share, Qt::LeftButton);
        QCOMPARE(shared->shared().size(), 1);
        QVERIFY(m_app->navigator()->openDialogs().isEmpty());
    }

    void pictureNotShown_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("served");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("requests");
        QTest::newRow("logger has none") << pictureName << QByteArray() << QStringLiteral("Resim bulunamadı") << 1;
        QTest::newRow("bytes that are no picture")
            << pictureName << QByteArray("not a picture") << QStringLiteral("Görüntü işlenemedi.") << 1;
        // Names holding "../", a backslash, a drive prefix, or just "..", are refused before any
        // request, so zero requests are expected.
        QTest::newRow("parent folder") << QStringLiteral("../") + pictureName << QByteArray()
                                       << QStringLiteral("Invalid picture name") << 0;
        QTest::newRow("backslash") << QStringLiteral("a\\") + pictureName << QByteArray()
                                   << QStringLiteral("Invalid picture name") << 0;
        QTest::newRow("drive") << QStringLiteral("C:") + pictureName << QByteArray()
                               << QStringLiteral("Invalid picture name") << 0;
        QTest::newRow("dots") << QStringLiteral("..") << QByteArray() << QStringLiteral("Invalid picture name") << 0;
    }

    // An error in place of the picture; nothing is kept, so the next opening asks again; Share says
    // there is nothing to share.
    void pictureNotShown()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, served);
        QFETCH(QString, failure);
        QFETCH(int, requests);
        // An empty byte array means nothing is inserted, so the logger has no picture under that
        // name.
        if (!served.isEmpty()) {
            logs().capturedImages.insert(name, served);
        }
        FullScreenImageGallery *viewer = openViewer(name);
        QVERIFY(!viewer->imagePath());
        QVERIFY(!CHECKED_CHILD(viewer, LoadingIndicator)->isVisible());
        const QString shown = CHECKED_CHILD(viewer, QLabel, "imageFailure")->text();
        QVERIFY2(shown.contains(failure), qPrintable(shown));
        QCOMPARE(pictureRequests(), requests);
        // A failed fetch leaves no file in the station's cache folder.
        QVERIFY(QDir(FullScreenImageGallery::cacheFolder(stationUuid)).entryList(QDir::Files).isEmpty());

        QTest::mouseClick(CHECKED_CHILD(viewer, QToolButton, "shareButton"), Qt::LeftButton);
        QCOMPARE(CHECKED_FOUND(m_app->dialog(QStringLiteral("infoPopup")))->windowTitle(), QStringLiteral("Attention"));
        QCOMPARE(m_app->dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("No Screenshot Found\nTry Taking a Snapshot"));

        openViewer(name);
        // Nothing was kept, so the second opening asks again: two requests for the fetched rows,
        // and still none for the refused names.
        QCOMPARE(pictureRequests(), 2 * requests);
    }

    // A viewer closed while the picture is on its way drops it quietly; the picture is still kept.
    void viewerClosedWhileFetching()
    {
        logs().capturedImages.insert(pictureName, pngOf(quarters()));
        // Only the picture path is delayed, so the viewer is popped while its fetch is still
        // pending.
        m_logger->setFault(
            QStringLiteral("/api/v1/system-logs/captured-image/") + pictureName, FakeFault::delayed(200ms));
        // Puts a plain widget at the bottom, so that after the viewer is popped a screen is still
        // shown.
        m_app->navigator()->replaceAll(new QWidget);
        m_app->navigator()->push(new FullScreenImageGallery(pictureName));
        AppFixture::settle();
        QVERIFY(m_app->navigator()->pop());
        AppFixture::settle();
        // The fetch finishes after the viewer is gone and still writes the picture to the cache.
        QTRY_VERIFY(QFile::exists(cachedFile(pictureName)));
        QVERIFY(m_app->navigator()->openDialogs().isEmpty());
    }
};

// Generates main for this class; the moc include is needed because a Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestSystemLogsScreen)
#include "tst_system_logs_screen.moc"
