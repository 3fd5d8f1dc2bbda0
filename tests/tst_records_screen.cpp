/*
 * Qt Test suite that drives the downloaded-records screen through its widgets, in the same way a
 * user would. It checks how stored station records appear in the paged table, and how the date
 * fields, the value-type filter, header sorting and paging change what is shown. It also checks
 * downloads from a fake logger that succeed, fail or are abandoned midway. Each test gets a fresh
 * AppFixture and FakeLogger in init, with an admin user, authentication and station settings, and
 * cleanup tears both down. A test stores records with store before openScreen, because the screen
 * reads the record file as it opens.
 */
#include "support/app_fixture.h"
#include "support/checked_child.h"
#include "support/checked_value.h"
#include "support/failure_text.h"
#include "support/fake_record_pages.h"
#include "support/held_workers.h"
#include "support/record_screen_actions.h"
#include "support/station_records.h"

#include "components/navigator.h"
#include "components/paginated_table.h"
#include "constants/measurement_manager.h"
#include "database/record_db_manager.h"
#include "database/record_file_worker.h"
#include "fake_logger.h"
#include "providers/device_manager_notifier.h"
#include "routes/fake_record_state.h"
#include "screens/downloaded_records_screen.h"
#include "screens/excel_screen.h"
#include "screens/korvalis_line_graphic.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <SQLiteCpp/Database.h>

#include <memory>

using namespace std::chrono_literals;
using namespace FakeRecordPages;

namespace {

// Serves both as the station id in the station settings and as the record database name passed to
// setDBName, so records stored under it are the ones the screen reads.
const QString stationUuid = QStringLiteral("9b2f6a1e-4c3d-4e5f-8a7b-1c2d3e4f5a6b");
// Every record and channel built here uses this setup id, so a channel entry matches a record
// whenever their channel ids are equal.
const QString setupId = QStringLiteral("S1");

// fromString reads an ISO text without an offset as local time; setTimeSpec then keeps the same
// clock reading but marks it UTC, so "2024-05-10T14:00:00" is 14:00 UTC on any machine.
QDateTime utc(const QString &text)
{
    QDateTime time = QDateTime::fromString(text, Qt::ISODate);
    time.setTimeSpec(Qt::UTC);
    return time;
}

// Defaults give value 1.5 on channel 1 with value type 1; the time is converted to UTC before it
// is stored.
DBRecord recordAt(const QDateTime &time, double value = 1.5, qint64 channelId = 1, qint64 valueType = 1)
{
    return { setupId, channelId, valueType, time.toUTC(), std::nullopt, value, 0 };
}

} // namespace

// Qt Test runs init before and cleanup after every private slot, so no state carries from one test
// to the next except statics that cleanup resets.
class TestRecordsScreen : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<FakeLogger> m_logger;

    // Only valid while m_app exists, that is between init and cleanup.
    DeviceManagerNotifier &device() { return m_app->context().deviceManagerNotifier(); }

    // The station's record file, filled before the screen opens.
    void store(const QList<DBRecord> &records, const QList<DBChannel> &channels = {})
    {
        // The setup entry is named "Kurulum" and dated 2024-01-01 UTC, before every record time
        // used here.
        storeStationRecords(stationUuid,
            { setupId, QStringLiteral("Kurulum"), utc(QStringLiteral("2024-01-01T00:00:00")), 1 }, channels, records);
    }

    // The fixture takes the new screen; tests keep only the raw pointer, which a pop or a failed
    // load may delete.
    DownloadedRecordsScreen *openScreen() { return m_app->openScreen(new DownloadedRecordsScreen); }

    QString dialogText(const QString &dialog, const QString &label) { return m_app->dialogText(dialog, label); }

    // The texts of one column on the shown page.
    QStringList column(DownloadedRecordsScreen *screen, int column)
    {
        // Reads only the rows of the current page, so tests that span several pages click the
        // next-page button between reads.
        QStringList texts;
        const RecordsTableModel &model = screen->tableModel();
        for (int row = 0; row < model.rowCount(); ++row) {
            texts.append(model.index(row, column).data().toString());
        }
        return texts;
    }

    void clickHeader(DownloadedRecordsScreen *screen, int section)
    {
        // Clicks 10 pixels to the right of the section's left edge, at half the header's height,
        // so the click lands inside that section whatever its width.
        QHeaderView *header = CHECKED_CHILD(screen, PaginatedTable, "recordsTable")->view()->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(section) + 10, header->height() / 2));
    }

    void pickDate(DownloadedRecordsScreen *screen, const QString &field, QDate date)
    {
        RecordScreenActions::pickDate(*m_app, screen, field, date);
    }

    // With confirm false the filter dialog is cancelled instead of accepted.
    void filter(DownloadedRecordsScreen *screen, const QList<int> &ticked, bool confirm = true)
    {
        RecordScreenActions::filter(*m_app, screen, ticked, confirm);
    }

    QList<int> filterTicks(DownloadedRecordsScreen *screen) { return RecordScreenActions::filterTicks(*m_app, screen); }

    // QVERIFY and QCOMPARE here return only from this helper; the calling test still goes on after
    // a failure, and its later checks then fail instead.
    void startDownload(DownloadedRecordsScreen *screen)
    {
        QTest::mouseClick(CHECKED_CHILD(screen, QPushButton, "downloadButton"), Qt::LeftButton);
        PopupDialog *menu = m_app->dialog(QStringLiteral("downloadMenuDialog"));
        QVERIFY(menu);
        QCOMPARE(menu->windowTitle(), QStringLiteral("Data Download Menu"));
        QTest::mouseClick(CHECKED_CHILD(menu, QPushButton, "downloadAllDataButton"), Qt::LeftButton);
        // Lets the menu's close and the download's start be processed before the check that the
        // menu is gone.
        AppFixture::settle();
        QVERIFY(!m_app->dialog(QStringLiteral("downloadMenuDialog")));
    }

private Q_SLOTS:
    void init()
    {
        // The fixture is built for "en", and every text compared in these tests is English.
        m_app = std::make_unique<AppFixture>(QStringLiteral("en"));
        MeasurementManager::loadMeasurement();
        m_logger = std::make_unique<FakeLogger>();
        // If the fake logger cannot start, init fails and Qt Test skips the test function.
        QVERIFY(m_logger->start());
        m_logger->addUser(QStringLiteral("admin"), QStringLiteral("secret"), 1);
        m_logger->state().area<FakeRecordState>().setDays(3);
        // Authenticates against the fake logger's address with the admin token, so every download
        // request goes to m_logger.
        device().makeAuthentication(
            m_logger->address(), m_logger->tokenFor(QStringLiteral("admin")), QStringLiteral("admin"), 1);
        // The last field is stationUuid, which links downloaded records to the database that store
        // fills.
        device().setStationSettings(
            { QStringLiteral("KB-01"), QStringLiteral("0-0-0"), QStringLiteral("Köprübaşı"), stationUuid });
    }

    void cleanup()
    {
        // The app is destroyed before the logger it may still be talking to.
        m_app.reset();
        m_logger.reset();
        // The inline read limit is static, so the 0 set by largeRangeIsReadOnTheWorker would
        // otherwise carry into every later test; -1 resets it.
        RecordFileWorker::setInlineReadLimit(-1);
    }

    // With nothing stored, both date fields are empty, the range reads "0–0 of 0" and the progress
    // bar is hidden.
    void emptyDatabase()
    {
        DownloadedRecordsScreen *screen = openScreen();
        QVERIFY(CHECKED_CHILD(screen, QLineEdit, "startDateField")->text().isEmpty());
        QVERIFY(CHECKED_CHILD(screen, QLineEdit, "endDateField")->text().isEmpty());
        QCOMPARE(screen->tableModel().totalRowCount(), 0);
        QCOMPARE(CHECKED_CHILD(screen, QLabel, "pageRange")->text(), QStringLiteral("0–0 of 0"));
        QVERIFY(!CHECKED_CHILD(screen, QProgressBar, "downloadProgress")->isVisible());

        // The chart button refuses, with an error popup, and the navigator stays on this screen.
        QTest::mouseClick(CHECKED_CHILD(screen, QToolButton, "graphicsButton"), Qt::LeftButton);
        QCOMPARE(dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), QStringLiteral("Error"));
        QCOMPARE(dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("No downloaded data found, try downloading data"));
        // Closing the error popup first keeps the next lookup of a popup from finding this one.
        CHECKED_FOUND(m_app->dialog(QStringLiteral("errorPopup")))->closeDialog();
        QCOMPARE(m_app->navigator()->currentScreen(), screen);

        // Get Data with empty date fields warns instead of reading.
        QTest::mouseClick(CHECKED_CHILD(screen, QPushButton, "getDataButton"), Qt::LeftButton);
        QCOMPARE(dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupTitle")), QStringLiteral("Warning"));
        QCOMPARE(dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Please enter date range"));
    }

    // The week before the newest record, the record without a channel, and a value type without a name.
    void openingWeek()
    {
        // 604'800 seconds is seven days of 86'400 seconds each.
        const QDateTime newest = utc(QStringLiteral("2024-05-10T14:00:00"));
        // Only channel 1 gets a name ("Su Seviyesi"); the record on channel 9 has no entry.
        const DBChannel level { setupId, 1, QStringLiteral("Su Seviyesi"), 1, 17, 1, 1, 16, 1, 1, 15 };
        // The record at -604'801 is one second older than the week and is left out, while the
        // record at exactly -604'800 is kept. That leaves three rows: the one on the boundary, the
        // newest one with value type 0, and the one on channel 9.
        store({ recordAt(newest.addSecs(-604'801)), recordAt(newest.addSecs(-604'800), 2.5),
                  recordAt(newest, 3.0, 1, 0), recordAt(newest.addSecs(-60), 4.0, 9, 1) },
            { level });
        DownloadedRecordsScreen *screen = openScreen();
        // Ten May minus seven days gives the start date 2024-05-03; the end date is the newest
        // record's day.
        QCOMPARE(CHECKED_CHILD(screen, QLineEdit, "startDateField")->text(), QStringLiteral("2024-05-03"));
        QCOMPARE(CHECKED_CHILD(screen, QLineEdit, "endDateField")->text(), QStringLiteral("2024-05-10"));
        QCOMPARE(screen->tableModel().totalRowCount(), 3);
        // Sorted by channel name: the unknown channel after "Su Seviyesi".
        QCOMPARE(column(screen, RecordsTableModel::ChannelName),
            QStringList({ QStringLiteral("Su Seviyesi"), QStringLiteral("Su Seviyesi"), QStringLiteral("Unknown") }));
        const QStringList units = column(screen, RecordsTableModel::Unit);
        // The last row is the channel-9 record: with no channel entry, both its name and its unit
        // read "Unknown".
        QCOMPARE(units.constLast(), QStringLiteral("Unknown"));
        // Value type 0 has no name, so its cell reads "Unknown".
        QVERIFY(column(screen, RecordsTableModel::ValueType).contains(QStringLiteral("Unknown")));
        // Times are shown in local time, written as yyyy-MM-dd HH:mm:ss.
        QVERIFY(column(screen, RecordsTableModel::MeasurementTime)
                    .contains(newest.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
        QVERIFY(column(screen, RecordsTableModel::Value).contains(QStringLiteral("3.0")));

        // A filter with all five types hides value type 0.
        filter(screen, { 1, 2, 3, 4, 5 });
        // Ticking types 1 to 5 drops the value-type-0 row: 3 rows become 2.
        QCOMPARE(screen->tableModel().totalRowCount(), 2);
    }

    // "Get Data" covers the local days chosen, from the first second of one to the last of the other.
    void getDataRange()
    {
        const QDate first(2024, 3, 4);
        const QDate last(2024, 3, 6);
        // Local midnights, so the range follows the local days picked and not UTC days.
        const QDateTime start(first, QTime(0, 0), Qt::LocalTime);
        const QDateTime afterEnd(last.addDays(1), QTime(0, 0), Qt::LocalTime);
        // These records lie one second before the start, at the start, on the last second of the
        // last day, at the next midnight, and 30 days later. Only 2.0 and 3.0 fall inside the
        // range.
        store({ recordAt(start.addSecs(-1), 1.0), recordAt(start, 2.0), recordAt(afterEnd.addSecs(-1), 3.0),
            recordAt(afterEnd, 4.0), recordAt(afterEnd.addDays(30), 5.0) });
        DownloadedRecordsScreen *screen = openScreen();

        pickDate(screen, QStringLiteral("startDateField"), first);
        pickDate(screen, QStringLiteral("endDateField"), last);
        QCOMPARE(CHECKED_CHILD(screen, QLineEdit, "startDateField")->text(), QStringLiteral("2024-03-04"));
        QCOMPARE(CHECKED_CHILD(screen, QLineEdit, "endDateField")->text(), QStringLiteral("2024-03-06"));
        // Ticking only type 2 would hide these type-1 records, yet both still show after Get Data,
        // because a new load resets the filter.
        filter(screen, { 2 });

        QTest::mouseClick(CHECKED_CHILD(screen, QPushButton, "getDataButton"), Qt::LeftButton);
        // The indicator is visible straight after the click, so the read has not finished yet;
        // QTRY then waits until it hides.
        QVERIFY(CHECKED_CHILD(screen, QWidget, "loadingIndicator")->isVisible());
        QTRY_VERIFY(!CHECKED_CHILD(screen, QWidget, "loadingIndicator")->isVisible());
        QVERIFY(CHECKED_CHILD(screen, QWidget, "recordsTable")->isVisible());
        QStringList values = column(screen, RecordsTableModel::Value);
        // Sorted here so the check depends only on which values appear, not on their order.
        values.sort();
        QCOMPARE(values, QStringList({ QStringLiteral("2.0"), QStringLiteral("3.0") }));
        // A new load shows every value type and resets the filter.
        QCOMPARE(filterTicks(screen), QList<int>({ 1, 2, 3, 4, 5 }));
    }

    void datePickerCancelChangesNothing()
    {
        DownloadedRecordsScreen *screen = openScreen();
        QTest::mouseClick(CHECKED_CHILD(screen, QLineEdit, "startDateField"), Qt::LeftButton);
        PopupDialog *picker = m_app->dialog(QStringLiteral("datePickerDialog"));
        QVERIFY(picker);
        QCOMPARE(picker->windowTitle(), QStringLiteral("Select Start Date"));
        auto *calendar = CHECKED_CHILD(picker, QCalendarWidget, "calendar");
        // 518'400 seconds is six days: with the field empty, the picker opens on the date six days
        // before now.
        QCOMPARE(calendar->selectedDate(), QDateTime::currentDateTime().addSecs(-518'400).date());
        QCOMPARE(calendar->maximumDate(), QDate::currentDate());
        // The calendar allows dates from 2000-01-01 up to today.
        QCOMPARE(calendar->minimumDate(), QDate(2000, 1, 1));
        QTest::mouseClick(CHECKED_CHILD(picker, QPushButton, "cancelButton"), Qt::LeftButton);
        AppFixture::settle();
        QVERIFY(!m_app->dialog(QStringLiteral("datePickerDialog")));
        // Cancel leaves the field as empty as it was.
        QVERIFY(CHECKED_CHILD(screen, QLineEdit, "startDateField")->text().isEmpty());
    }

    void filterKeepsLoadedOrderAndCancelChangesNothing()
    {
        const QDateTime newest = utc(QStringLiteral("2024-05-10T14:00:00"));
        // All five records share one time and differ only in value types 1 to 5, so each tick
        // keeps exactly one row.
        store({ recordAt(newest, 1.0, 1, 1), recordAt(newest, 2.0, 1, 2), recordAt(newest, 3.0, 1, 3),
            recordAt(newest, 4.0, 1, 4), recordAt(newest, 5.0, 1, 5) });
        DownloadedRecordsScreen *screen = openScreen();
        QCOMPARE(screen->tableModel().totalRowCount(), 5);
        filter(screen, { 2, 3 });
        QCOMPARE(screen->tableModel().totalRowCount(), 2);
        QCOMPARE(filterTicks(screen), QList<int>({ 2, 3 }));
        // A cancelled filter changes neither the rows nor the stored ticks.
        filter(screen, { 1 }, false);
        QCOMPARE(screen->tableModel().totalRowCount(), 2);
        QCOMPARE(filterTicks(screen), QList<int>({ 2, 3 }));
    }

    void sorting_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QStringList>("ascending");
        // As numbers the values sort 2.0, 10.0, 100.5; as text, "10.0" would come before "2.0".
        QTest::newRow("value as a number")
            << int(RecordsTableModel::Value)
            << QStringList { QStringLiteral("2.0"), QStringLiteral("10.0"), QStringLiteral("100.5") };
        // The screen opens sorted by channel name, ascending, with no click needed; "Unknown" is
        // the channel-9 record.
        QTest::newRow("channel name as text, sorted at opening")
            << int(RecordsTableModel::ChannelName)
            << QStringList { QStringLiteral("Debi"), QStringLiteral("Su Seviyesi"), QStringLiteral("Unknown") };
    }

    void sorting()
    {
        QFETCH(int, section);
        QFETCH(QStringList, ascending);
        const QDateTime newest = utc(QStringLiteral("2024-05-10T14:00:00"));
        // Channel 1 is "Su Seviyesi", channel 3 is "Debi", and channel 9 has no entry.
        store({ recordAt(newest, 10.0, 1), recordAt(newest.addSecs(-60), 100.5, 9),
                  recordAt(newest.addSecs(-120), 2.0, 3) },
            { { setupId, 1, QStringLiteral("Su Seviyesi"), 1, 17, 1, 1, 16, 1, 1, 15 },
                { setupId, 3, QStringLiteral("Debi"), 1, 16, 1, 1, 22, 2, 2, 15 } });
        DownloadedRecordsScreen *screen = openScreen();
        QStringList descending = ascending;
        std::reverse(descending.begin(), descending.end());
        auto *table = CHECKED_CHILD(screen, PaginatedTable, "recordsTable");

        // Another column sorts ascending; the sort column turns round.
        if (section != RecordsTableModel::ChannelName) {
            clickHeader(screen, section);
        }
        QCOMPARE(column(screen, section), ascending);
        QCOMPARE(table->view()->horizontalHeader()->sortIndicatorSection(), section);
        QCOMPARE(table->view()->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
        // Each click on the column that is already sorted turns the order round.
        clickHeader(screen, section);
        QCOMPARE(column(screen, section), descending);
        QCOMPARE(table->view()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        clickHeader(screen, section);
        QCOMPARE(column(screen, section), ascending);
    }

    // Rows of one channel stay in time order under a sort by channel: a user reads them as a series.
    void sortKeepsTimeOrderWithinAChannel()
    {
        const QDateTime newest = utc(QStringLiteral("2024-05-10T14:00:00"));
        QList<DBRecord> records;
        for (int i = 59; i >= 0; --i) {
            // Sixty records, ten minutes apart, from oldest to newest: even i on channel 1, odd i
            // on channel 3, thirty on each.
            records.append(recordAt(newest.addSecs(-600 * i), i, i % 2 == 0 ? 1 : 3));
        }
        store(records,
            { { setupId, 1, QStringLiteral("Su Seviyesi"), 1, 17, 1, 1, 16, 1, 1, 15 },
                { setupId, 3, QStringLiteral("Debi"), 1, 16, 1, 1, 22, 2, 2, 15 } });
        DownloadedRecordsScreen *screen = openScreen();
        // At ten rows per page, "Debi" sorts first and fills pages one to three, so every page
        // read here is all "Debi". The times on each page must read in ascending order; the
        // yyyy-MM-dd HH:mm:ss text sorts the same way as the time it shows.
        for (int page = 0; page < 3; ++page) {
            const QStringList times = column(screen, RecordsTableModel::MeasurementTime);
            QVERIFY(std::is_sorted(times.cbegin(), times.cend()));
            QCOMPARE(column(screen, RecordsTableModel::ChannelName), QStringList(times.size(), QStringLiteral("Debi")));
            QTest::mouseClick(CHECKED_CHILD(screen, QToolButton, "nextPageButton"), Qt::LeftButton);
        }
    }

    // Sorting orders every row, not only the page shown; the rows per page choice stays.
    void paging()
    {
        const QDateTime newest = utc(QStringLiteral("2024-05-10T14:00:00"));
        QList<DBRecord> records;
        for (int i = 0; i < 25; ++i) {
            // Twenty-five records with values 0 to 24; the newest holds 0.
            records.append(recordAt(newest.addSecs(-600 * i), i));
        }
        store(records);
        DownloadedRecordsScreen *screen = openScreen();
        auto *range = CHECKED_CHILD(screen, QLabel, "pageRange");
        auto *next = CHECKED_CHILD(screen, QToolButton, "nextPageButton");
        auto *previous = CHECKED_CHILD(screen, QToolButton, "previousPageButton");
        // Ten rows per page at opening, so the range reads 1–10 of 25 and previous is disabled.
        QCOMPARE(screen->tableModel().rowCount(), 10);
        QCOMPARE(range->text(), QStringLiteral("1–10 of 25"));
        QVERIFY(!previous->isEnabled());

        // The first click sorts ascending and the second descending; 24.0 then leads the first
        // page, so all 25 rows were sorted and not only the ten shown.
        clickHeader(screen, RecordsTableModel::Value);
        clickHeader(screen, RecordsTableModel::Value);
        QCOMPARE(column(screen, RecordsTableModel::Value).constFirst(), QStringLiteral("24.0"));
        // Two pages on, the third page holds rows 21 to 25: the five smallest values, ending with
        // 0.0.
        QTest::mouseClick(next, Qt::LeftButton);
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(range->text(), QStringLiteral("21–25 of 25"));
        QCOMPARE(column(screen, RecordsTableModel::Value),
            QStringList({ QStringLiteral("4.0"), QStringLiteral("3.0"), QStringLiteral("2.0"), QStringLiteral("1.0"),
                QStringLiteral("0.0") }));
        QVERIFY(!next->isEnabled());

        auto *rowsPerPage = CHECKED_CHILD(screen, QComboBox, "rowsPerPage");
        QCOMPARE(rowsPerPage->count(), 4);
        rowsPerPage->setCurrentIndex(rowsPerPage->findText(QStringLiteral("20")));
        // At 20 rows per page, row 21 falls on the second page, so the range still reads 21–25;
        // previous then shows 1–20.
        QCOMPARE(range->text(), QStringLiteral("21–25 of 25"));
        QTest::mouseClick(previous, Qt::LeftButton);
        QCOMPARE(range->text(), QStringLiteral("1–20 of 25"));
        // A new load starts on its first page with the chosen number of rows.
        filter(screen, { 1 });
        QCOMPARE(screen->tableModel().rowCount(), 20);
        QCOMPARE(rowsPerPage->currentText(), QStringLiteral("20"));
    }

    void chartAndExcelScreens()
    {
        // With one stored record, the chart button opens the chart screen instead of the error
        // popup.
        store({ recordAt(utc(QStringLiteral("2024-05-10T14:00:00"))) });
        DownloadedRecordsScreen *screen = openScreen();
        QTest::mouseClick(CHECKED_CHILD(screen, QToolButton, "graphicsButton"), Qt::LeftButton);
        QVERIFY(qobject_cast<KorvalisLineGraphic *>(m_app->navigator()->currentScreen()));
        QVERIFY(m_app->navigator()->pop());
        // Processes the pop so the records screen is current again before the Excel click.
        AppFixture::settle();
        QTest::mouseClick(CHECKED_CHILD(screen, QToolButton, "excelButton"), Qt::LeftButton);
        QVERIFY(qobject_cast<ExcelScreen *>(m_app->navigator()->currentScreen()));
    }

    // "Download Data", the progress and the completion text, then the last week in the table.
    void download()
    {
        // Nothing is stored; every row comes from the download, and expected is what the fake
        // logger serves.
        DownloadedRecordsScreen *screen = openScreen();
        const QList<DBRecord> expected = loggerRecords(*m_logger);
        // Ticks only type 1 before downloading, to show that the reload after the download keeps
        // the ticks.
        filter(screen, { 1 });
        startDownload(screen);
        // The download runs in the background: it is still running once startDownload returns.
        QVERIFY(screen->downloader().isRunning());
        auto *status = CHECKED_CHILD(screen, QLabel, "downloadStatus");
        QTRY_VERIFY_WITH_TIMEOUT(!screen->downloader().isRunning(), 30'000);
        QVERIFY(!m_app->dialog(QStringLiteral("errorPopup")));
        QCOMPARE(
            status->text(), QStringLiteral("Download complete!. Number of data downloaded: %1").arg(expected.size()));
        auto *progress = CHECKED_CHILD(screen, QProgressBar, "downloadProgress");
        QVERIFY(progress->isVisible());
        QCOMPARE(progress->value(), progress->maximum());

        // The reload shows the week before the newest record.
        const qint64 newest = expected.constLast().timestamp.toSecsSinceEpoch();
        const auto inWeek = std::count_if(expected.cbegin(), expected.cend(),
            [newest](const DBRecord &record) { return record.timestamp.toSecsSinceEpoch() >= newest - 604'800; });
        QCOMPARE(screen->tableModel().totalRowCount(), inWeek);
        // The end date is that last record's UTC date.
        QCOMPARE(CHECKED_CHILD(screen, QLineEdit, "endDateField")->text(),
            expected.constLast().timestamp.toUTC().date().toString(Qt::ISODate));
        // Every downloaded record has a channel entry, so no row reads "Unknown".
        QVERIFY(!column(screen, RecordsTableModel::ChannelName).contains(QStringLiteral("Unknown")));
        // The reload shows every value type but keeps what the filter has ticked.
        QCOMPARE(filterTicks(screen), QList<int>({ 1 }));
    }

    void downloadFailures_data()
    {
        QTest::addColumn<bool>("stationKnown");
        QTest::addColumn<QString>("message");
        // Both rows set the same 500 fault. Only a known station reaches the logger, and the popup
        // then shows the fault's "msg".
        QTest::newRow("logger refuses") << true << QStringLiteral("Kayıtlar okunamadı");
        QTest::newRow("no station settings")
            << false << QStringLiteral("The station settings have not been read. Refresh the device status first.");
    }

    void downloadFailures()
    {
        QFETCH(bool, stationKnown);
        QFETCH(QString, message);
        // Every request to the records path answers status 500 with this message in the body.
        m_logger->setFault(recordsPath(), FakeFault::status(500, { { "msg", "Kayıtlar okunamadı" } }));
        if (!stationKnown) {
            // A new login forgets the previous logger's station.
            device().makeAuthentication(
                m_logger->address(), m_logger->tokenFor(QStringLiteral("admin")), QStringLiteral("admin"), 1);
        }
        DownloadedRecordsScreen *screen = openScreen();
        startDownload(screen);
        QTRY_VERIFY(m_app->dialog(QStringLiteral("errorPopup")));
        QCOMPARE(dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")),
            QStringLiteral("Data Download Error"));
        QCOMPARE(dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")), message);
        // No request at all reaches the logger when the station is unknown; the check fails early.
        QCOMPARE(m_logger->requests().isEmpty(), !stationKnown);
        // A run that started and failed says so under the bar, instead of its last progress.
        if (stationKnown) {
            QCOMPARE(CHECKED_CHILD(screen, QLabel, "downloadStatus")->text(),
                QStringLiteral("The download failed: ") + message);
        }
    }

    // Leaving during a download: nothing more is asked, no dialog, and what was stored stays.
    void leavingMidDownload()
    {
        // Each records response comes 200 ms late, so the download is still running when the
        // screen is left.
        m_logger->setFault(recordsPath(), FakeFault::delayed(200ms));
        DownloadedRecordsScreen *screen = openScreen();
        QPointer<DownloadedRecordsScreen> watched(screen);
        startDownload(screen);
        // Waits for two record requests, then leaves the screen while the download is still
        // running.
        QTRY_COMPARE(recordRequests(*m_logger).size(), 2);
        QVERIFY(m_app->navigator()->pop());
        AppFixture::settle();
        // The QPointer is null, so the screen object was deleted by the pop.
        QVERIFY(watched.isNull());
        // 600 ms spans three of the 200 ms delays; the request count staying at 2 shows that no
        // further page was asked for.
        QTest::qWait(600);
        QCOMPARE(recordRequests(*m_logger).size(), 2);
        QVERIFY(m_app->navigator()->openDialogs().isEmpty());

        RecordDBManager database;
        QVERIFY(database.setDBName(stationUuid));
        QVERIFY(database.connectDB());
        // Records received before the screen closed stay in the database: ten of them here.
        QCOMPARE(CHECKED_VALUE(database.getAllRecords()).size(), 10);
    }

    // A range too large to read while the window waits: read, filtered and sorted on the worker,
    // and shown as a small one is.
    void largeRangeIsReadOnTheWorker()
    {
        // A limit of 0 sends every read, including the one at opening, to the worker pool.
        RecordFileWorker::setInlineReadLimit(0);
        const QDateTime newest = utc(QStringLiteral("2024-05-10T14:00:00"));
        store({ recordAt(newest, 10.0, 1, 1), recordAt(newest.addSecs(-60), 100.5, 9, 2),
                  recordAt(newest.addSecs(-120), 2.0, 3, 1) },
            { { setupId, 1, QStringLiteral("Su Seviyesi"), 1, 17, 1, 1, 16, 1, 1, 15 },
                { setupId, 3, QStringLiteral("Debi"), 1, 16, 1, 1, 22, 2, 2, 15 } });
        DownloadedRecordsScreen *screen = openScreen();
        // Waits until the read started on opening has finished before reading the table.
        QTRY_VERIFY(!screen->isReading());
        QCOMPARE(column(screen, RecordsTableModel::ChannelName),
            QStringList({ QStringLiteral("Debi"), QStringLiteral("Su Seviyesi"), QStringLiteral("Unknown") }));

        {
            // While workers is in scope, the read started by the sort click is still pending, so
            // isReading is true; it finishes after the block ends.
            HeldWorkers workers(&RecordFileWorker::pool());
            clickHeader(screen, RecordsTableModel::Value);
            QVERIFY(screen->isReading());
        }
        QTRY_COMPARE(column(screen, RecordsTableModel::Value),
            QStringList({ QStringLiteral("2.0"), QStringLiteral("10.0"), QStringLiteral("100.5") }));
        clickHeader(screen, RecordsTableModel::Value);
        QTRY_COMPARE(column(screen, RecordsTableModel::Value),
            QStringList({ QStringLiteral("100.5"), QStringLiteral("10.0"), QStringLiteral("2.0") }));
        // Type 1 keeps the channel-1 and channel-3 records, still by value, descending.
        filter(screen, { 1 });
        QTRY_COMPARE(column(screen, RecordsTableModel::Value),
            QStringList({ QStringLiteral("10.0"), QStringLiteral("2.0") }));

        // Both dates are set to the newest record's local day, which covers all three records.
        pickDate(screen, QStringLiteral("startDateField"), newest.toLocalTime().date());
        pickDate(screen, QStringLiteral("endDateField"), newest.toLocalTime().date());
        QTest::mouseClick(CHECKED_CHILD(screen, QPushButton, "getDataButton"), Qt::LeftButton);
        QTRY_VERIFY(!CHECKED_CHILD(screen, QWidget, "loadingIndicator")->isVisible());
        QTRY_VERIFY(!screen->isReading());
        // Every value type again, still by value, descending.
        QCOMPARE(column(screen, RecordsTableModel::Value),
            QStringList({ QStringLiteral("100.5"), QStringLiteral("10.0"), QStringLiteral("2.0") }));
        QVERIFY(!m_app->dialog(QStringLiteral("errorPopup")));
    }

    // A failed "Get Data" closes the screen and shows why.
    void getDataFailureClosesTheScreen()
    {
        store({ recordAt(utc(QStringLiteral("2024-05-10T14:00:00"))) });
        DownloadedRecordsScreen *screen = openScreen();
        RecordDBManager database;
        QVERIFY(database.setDBName(stationUuid));
        {
            // The raw connection closes at the end of this block, before the click; dropping the
            // table makes the Get Data read fail.
            SQLite::Database raw(database.dbPath().toStdString(), SQLite::OPEN_READWRITE);
            raw.exec("DROP TABLE records");
        }
        QTest::mouseClick(CHECKED_CHILD(screen, QPushButton, "getDataButton"), Qt::LeftButton);
        QTRY_VERIFY(m_app->dialog(QStringLiteral("errorPopup")));
        QCOMPARE(dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")),
            QStringLiteral("Failed to retrieve data from the database!"));
        // The navigator no longer holds the screen, so the pointer must not be used after this
        // check.
        QVERIFY(!m_app->navigator()->contains(screen));
    }
};

QTEST_MAIN(TestRecordsScreen)
#include "tst_records_screen.moc"
