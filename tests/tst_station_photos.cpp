/*
 * Tests keeping station photos as PNG files under StationPhotos::imageRoot()/<uuid>, and the
 * widgets that show them. The helpers list, add and remove files. Each test writes real pictures
 * through writePicture and reads their bytes back to tell copies apart. StationPhotoManager shows
 * the files as a thumbnail strip and adds new ones through the file picker; init installs a
 * ScriptedFilePicker for that, and each click on Add consumes one queued answer. Clicking a
 * thumbnail pushes a StationPhotoGallery on the navigator, whose arrows, swipes and Delete act on
 * the same files.
 */
#include "support/app_fixture.h"
#include "support/checked_child.h"
#include "support/printed_lines.h"
#include "support/task_wait.h"
#include "support/texts.h"

#include "components/map/station_photo_manager.h"
#include "components/navigator.h"
#include "components/paged_image_view.h"
#include "components/zoomable_image_view.h"
#include "helpers/station_photos.h"
#include "platform/platform_services.h"
#include "platform/scripted_file_picker.h"
#include "screens/multi_connection/station_photo_gallery.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// The second uuid gives another station's folder beside the first, for the removal rows that must
// not reach it.
const QString stationUuid = QStringLiteral("7c1e9a52-3b4d-4f6e-8a9b-0c1d2e3f4a5b");
const QString otherUuid = QStringLiteral("0a9b8c7d-6e5f-4a3b-2c1d-0e9f8a7b6c5d");

// Only builds the path; the folder is created by the first picture written into it.
QString stationFolder(const QString &uuid = stationUuid)
{
    return QDir(StationPhotos::imageRoot()).filePath(uuid);
}

// A small PNG of one colour, so that copies can be told apart by their bytes.
void writePicture(const QString &path, const QColor &color)
{
    // Creates any missing parent folders, including "sub/" and the one above imageRoot, so every
    // call can write.
    QDir().mkpath(QFileInfo(path).path());
    // 24×16 is the size the gallery test later expects the shown image to have.
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(color);
    QVERIFY(image.save(path, "PNG"));
}

// Returns an empty array for a file that cannot be opened, so a failed copy compares unequal to a
// real picture.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList names(const QStringList &paths)
{
    QStringList result;
    for (const QString &path : paths) {
        result.append(QFileInfo(path).fileName());
    }
    return result;
}

// Blocks until the coroutine finishes and returns its result, so the helpers can be checked like
// plain calls.
template <typename T> T runTask(QCoro::Task<T> task)
{
    return WAIT_FOR_TASK(std::move(task));
}

} // namespace

class TestStationPhotos : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AppFixture> m_app;
    // A non-owning pointer: PlatformServices takes ownership in init, and each init installs a
    // fresh picker.
    ScriptedFilePicker *m_picker = nullptr;

    // Pictures the user might choose, outside the station's folder.
    QStringList chosenPictures(int count)
    {
        QStringList paths;
        const QList<QColor> colors { Qt::red, Qt::green, Qt::blue, Qt::yellow };
        for (int index = 0; index < count; ++index) {
            const QString path = QDir(m_app->environment().path()).filePath(QStringLiteral("Pictures/pick_%1.png").arg(index));
            writePicture(path, colors.at(index % colors.size()));
            paths.append(path);
        }
        return paths;
    }

    void storePhotos(const QList<int> &numbers)
    {
        for (int number : numbers) {
            // Photos stored by tests are gray; chosen ones are coloured, so a stored photo and a
            // copied one never share bytes.
            writePicture(QDir(stationFolder()).filePath(StationPhotos::photoName(number)), Qt::gray);
        }
    }

    // The manager is a child of a plain page, and the navigator shows the page. So currentScreen()
    // is the page, which galleryArrows relies on when it pops back.
    StationPhotoManager *openManager()
    {
        auto *page = new QWidget;
        auto *manager = new StationPhotoManager(stationUuid, page);
        manager->resize(800, 400);
        m_app->openScreen(page);
        return manager;
    }

    // Counts thumbnail buttons by name prefix. isHidden, unlike isVisible, counts buttons not
    // explicitly hidden even while an ancestor is not shown.
    int thumbnails(StationPhotoManager *manager) const
    {
        int count = 0;
        for (QToolButton *button : manager->findChildren<QToolButton *>()) {
            count += button->objectName().startsWith(QLatin1String("photoThumbnail")) && !button->isHidden() ? 1 : 0;
        }
        return count;
    }

    StationPhotoGallery *gallery() const
    {
        // This is null whenever the current screen is not a gallery, which the deletion test uses
        // to see the gallery close.
        return qobject_cast<StationPhotoGallery *>(m_app->navigator()->currentScreen());
    }

    // Whether the gallery shows the arrow of that name; a missing arrow (or gallery) fails the test.
    static bool arrowShown(StationPhotoGallery *gallery, const char *name)
    {
        const QToolButton *arrow = CheckedChild::find<QToolButton>(gallery, name);
        return arrow && arrow->isVisible();
    }

private Q_SLOTS:
    void init()
    {
        // An English locale makes the dialog texts compared below come out in English.
        m_app = std::make_unique<AppFixture>(QStringLiteral("en"));
        auto picker = std::make_unique<ScriptedFilePicker>();
        m_picker = picker.get();
        PlatformServices::instance().setFilePicker(std::move(picker));
    }

    void cleanup() { m_app.reset(); }

    // Photos are the ".png" files directly in the station's folder, in the order of their numbers.
    void listing()
    {
        // With no folder yet, the list is empty rather than an error.
        QCOMPARE(StationPhotos::list(stationUuid), QStringList());
        storePhotos({ 10, 2, 1 });
        // The upper-case extension, the file in a subfolder and "notes.png.txt" are not listed,
        // while "site.png" is. Numbered names sort by number, so photo_10 comes after photo_2.
        writePicture(QDir(stationFolder()).filePath(QStringLiteral("PHOTO_3.PNG")), Qt::gray);
        writePicture(QDir(stationFolder()).filePath(QStringLiteral("sub/photo_4.png")), Qt::gray);
        writePicture(QDir(stationFolder()).filePath(QStringLiteral("notes.png.txt")), Qt::gray);
        writePicture(QDir(stationFolder()).filePath(QStringLiteral("site.png")), Qt::gray);
        const QStringList listed = StationPhotos::list(stationUuid);
        QCOMPARE(names(listed), (texts({ "photo_1.png", "photo_2.png", "photo_10.png", "site.png" })));
        QCOMPARE(QFileInfo(listed.constFirst()).absolutePath(), QFileInfo(stationFolder()).absoluteFilePath());
    }

    void add_data()
    {
        QTest::addColumn<QList<int>>("stored");
        QTest::addColumn<int>("held");
        // held is the count passed to add, not necessarily the numbers on disk.
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("first photos make the folder") << QList<int> {} << 0 << 2 << texts({ "photo_1.png", "photo_2.png" });
        QTest::newRow("numbering goes on") << QList<int> { 1, 2, 3 } << 3 << 2 << texts({ "photo_4.png", "photo_5.png" });
        // photo_1 was deleted out of three: the next number is taken, so the free ones after it are used.
        QTest::newRow("a stored photo is never overwritten")
            << QList<int> { 2, 3 } << 2 << 2 << texts({ "photo_4.png", "photo_5.png" });
    }

    // Chosen files are copied unchanged, one number each.
    void add()
    {
        QFETCH(QList<int>, stored);
        QFETCH(int, held);
        QFETCH(int, chosen);
        QFETCH(QStringList, written);
        storePhotos(stored);
        const QStringList files = chosenPictures(chosen);
        // The first stored photo's bytes are kept beforehand, to prove afterwards that adding did
        // not overwrite it.
        const QByteArray storedBefore = stored.isEmpty() ? QByteArray() : bytesOf(StationPhotos::list(stationUuid).constFirst());
        const Result<QStringList> added = runTask(StationPhotos::add(stationUuid, files, held));
        QVERIFY(added);
        QCOMPARE(names(*added), written);
        for (qsizetype index = 0; index < files.size(); ++index) {
            QCOMPARE(bytesOf(added->at(index)), bytesOf(files.at(index)));
            // The originals must still exist: adding copies, it does not move.
            QVERIFY(QFile::exists(files.at(index)));
        }
        if (!stored.isEmpty()) {
            QCOMPARE(bytesOf(StationPhotos::list(stationUuid).constFirst()), storedBefore);
        }
        QCOMPARE(StationPhotos::list(stationUuid).size(), stored.size() + chosen);
    }

    // The first file that cannot be copied stops the rest; what was copied stays.
    void addStopsAtFailure()
    {
        QStringList files = chosenPictures(3);
        // Only the second path is missing. The first is copied as photo_1 and the third is never
        // tried.
        files[1] = files.at(1) + QStringLiteral(".missing");
        const Result<QStringList> added = runTask(StationPhotos::add(stationUuid, files, 0));
        QVERIFY(!added);
        // The error text names the path that failed.
        QVERIFY2(added.error().contains(files.at(1)), qPrintable(added.error()));
        QCOMPARE(names(StationPhotos::list(stationUuid)), texts({ "photo_1.png" }));
    }

    void remove_data()
    {
        QTest::addColumn<QString>("uuid");
        // Below the photo root, which the test environment moves.
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("removed");
        // Paths are relative to imageRoot. Only the station's own existing photo has removed true.
        QTest::newRow("own photo") << stationUuid << stationUuid + QStringLiteral("/photo_1.png") << true;
        QTest::newRow("another station's photo") << stationUuid << otherUuid + QStringLiteral("/photo_1.png") << false;
        QTest::newRow("leading out of the folder")
            << stationUuid << stationUuid + QStringLiteral("/../") + otherUuid + QStringLiteral("/photo_1.png") << false;
        QTest::newRow("a chosen original outside") << stationUuid << QStringLiteral("../pick.png") << false;
        QTest::newRow("not a photo") << stationUuid << stationUuid + QStringLiteral("/notes.txt") << false;
        QTest::newRow("uuid naming a parent folder") << QStringLiteral("..") << otherUuid + QStringLiteral("/photo_1.png") << false;
        QTest::newRow("missing photo") << stationUuid << stationUuid + QStringLiteral("/photo_9.png") << false;
    }

    // Only a photo inside the station's own folder is ever deleted; anything else is refused and kept.
    void remove()
    {
        QFETCH(QString, uuid);
        QFETCH(QString, path);
        QFETCH(bool, removed);
        storePhotos({ 1 });
        writePicture(QDir(stationFolder(otherUuid)).filePath(QStringLiteral("photo_1.png")), Qt::gray);
        // pick.png lies one level above imageRoot, standing for an original the user chose outside
        // the photo folders.
        writePicture(QDir(StationPhotos::imageRoot()).filePath(QStringLiteral("../pick.png")), Qt::gray);
        QFile notes(QDir(stationFolder()).filePath(QStringLiteral("notes.txt")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.close();
        const QString fullPath = QDir(StationPhotos::imageRoot()).filePath(path);
        // Recorded so rows whose file never existed, like photo_9, expect it still to be absent
        // afterwards.
        const bool existed = QFile::exists(fullPath);

        const Result<void> result = StationPhotos::remove(uuid, fullPath);
        QCOMPARE(result.has_value(), removed);
        QCOMPARE(QFile::exists(fullPath), existed && !removed);
        // A refusal must always carry a non-empty error text.
        QVERIFY(result || !result.error().isEmpty());
    }

    void folderOfUnsafeUuid_data()
    {
        QTest::addColumn<QString>("uuid");
        QTest::newRow("empty") << QString();
        QTest::newRow("parent") << QStringLiteral("..");
        QTest::newRow("separator") << QStringLiteral("a/b");
        QTest::newRow("drive") << QStringLiteral("C:x");
    }

    void folderOfUnsafeUuid()
    {
        QFETCH(QString, uuid);
        // Each of these uuids is refused before any path is built: no folder, an empty list, and a
        // failing add.
        QVERIFY(!StationPhotos::folder(uuid));
        QCOMPARE(StationPhotos::list(uuid), QStringList());
        QVERIFY(!runTask(StationPhotos::add(uuid, chosenPictures(1), 0)));
        // Checks that a refused uuid did not let the copy land directly in imageRoot.
        QVERIFY(!QFileInfo::exists(QDir(StationPhotos::imageRoot()).filePath(QStringLiteral("photo_1.png"))));
    }

    // No folder: the empty text; adding two makes the folder and shows both stored photos.
    void managerAddsPhotos()
    {
        StationPhotoManager *manager = openManager();
        QVERIFY(CHECKED_CHILD(manager, QLabel, "noPhotosText")->isVisible());
        QCOMPARE(CHECKED_CHILD(manager, QLabel, "noPhotosText")->text(), QStringLiteral("No photos added yet"));
        // The folder does not exist until the first photo is added.
        QVERIFY(!QFileInfo::exists(stationFolder()));

        const QStringList files = chosenPictures(2);
        m_picker->addAnswer(files);
        AppFixture::click(manager, QStringLiteral("addPhotoButton"));
        QTRY_COMPARE(manager->imageCount(), 2);
        // One click makes one picker request, for many files with the "png" extension.
        QCOMPARE(m_picker->requests().size(), 1);
        QCOMPARE(m_picker->requests().constFirst().extension, QStringLiteral("png"));
        QCOMPARE(m_picker->requests().constFirst().selection, FilePicker::Selection::ManyFiles);
        QCOMPARE(names(manager->images()), (texts({ "photo_1.png", "photo_2.png" })));
        QCOMPARE(QFileInfo(manager->images().constFirst()).absolutePath(), QFileInfo(stationFolder()).absoluteFilePath());
        // Lets the layout catch up before the empty text's visibility is checked.
        AppFixture::settle();
        QVERIFY(!CHECKED_CHILD(manager, QLabel, "noPhotosText")->isVisible());
        QCOMPARE(thumbnails(manager), 2);
    }

    // On a narrow window the strip scrolls sideways with its scroll bar right under the thumbnails;
    // the button keeps its place below the strip's room.
    void narrowStripScrollsUnderTheThumbnails()
    {
        storePhotos({ 1, 2, 3, 4, 5 });
        StationPhotoManager *manager = openManager();
        // 360 px is narrower than five thumbnails need, so the horizontal scroll bar must appear.
        manager->resize(360, 400);
        AppFixture::settle();
        auto *strip = CHECKED_CHILD(manager, QScrollArea, "photoStrip");
        QScrollBar *bar = strip->horizontalScrollBar();
        QVERIFY(bar->isVisible());
        auto *first = CHECKED_CHILD(manager, QToolButton, "photoThumbnail0");
        const int thumbnailsEnd = first->mapTo(manager, QPoint(0, first->height())).y();
        const int barTop = bar->mapTo(manager, QPoint(0, 0)).y();
        // The bar must start at the thumbnails' bottom edge or at most 2 px below it.
        QVERIFY2(barTop >= thumbnailsEnd && barTop - thumbnailsEnd <= 2,
            qPrintable(QStringLiteral("%1 %2").arg(thumbnailsEnd).arg(barTop)));
        auto *add = CHECKED_CHILD(manager, QPushButton, "addPhotoButton");
        // The Add button sits at the strip's top plus stripHeight plus 20, whether or not the bar
        // is shown.
        QCOMPARE(add->mapTo(manager, QPoint(0, 0)).y(),
            strip->mapTo(manager, QPoint(0, 0)).y() + StationPhotoManager::stripHeight + 20);
    }

    // Cancelling the dialog changes nothing; a dialog that fails says so.
    void managerPickerCancelledOrFailed()
    {
        storePhotos({ 1 });
        StationPhotoManager *manager = openManager();
        QCOMPARE(manager->imageCount(), 1);
        // Two answers are queued: the empty list answers the first click like a cancelled dialog,
        // and the failure answers the second.
        m_picker->addAnswer(QStringList());
        m_picker->addAnswer(failure(QStringLiteral("portal gone")));
        AppFixture::click(manager, QStringLiteral("addPhotoButton"));
        QCOMPARE(manager->imageCount(), 1);
        QCOMPARE(StationPhotos::list(stationUuid).size(), 1);
        // A cancelled picker opens no dialog at all.
        QVERIFY(m_app->navigator()->openDialogs().isEmpty());

        AppFixture::click(manager, QStringLiteral("addPhotoButton"));
        QCOMPARE(m_app->dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")),
            QStringLiteral("Error Selecting File\nPlease try again"));
        QCOMPARE(m_app->dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")), QStringLiteral("portal gone"));
        QCOMPARE(manager->imageCount(), 1);
    }

    // A copy that fails is reported, and the strip shows what was really stored.
    void managerReportsSaveFailure()
    {
        PrintedLines printed;
        StationPhotoManager *manager = openManager();
        QStringList files = chosenPictures(2);
        // The second chosen file is missing, so the first copy succeeds and the second fails.
        files[1] = files.at(1) + QStringLiteral(".missing");
        m_picker->addAnswer(files);
        AppFixture::click(manager, QStringLiteral("addPhotoButton"));
        QTRY_VERIFY(m_app->dialog(QStringLiteral("errorPopup")));
        QCOMPARE(m_app->dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")),
            QStringLiteral("The photo could not be saved"));
        // The strip is refreshed from the folder, so it shows the one photo that was really
        // stored.
        QCOMPARE(names(manager->images()), texts({ "photo_1.png" }));
        QCOMPARE(manager->imageCount(), 1);
        QVERIFY(printed.lines().join(QLatin1Char('\n')).contains(QLatin1String("Error saving image: ")));
    }

    // The arrows follow the position, and each puts a new gallery in the place of the old one.
    void galleryArrows()
    {
        storePhotos({ 1, 2, 3 });
        StationPhotoManager *manager = openManager();
        QWidget *page = m_app->navigator()->currentScreen();
        AppFixture::click(manager, QStringLiteral("photoThumbnail0"));
        QVERIFY(gallery());
        // At index 0 only the next arrow is shown; at the last index only the previous one.
        QCOMPARE(gallery()->index(), 0);
        QVERIFY(!arrowShown(gallery(), "previousPhotoButton"));
        QVERIFY(arrowShown(gallery(), "nextPhotoButton"));

        AppFixture::click(gallery(), QStringLiteral("nextPhotoButton"));
        AppFixture::click(gallery(), QStringLiteral("nextPhotoButton"));
        QCOMPARE(gallery()->index(), 2);
        QVERIFY(arrowShown(gallery(), "previousPhotoButton"));
        QVERIFY(!arrowShown(gallery(), "nextPhotoButton"));
        QTRY_VERIFY(gallery()->pages()->isPageShown());
        QCOMPARE(gallery()->pages()->imageView()->image().size(), QSize(24, 16));
        // Three screens after two arrow clicks shows each arrow replaced the gallery instead of
        // pushing another on top.
        QCOMPARE(m_app->navigator()->screens().size(), 3);

        m_app->navigator()->pop();
        AppFixture::settle();
        // One pop returns to the manager's page, so only one gallery was on the stack.
        QCOMPARE(m_app->navigator()->currentScreen(), page);
    }

    // Swiped from the first to the third photo, Delete asks, and only "Delete" removes the third.
    void galleryDeletesShownPhoto()
    {
        storePhotos({ 1, 2, 3 });
        StationPhotoManager *manager = openManager();
        AppFixture::click(manager, QStringLiteral("photoThumbnail0"));
        ZoomableImageView *view = CHECKED_FOUND(gallery())->pages()->imageView();
        for (int swipe = 0; swipe < 2; ++swipe) {
            // Each swipe waits until the page is shown, so the second swipe is not lost during the
            // first one's transition.
            QTRY_VERIFY(gallery()->pages()->isPageShown());
            // Dragging from near the right edge to near the left one moves to the next photo.
            QTest::mousePress(view, Qt::LeftButton, {}, QPoint(view->width() - 20, view->height() / 2));
            QTest::mouseMove(view, QPoint(view->width() / 2, view->height() / 2));
            QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(20, view->height() / 2));
        }
        QCOMPARE(gallery()->index(), 2);
        QVERIFY(!arrowShown(gallery(), "nextPhotoButton"));

        AppFixture::click(gallery(), QStringLiteral("deletePhotoButton"));
        QCOMPARE(CHECKED_FOUND(m_app->dialog(QStringLiteral("questionPopup")))->windowTitle(),
            QStringLiteral("Delete Photo?"));
        QCOMPARE(m_app->dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Are you sure you want to delete this photo?"));
        // Cancel keeps the gallery open and all three files.
        m_app->pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("cancelButton"));
        QVERIFY(gallery());
        QCOMPARE(StationPhotos::list(stationUuid).size(), 3);

        AppFixture::click(gallery(), QStringLiteral("deletePhotoButton"));
        m_app->pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        // Confirming deletes the shown photo and closes the gallery. The manager's list, count and
        // visible thumbnails all drop to the two left.
        QVERIFY(!gallery());
        QCOMPARE(names(StationPhotos::list(stationUuid)), (texts({ "photo_1.png", "photo_2.png" })));
        QCOMPARE(names(manager->images()), (texts({ "photo_1.png", "photo_2.png" })));
        QCOMPARE(manager->imageCount(), 2);
        QCOMPARE(thumbnails(manager), 2);
    }

    // A photo that is not in the station's folder any more cannot be deleted: said, and kept in view.
    void deleteFailureReported()
    {
        storePhotos({ 1 });
        StationPhotoManager *manager = openManager();
        // The file is removed behind the manager's back, so deleteImage(0) finds nothing to delete
        // and must report it.
        QVERIFY(QFile::remove(manager->images().constFirst()));
        manager->deleteImage(0);
        QCOMPARE(m_app->dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")),
            QStringLiteral("The photo could not be deleted"));
        // After the failure, the manager keeps the entry in view.
        QCOMPARE(manager->images().size(), 1);

        PrintedLines printed;
        // Index 5 is out of range for a single photo: nothing is removed, and only a printed error
        // line reports it.
        manager->deleteImage(5);
        QCOMPARE(manager->images().size(), 1);
        QVERIFY(printed.lines().join(QLatin1Char('\n')).contains(QLatin1String("Error deleting image: ")));
    }
};

QTEST_MAIN(TestStationPhotos)
#include "tst_station_photos.moc"
