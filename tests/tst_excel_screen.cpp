/*
 * Qt Test cases for ExcelScreen: it lists a station's workbooks in the Excel folder under the
 * documents path, writes a workbook from the station's record file on ExcelScreen::workbookPool,
 * and offers to open the result. init builds a fresh AppFixture with station settings and installs
 * a RecordingFileOpener into PlatformServices. cleanup destroys the fixture and restores the timer
 * intervals. Runs are started by clicking createExcelButton while HeldWorkers holds the pool, so
 * each test can inspect the running state before it releases the workers and polls isCreating.
 * FreedMemoryRelease::startedReleases is read before and after a run to count memory hand-backs.
 */
#include "support/app_fixture.h"
#include "support/checked_child.h"
#include "support/failure_text.h"
#include "support/held_workers.h"
#include "support/station_records.h"
#include "support/workbook_sheet.h"

#include "common/freed_memory.h"
#include "common/timer_intervals.h"
#include "components/navigator.h"
#include "database/record_db_manager.h"
#include "platform/platform_services.h"
#include "platform/recording_file_opener.h"
#include "platform/system_file_opener.h"
#include "providers/device_manager_notifier.h"
#include "screens/excel_screen.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>

#include <memory>

namespace {

// Identifier shared by init's station settings, the record file that storeRecords fills and the
// workbook name, so all three refer to one station.
const QString stationUuid = QStringLiteral("7c1e9a4b-2d3f-4a5b-8c6d-9e0f1a2b3c4d");
// Built from the same name and identifier given to setStationSettings in init, so it is the file a
// successful run is expected to leave in the Excel folder.
const QString workbookName = QStringLiteral("KB-01_") + stationUuid + QStringLiteral(".xlsx");
// Ties the setup, its single channel row and every record in storeRecords together.
const QString setupId = QStringLiteral("S1");

// Opening WriteOnly creates the file, or truncates it to empty. A failed QVERIFY here returns only
// from this helper, so the calling test records the failure but keeps running.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

class TestExcelScreen : public QObject
{
    Q_OBJECT

private:
    // Rebuilt for every test; the screens it opens belong to it and go away when it is reset.
    std::unique_ptr<AppFixture> m_app;
    // Non-owning pointer: the opener itself is moved into PlatformServices by useOpener. It is
    // cleared in cleanup so no test reads an opener from a destroyed fixture.
    RecordingFileOpener *m_opener = nullptr;

    DeviceManagerNotifier &device() { return m_app->context().deviceManagerNotifier(); }

    QString excelFolder() const
    {
        return QDir(m_app->environment().documentsPath()).filePath(QStringLiteral("stelvane/Excel"));
    }

    // Stores three records at 20:00 UTC on 10, 11 and 12 May 2024, with values 2.5, 3.5 and 4.5
    // (2.5 + day). The setup begins 30 days before the first record.
    void storeRecords()
    {
        const QDateTime time(QDate(2024, 5, 10), QTime(20, 0), Qt::UTC);
        QList<DBRecord> records;
        for (int day = 0; day < 3; ++day) {
            records.append({ setupId, 1, 4, time.addDays(day), std::nullopt, 2.5 + day, 0 });
        }
        storeStationRecords(stationUuid, { setupId, QStringLiteral("Setup"), time.addDays(-30), 1 },
            { { setupId, 1, QStringLiteral("Level"), 1, 17, 1, 1, 16, 1, 1, 15 } }, records);
    }

    void useOpener()
    {
        auto opener = std::make_unique<RecordingFileOpener>();
        // The raw pointer is taken before the move, because moving leaves the unique_ptr empty.
        m_opener = opener.get();
        PlatformServices::instance().setFileOpener(std::move(opener));
    }

    ExcelScreen *openScreen() { return m_app->openScreen(new ExcelScreen); }

    QString dialogText(const QString &dialog, const QString &label) { return m_app->dialogText(dialog, label); }

    // The file names shown, in order.
    QStringList shownNames(ExcelScreen *screen)
    {
        QStringList names;
        const QList<QLabel *> labels = screen->findChildren<QLabel *>(QStringLiteral("excelFileName"));
        for (const QLabel *label : labels) {
            names.append(label->text());
        }
        return names;
    }

    bool showsNoFile(ExcelScreen *screen)
    {
        const QLabel *empty = screen->findChild<QLabel *>(QStringLiteral("noExcelFileText"));
        // A missing label gives false, as does any other text.
        return empty && empty->text() == QStringLiteral("No file, try to create it");
    }

    // Presses the create button and waits for the run's reply to be handled.
    void create(ExcelScreen *screen)
    {
        // Holding the workers keeps the run from finishing before isCreating is checked right
        // after the click.
        HeldWorkers workers(&ExcelScreen::workbookPool());
        QTest::mouseClick(CHECKED_CHILD(screen, QPushButton, "createExcelButton"), Qt::LeftButton);
        QVERIFY(screen->isCreating());
        workers.release();
        // The wait is generous because writing a real workbook can be slow on a loaded machine.
        QTRY_VERIFY_WITH_TIMEOUT(!screen->isCreating(), 30'000);
    }

private Q_SLOTS:
    void init()
    {
        // The memory is handed back as soon as the run has ended.
        TimerIntervals::setInterval(TimerInterval::FreedMemoryQuiet, std::chrono::milliseconds(0));
        m_app = std::make_unique<AppFixture>(QStringLiteral("en"));
        useOpener();
        device().setStationSettings(
            { QStringLiteral("KB-01"), QStringLiteral("0-0-0"), QStringLiteral("Köprübaşı"), stationUuid });
    }

    void cleanup()
    {
        // The fixture is destroyed first, and only then are the intervals that init changed
        // restored to their defaults.
        m_app.reset();
        m_opener = nullptr;
        TimerIntervals::resetAll();
    }

    // Only this station's workbooks, files directly in the Excel folder ending exactly in ".xlsx".
    void listing_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("expected");

        // An empty folder lists nothing and shows the no-file text.
        QTest::newRow("none") << QStringList() << QStringList();
        // Excluded: another station's identifier, a longer ending, an upper-case ending, another
        // extension and a file in a subfolder. This shows the match is case-sensitive and does not
        // descend into subfolders.
        QTest::newRow("other stations and other endings") << QStringList {
            QStringLiteral("KB-02_1b2c3d4e-0000-4000-8000-000000000000.xlsx"), workbookName + QStringLiteral(".bak"),
            QStringLiteral("KB-01_") + stationUuid + QStringLiteral(".XLSX"), stationUuid + QStringLiteral(".csv"),
            QStringLiteral("sub/") + workbookName
        } << QStringList();
        // Any name containing this station's identifier and ending in ".xlsx" is listed, whatever
        // its prefix; "notes.xlsx" is not. Listed names carry a leading slash.
        QTest::newRow("the station's workbooks")
            << QStringList { workbookName, QStringLiteral("notes.xlsx"),
                   QStringLiteral("OLD_") + stationUuid + QStringLiteral(".xlsx") }
            << QStringList { QLatin1Char('/') + workbookName,
                   QStringLiteral("/OLD_") + stationUuid + QStringLiteral(".xlsx") };
    }

    void listing()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, expected);

        storeRecords();
        // Creates the Excel folder for every row, plus the subfolder the last exclusion case
        // writes into.
        QVERIFY(QDir().mkpath(excelFolder() + QStringLiteral("/sub")));
        for (const QString &file : std::as_const(files)) {
            touch(QDir(excelFolder()).filePath(file));
        }
        ExcelScreen *screen = openScreen();
        // Listing, even when it finds nothing, must raise no dialog.
        QVERIFY(m_app->navigator()->openDialogs().isEmpty());
        QCOMPARE(shownNames(screen), expected);
        QCOMPARE(showsNoFile(screen), expected.isEmpty());
        // Exactly one open button per listed workbook.
        QCOMPARE(screen->findChildren<QPushButton *>(QStringLiteral("openExcelFileButton")).size(), expected.size());
    }

    // A run reads the station's record file as it writes the workbook: records stored after the
    // screen opened (by a download still running beneath it) are in the workbook.
    void runReadsTheFile()
    {
        storeRecords();
        ExcelScreen *screen = openScreen();
        QVERIFY(!m_app->dialog(QStringLiteral("errorPopup")));
        // The fourth record is written through a separate connection after the screen opened.
        // dispose releases that connection before the run starts.
        RecordDBManager database;
        QVERIFY(database.setDBName(stationUuid));
        QVERIFY(database.connectDB());
        QVERIFY(database.insertRecords(
            { { setupId, 1, 4, QDateTime(QDate(2024, 5, 20), QTime(20, 0), Qt::UTC), std::nullopt, 9.5, 0 } }));
        database.dispose();

        create(screen);
        QVERIFY(!m_app->dialog(QStringLiteral("errorPopup")));
        const Result<QList<WorkbookSheet>> sheets = readWorkbook(QDir(excelFolder()).filePath(workbookName));
        QVERIFY2(sheets.has_value(), failureText(sheets).constData());
        // A row a day on the monthly sheet.
        const WorkbookSheet &monthly = sheets->at(1);
        QList<double> values;
        // Rows 9 to 12 of column D hold the four daily values. Seeing 9.5 in row 12 shows the run
        // read the file again instead of using what the screen saw on opening.
        for (int row = 9; row <= 12; ++row) {
            values.append(monthly.value(QStringLiteral("D%1").arg(row)).toDouble());
        }
        QCOMPARE(values, (QList<double> { 2.5, 3.5, 4.5, 9.5 }));
    }

    // A run: the button's running state, the question, the listed workbook; the file opens once.
    void createAndOpen()
    {
        storeRecords();
        ExcelScreen *screen = openScreen();
        QVERIFY(showsNoFile(screen));

        // Baseline for counting hand-backs, because earlier tests in the same process raise the
        // counter.
        const int releases = FreedMemoryRelease::startedReleases();
        HeldWorkers workers(&ExcelScreen::workbookPool());
        QTest::mouseClick(CHECKED_CHILD(screen, QPushButton, "createExcelButton"), Qt::LeftButton);
        QVERIFY(screen->isCreating());
        QVERIFY(!CHECKED_CHILD(screen, QPushButton, "createExcelButton")->isEnabled());
        QCOMPARE(CHECKED_CHILD(screen, QPushButton, "createExcelButton")->text(), QStringLiteral("Creating File.."));
        QCOMPARE(dialogText(QStringLiteral("loadingDialog"), QStringLiteral("loadingText")),
            QStringLiteral("Excel Creating"));
        // No hand-back happens while the run is still held.
        QCOMPARE(FreedMemoryRelease::startedReleases(), releases);
        workers.release();
        QTRY_VERIFY_WITH_TIMEOUT(!screen->isCreating(), 30'000);
        // The memory the workbook freed is handed back once its run has ended.
        QTRY_COMPARE(FreedMemoryRelease::startedReleases(), releases + 1);

        QVERIFY(CHECKED_CHILD(screen, QPushButton, "createExcelButton")->isEnabled());
        QCOMPARE(CHECKED_CHILD(screen, QPushButton, "createExcelButton")->text(), QStringLiteral("Create Excel File"));
        QVERIFY(!m_app->dialog(QStringLiteral("loadingDialog")));
        QCOMPARE(
            dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupTitle")), QStringLiteral("File Created"));
        QCOMPARE(dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Would you like to open the generated file"));
        const QString workbook = QDir(excelFolder()).filePath(workbookName);
        QVERIFY(QFile::exists(workbook));
        QCOMPARE(shownNames(screen), QStringList { QLatin1Char('/') + workbookName });
        // The file is not opened until the question is confirmed.
        QVERIFY(m_opener->openedPaths().isEmpty());

        QTest::mouseClick(CHECKED_CHILD(m_app->dialog(QStringLiteral("questionPopup")), QPushButton, "confirmButton"),
            Qt::LeftButton);
        // Lets queued events run so the confirm reaches the opener.
        AppFixture::settle();
        QCOMPARE(m_opener->openedPaths(), QStringList { workbook });

        // A second run replaces the same workbook: still one entry.
        create(screen);
        // The second run's own hand-back brings the count to two above the baseline.
        QTRY_COMPARE(FreedMemoryRelease::startedReleases(), releases + 2);
        // Closing the question without confirming must not open the file again, so the opener
        // still has a single path.
        CHECKED_FOUND(m_app->dialog(QStringLiteral("questionPopup")))->closeDialog();
        AppFixture::settle();
        QCOMPARE(shownNames(screen), QStringList { QLatin1Char('/') + workbookName });
        QCOMPARE(m_opener->openedPaths().size(), 1);

        // The list's open button opens the same workbook path a second time.
        QTest::mouseClick(CHECKED_CHILD(screen, QPushButton, "openExcelFileButton"), Qt::LeftButton);
        QCOMPARE(m_opener->openedPaths(), (QStringList { workbook, workbook }));
    }

    // A reply that comes after the screen has gone is dropped: no dialog, nothing touched.
    void closedWhileCreating()
    {
        storeRecords();
        ExcelScreen *screen = openScreen();
        HeldWorkers workers(&ExcelScreen::workbookPool());
        QTest::mouseClick(CHECKED_CHILD(screen, QPushButton, "createExcelButton"), Qt::LeftButton);
        QVERIFY(screen->isCreating());
        // Replacing every screen destroys the ExcelScreen while its run is still held.
        m_app->navigator()->replaceAll(new QWidget);
        AppFixture::settle();
        workers.release();
        const int releases = FreedMemoryRelease::startedReleases();
        // Blocks until the worker has written the file and posted its reply.
        ExcelScreen::workbookPool().waitForDone();
        AppFixture::settle();
        QVERIFY(m_app->navigator()->openDialogs().isEmpty());
        // The worker still finishes writing, even though no screen receives its reply.
        QVERIFY(QFile::exists(QDir(excelFolder()).filePath(workbookName)));
        // The memory is handed back all the same.
        QTRY_COMPARE(FreedMemoryRelease::startedReleases(), releases + 1);
    }

    // The writer's failure text is shown unchanged under the default title; the button comes back.
    void writerFailure()
    {
        storeRecords();
        // A folder where the workbook should go: the writer cannot put its file there.
        QVERIFY(QDir().mkpath(QDir(excelFolder()).filePath(workbookName)));
        ExcelScreen *screen = openScreen();
        create(screen);
        // This title differs from the "Error" title used for database failures on the other paths.
        QCOMPARE(dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), QStringLiteral("Hata"));
        QVERIFY(!dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")).isEmpty());
        QVERIFY(!m_app->dialog(QStringLiteral("questionPopup")));
        QVERIFY(CHECKED_CHILD(screen, QPushButton, "createExcelButton")->isEnabled());
        // The directory is not listed as a workbook, so the no-file text stays.
        QVERIFY(showsNoFile(screen));
    }

    void noStationSettings()
    {
        // A fresh application object: the holder has never had station settings.
        m_app.reset();
        m_app = std::make_unique<AppFixture>(QStringLiteral("en"));
        useOpener();
        QVERIFY(QDir().mkpath(excelFolder()));
        // Even an existing file with the workbook's name is not listed without a station identity.
        touch(QDir(excelFolder()).filePath(workbookName));
        ExcelScreen *screen = openScreen();
        QVERIFY(m_app->navigator()->openDialogs().isEmpty());
        QVERIFY(showsNoFile(screen));

        QTest::mouseClick(CHECKED_CHILD(screen, QPushButton, "createExcelButton"), Qt::LeftButton);
        // The click is refused at once: no run starts and the button stays enabled.
        QVERIFY(!screen->isCreating());
        QVERIFY(CHECKED_CHILD(screen, QPushButton, "createExcelButton")->isEnabled());
        QVERIFY(!m_app->dialog(QStringLiteral("loadingDialog")));
        QCOMPARE(dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), QStringLiteral("Error"));
        QCOMPARE(dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Error communicating with database"));
    }

    // A record file that cannot be read is reported when the screen opens, and a run writes no
    // workbook of empty sheets in its place.
    void unreadableRecordFile()
    {
        const QString databases
            = QDir(m_app->environment().documentsPath()).filePath(QStringLiteral("stelvane/databases"));
        QVERIFY(QDir().mkpath(databases));
        QFile notADatabase(QDir(databases).filePath(stationUuid + QStringLiteral(".db")));
        QVERIFY(notADatabase.open(QIODevice::WriteOnly));
        // A 4096-byte file of 'x' stands in the record file's place and cannot be opened as a
        // database.
        notADatabase.write(QByteArray(4096, 'x'));
        notADatabase.close();

        ExcelScreen *screen = openScreen();
        QCOMPARE(dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Error communicating with database"));
        // The error raised on opening is dismissed, so the next check sees the one raised by the
        // click.
        m_app->pressDialogButton(QStringLiteral("errorPopup"), QStringLiteral("understandButton"));

        QTest::mouseClick(CHECKED_CHILD(screen, QPushButton, "createExcelButton"), Qt::LeftButton);
        AppFixture::settle();
        QCOMPARE(dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), QStringLiteral("Error"));
        QCOMPARE(dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Error communicating with database"));
        QVERIFY(CHECKED_CHILD(screen, QPushButton, "createExcelButton")->isEnabled());
        // The failed read leaves no workbook behind.
        QVERIFY(!QFile::exists(QDir(excelFolder()).filePath(workbookName)));
    }

    // A file where the Excel folder should be: nothing is read, nothing listed.
    void folderUnavailable()
    {
        storeRecords();
        // Creates a plain file at the Excel folder's path, so the folder can be neither made nor
        // read.
        touch(QDir(m_app->environment().documentsPath()).filePath(QStringLiteral("stelvane/Excel")));
        ExcelScreen *screen = openScreen();
        QCOMPARE(dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), QStringLiteral("Hata"));
        QCOMPARE(dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Cihazınızda yerel dosya oluşturulamadı\nAyarlardan uygulama izinlerini kontrol ediniz"));
        QVERIFY(showsNoFile(screen));
    }

    // The system opener hands over only a file that exists.
    void systemOpenerRefusesMissingFile()
    {
        SystemFileOpener opener;
        // The opener checks for the file itself, and its error text names the missing file.
        const Result<void> opened = opener.openFile(QDir(excelFolder()).filePath(QStringLiteral("missing.xlsx")));
        QVERIFY(!opened);
        QVERIFY(opened.error().contains(QStringLiteral("missing.xlsx")));
    }
};

// Generates main, which runs each private slot as a test with init before it and cleanup after it,
// and runs listing once per row of listing_data.
QTEST_MAIN(TestExcelScreen)
#include "tst_excel_screen.moc"
