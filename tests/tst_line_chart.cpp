/*
 * Drives the line-chart screen and its chart view end to end. Fixed records for one station are
 * stored, the screen is opened through an application fixture, and tests work the channel
 * dropdown, value-type filter, date fields, "Get Data", screenshot and tooltip, comparing plotted
 * y values with the fixture values. init rebuilds the fixture and installs a recording file opener
 * into the platform services; cleanup destroys both and sets the inline read limit back to -1,
 * since one test lowers it to 0. initTestCase fixes the process time zone first, and every
 * day-boundary and tooltip expectation depends on it. Further tests cover point decimation, fill
 * colours, layout in a scroll strip and a download from a fake logger.
 */
#include "support/app_fixture.h"
#include "support/checked_child.h"
#include "support/checked_value.h"
#include "support/failure_text.h"
#include "support/fake_record_pages.h"
#include "support/held_workers.h"
#include "support/record_screen_actions.h"
#include "support/station_records.h"

#include "components/line_chart_view.h"
#include "components/navigator.h"
#include "constants/measurement_manager.h"
#include "database/record_db_manager.h"
#include "database/record_file_worker.h"
#include "fake_logger.h"
#include "helpers/line_decimation.h"
#include "platform/platform_services.h"
#include "platform/recording_file_opener.h"
#include "providers/device_manager_notifier.h"
#include "routes/fake_record_state.h"
#include "screens/downloaded_records_screen.h"
#include "screens/korvalis_line_graphic.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <ctime>
#include <memory>

namespace {

// Records are stored under this identifier, and init gives the same identifier to the station
// settings, so the screen finds them.
const QString stationUuid = QStringLiteral("0d6c1f7e-3b2a-4c59-9e8d-7a6b5c4d3e2f");
// Every fixture record and channel belongs to this setup.
const QString setupId = QStringLiteral("S1");
// Local time of these tests: five hours east of UTC, without daylight saving, so a local day
// begins at 19:00 UTC of the day before.
const QByteArray testZone = "<+05>-5";

// Parses an ISO text with no offset and then forces UTC, so the result does not depend on the TZ
// set in initTestCase. For example, "2024-05-09T19:00:00" gives 19:00 UTC, which is local midnight
// starting May 10.
qint64 utcSeconds(const QString &text)
{
    QDateTime time = QDateTime::fromString(text, Qt::ISODate);
    time.setTimeSpec(Qt::UTC);
    return time.toSecsSinceEpoch();
}

// Each value is distinct, so it also serves as the record's tag in expectations. The field after
// the time is left empty, and errorCode defaults to 0.
DBRecord record(qint64 channelId, qint64 valueType, const QString &utcTime, double value, qint64 errorCode = 0)
{
    return { setupId, channelId, valueType, QDateTime::fromSecsSinceEpoch(utcSeconds(utcTime), Qt::UTC), std::nullopt,
        value, errorCode };
}

DBChannel channel(qint64 id, const QString &name)
{
    // Only id and name vary; the other numbers are the same for every channel.
    return { setupId, id, name, 1, 17, 1, 1, 16, 1, 1, 15 };
}

// Two days of two channels. "Temperature" has the first record, so it comes first; "Pressure"
// has a row but no record. The values tell the records apart.
const QList<DBChannel> fixtureChannels { channel(1, QStringLiteral("Level")), channel(2, QStringLiteral("Temperature")),
    channel(3, QStringLiteral("Pressure")) };
// Value type 4 is the one ticked at opening. Temperature has 4-values 24 and 34; Level has
// 4-values 14 and 4. 18:59:59Z on May 9 is the last local second of May 9, and 19:00:00Z on May 10
// is the first local second of May 11.
const QList<DBRecord> fixtureRecords {
    record(2, 1, QStringLiteral("2024-05-09T06:00:00"), 21.0),
    record(2, 4, QStringLiteral("2024-05-09T18:59:59"), 24.0),
    record(1, 4, QStringLiteral("2024-05-09T20:00:00"), 14.0),
    record(1, 2, QStringLiteral("2024-05-09T20:01:00"), 12.0),
    record(2, 4, QStringLiteral("2024-05-10T19:00:00"), 34.0),
    record(1, 4, QStringLiteral("2024-05-10T20:00:00"), 4.0, 7),
    record(1, 5, QStringLiteral("2024-05-10T20:01:00"), 5.0),
};

// Keeps only the y values, so comparisons ignore the millisecond x values.
QList<double> values(const QList<QPointF> &points)
{
    QList<double> ys;
    for (const QPointF &point : points) {
        ys.append(point.y());
    }
    return ys;
}

} // namespace

class TestLineChart : public QObject
{
    Q_OBJECT

private:
    // Owns the whole application under test. It is rebuilt in init and reset in cleanup.
    std::unique_ptr<AppFixture> m_app;
    // Not owning: the opener is moved into PlatformServices in init. Use it only between init and
    // cleanup.
    RecordingFileOpener *m_opener = nullptr;

    // Valid only while m_app exists.
    DeviceManagerNotifier &device() { return m_app->context().deviceManagerNotifier(); }

    void store(const QList<DBRecord> &records, const QList<DBChannel> &channels)
    {
        // Writes the setup row, channels and records under stationUuid; only channels and records
        // vary between tests.
        storeStationRecords(stationUuid,
            { setupId, QStringLiteral("Setup"), QDateTime::fromSecsSinceEpoch(0, Qt::UTC), 1 }, channels, records);
    }
    KorvalisLineGraphic *openScreen() { return m_app->openScreen(new KorvalisLineGraphic); }

    QString dialogText(const QString &dialog, const QString &label) { return m_app->dialogText(dialog, label); }

    void chooseChannel(KorvalisLineGraphic *screen, int index)
    {
        auto *dropdown = CHECKED_CHILD(screen, QComboBox, "channelDropdown");
        dropdown->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt reserves for user interaction, so it
        // is emitted by hand to act like a user's choice.
        Q_EMIT dropdown->activated(index);
    }

    // Ticks the given value types in the filter dialog and confirms (or cancels) it.
    void filter(KorvalisLineGraphic *screen, const QList<int> &ticked, bool confirm = true)
    {
        RecordScreenActions::filter(*m_app, screen, ticked, confirm);
    }

    QList<int> filterTicks(KorvalisLineGraphic *screen) { return RecordScreenActions::filterTicks(*m_app, screen); }

    void pickDate(KorvalisLineGraphic *screen, const QString &field, QDate date)
    {
        RecordScreenActions::pickDate(*m_app, screen, field, date);
    }

    QString imageFolder() const
    {
        // The opening test checks that this folder exists once the screen is open.
        return QDir(m_app->environment().documentsPath()).filePath(QStringLiteral("stelvane/Image"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // tzset makes the C runtime re-read TZ before any local conversion in the tests.
        qputenv("TZ", testZone);
        tzset();
    }

    void init()
    {
        // English, so every dialog text below is compared with English strings.
        m_app = std::make_unique<AppFixture>(QStringLiteral("en"));
        auto opener = std::make_unique<RecordingFileOpener>();
        m_opener = opener.get();
        PlatformServices::instance().setFileOpener(std::move(opener));
        // Pointing the station settings at stationUuid lets the opened screen find what store()
        // wrote; noStationSettings replaces the fixture to avoid this.
        device().setStationSettings(
            { QStringLiteral("KB-01"), QStringLiteral("0-0-0"), QStringLiteral("Köprübaşı"), stationUuid });
    }

    void cleanup()
    {
        m_app.reset();
        m_opener = nullptr;
        // largeFileIsReadOnTheWorker sets the limit to 0; -1 is set after every test so the others
        // read as before.
        RecordFileWorker::setInlineReadLimit(-1);
    }

    // At opening: the daily averages of the first channel that has records, channels in the order
    // of their first record, the filter showing Daily Average alone.
    void opening()
    {
        store(fixtureRecords, fixtureChannels);
        KorvalisLineGraphic *screen = openScreen();
        QVERIFY(QDir(imageFolder()).exists());
        // No date range is active until "Get Data" succeeds.
        QCOMPARE(screen->range(), std::nullopt);
        auto *dropdown = CHECKED_CHILD(screen, QComboBox, "channelDropdown");
        // Two entries, because Pressure has no records and is left out. Temperature comes first
        // because its first record (May 9, 06:00Z) precedes Level's.
        QCOMPARE(dropdown->count(), 2);
        QCOMPARE(dropdown->itemText(0), QStringLiteral("Temperature"));
        QCOMPARE(dropdown->itemText(1), QStringLiteral("Level"));
        QCOMPARE(dropdown->currentIndex(), 0);
        QCOMPARE(screen->selectedChannel(), 0);
        QCOMPARE(screen->chart()->valueAxisTitle(), QStringLiteral("Temperature"));
        QCOMPARE(screen->chart()->dateAxisTitle(), QStringLiteral("Date"));
        // x is milliseconds since the epoch (seconds × 1000). Only Temperature's type-4 values
        // remain; the type-1 value 21 is filtered out.
        const QList<QPointF> expected { { utcSeconds(QStringLiteral("2024-05-09T18:59:59")) * 1000.0, 24.0 },
            { utcSeconds(QStringLiteral("2024-05-10T19:00:00")) * 1000.0, 34.0 } };
        QCOMPARE(screen->chart()->points(), expected);
        QTest::mouseClick(CHECKED_CHILD(screen, QPushButton, "filterButton"), Qt::LeftButton);
        QCOMPARE(CHECKED_FOUND(m_app->dialog(QStringLiteral("multiSelectDialog")))->windowTitle(),
            QStringLiteral("Value Type"));
        // Closing the dialog without confirming must leave the ticks unchanged, as the next check
        // shows.
        CHECKED_FOUND(m_app->dialog(QStringLiteral("multiSelectDialog")))->closeDialog();
        AppFixture::settle();
        QCOMPARE(filterTicks(screen), QList<int> { 4 });
        QVERIFY(!m_app->dialog(QStringLiteral("errorPopup")));
    }

    // Channel choices and filter confirmations rebuild the points from the working set.
    void choices_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QList<double>>("expected");
        QTest::addColumn<QList<int>>("selectedTypes");

        // -1: the channel is left as it is.
        QTest::newRow("same channel") << 0 << QList<int>() << false << QList<double> { 24, 34 } << QList<int> { 4 };
        // The error code of the second average plays no part.
        QTest::newRow("second channel") << 1 << QList<int>() << false << QList<double> { 14, 4 } << QList<int> { 4 };
        // Confirming with nothing ticked leaves no points and an empty selection, not the default
        // type.
        QTest::newRow("nothing ticked") << -1 << QList<int>() << true << QList<double>() << QList<int>();
        // Ticks that are cancelled leave the opening filter {4} and its points.
        QTest::newRow("cancelled") << -1 << QList<int> { 1 } << false << QList<double> { 24, 34 } << QList<int> { 4 };
        // Level's types 2, 4 and 5 come out in stored time order: 14 (type 4, 20:00Z), 12 (type 2,
        // 20:01Z), 4 (type 4), 5 (type 5).
        QTest::newRow("several types, in record order")
            << 1 << QList<int> { 2, 4, 5 } << true << QList<double> { 14, 12, 4, 5 } << QList<int> { 2, 4, 5 };
        // Temperature's only type-1 record is 21.
        QTest::newRow("periodic") << -1 << QList<int> { 1 } << true << QList<double> { 21 } << QList<int> { 1 };
    }

    void choices()
    {
        QFETCH(int, channel);
        QFETCH(QList<int>, ticked);
        QFETCH(bool, confirm);
        QFETCH(QList<double>, expected);
        QFETCH(QList<int>, selectedTypes);

        store(fixtureRecords, fixtureChannels);
        KorvalisLineGraphic *screen = openScreen();
        if (channel >= 0) {
            chooseChannel(screen, channel);
            QCOMPARE(screen->selectedChannel(), channel);
            QCOMPARE(screen->chart()->valueAxisTitle(), screen->channels().at(channel).channelName);
        }
        // The dialog is opened only when confirming, or when there are ticks to cancel. Rows with
        // neither leave the filter untouched.
        if (confirm || !ticked.isEmpty()) {
            filter(screen, ticked, confirm);
        }
        QCOMPARE(values(screen->chart()->points()), expected);
        // These counts are small, so every point is drawn without reduction.
        QCOMPARE(screen->chart()->drawnPointCount(), expected.size());
        QCOMPARE(screen->selectedValueTypes(), selectedTypes);
    }

    // "Get Data" reads the local days from the start date's midnight to the end date's last second.
    void getData_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QList<double>>("expected");

        // Local 2024-05-10 runs from 2024-05-09T19:00:00Z to 2024-05-10T18:59:59Z.
        QTest::newRow("one local day") << QDate(2024, 5, 10) << QDate(2024, 5, 10) << QList<double> {};
        QTest::newRow("day before") << QDate(2024, 5, 9) << QDate(2024, 5, 9) << QList<double> { 24 };
        QTest::newRow("both days") << QDate(2024, 5, 9) << QDate(2024, 5, 11) << QList<double> { 24, 34 };
        QTest::newRow("first second of a day") << QDate(2024, 5, 11) << QDate(2024, 5, 11) << QList<double> { 34 };
        // A reversed range gives an empty chart and, as checked below, no error popup.
        QTest::newRow("start after end") << QDate(2024, 5, 11) << QDate(2024, 5, 9) << QList<double> {};
    }

    void getData()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QList<double>, expected);

        store(fixtureRecords, fixtureChannels);
        KorvalisLineGraphic *screen = openScreen();
        pickDate(screen, QStringLiteral("startDateField"), start);
        pickDate(screen, QStringLiteral("endDateField"), end);
        QCOMPARE(CHECKED_CHILD(screen, QLineEdit, "startDateField")->text(), start.toString(Qt::ISODate));
        QTest::mouseClick(CHECKED_CHILD(screen, QPushButton, "getDataButton"), Qt::LeftButton);
        AppFixture::settle();
        QVERIFY(!m_app->dialog(QStringLiteral("errorPopup")));
        QCOMPARE(values(screen->chart()->points()), expected);
        // The channel list stays as found at opening.
        QCOMPARE(screen->channels().size(), 2);
    }

    // After "Get Data", a channel change draws that channel's records of the range only.
    void channelAfterGetData()
    {
        store(fixtureRecords, fixtureChannels);
        KorvalisLineGraphic *screen = openScreen();
        // Local May 11 holds Level's records at 05-10T20:00Z (value 4, type 4) and 20:01Z (value
        // 5, type 5). Its type-2 record of May 9 lies outside.
        pickDate(screen, QStringLiteral("startDateField"), QDate(2024, 5, 11));
        pickDate(screen, QStringLiteral("endDateField"), QDate(2024, 5, 11));
        QTest::mouseClick(CHECKED_CHILD(screen, QPushButton, "getDataButton"), Qt::LeftButton);
        AppFixture::settle();
        chooseChannel(screen, 1);
        QCOMPARE(values(screen->chart()->points()), QList<double> { 4 });
        filter(screen, { 2, 4, 5 });
        QCOMPARE(values(screen->chart()->points()), (QList<double> { 4, 5 }));

        // Several value types of a wider range: the line runs through time, not type after type.
        pickDate(screen, QStringLiteral("startDateField"), QDate(2024, 5, 9));
        QTest::mouseClick(CHECKED_CHILD(screen, QPushButton, "getDataButton"), Qt::LeftButton);
        AppFixture::settle();
        QCOMPARE(values(screen->chart()->points()), (QList<double> { 14, 12, 4, 5 }));
    }

    void getDataWithoutDates()
    {
        store(fixtureRecords, fixtureChannels);
        KorvalisLineGraphic *screen = openScreen();
        // Only the start date is set, so "Get Data" warns, and the range stays empty, as the last
        // check shows.
        pickDate(screen, QStringLiteral("startDateField"), QDate(2024, 5, 9));
        QTest::mouseClick(CHECKED_CHILD(screen, QPushButton, "getDataButton"), Qt::LeftButton);
        QCOMPARE(dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupTitle")), QStringLiteral("Warning"));
        QCOMPARE(dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Please enter date range"));
        QCOMPARE(screen->range(), std::nullopt);
    }

    // A file too large to read while the window waits: every choice is read on the worker, and the
    // chart shows what the same choices show on a small file.
    void largeFileIsReadOnTheWorker()
    {
        // A limit of 0 sends every read, including the opening one, to the worker pool.
        RecordFileWorker::setInlineReadLimit(0);
        store(fixtureRecords, fixtureChannels);
        KorvalisLineGraphic *screen = openScreen();
        // The opening read is asynchronous, so the dropdown and points are checked only after
        // reading stops.
        QTRY_VERIFY(!screen->isReading());
        QCOMPARE(CHECKED_CHILD(screen, QComboBox, "channelDropdown")->itemText(0), QStringLiteral("Temperature"));
        QCOMPARE(values(screen->chart()->points()), (QList<double> { 24, 34 }));

        {
            // While `workers` is in scope, the channel change must still be reading. Leaving the
            // scope lets the read finish.
            HeldWorkers workers(&RecordFileWorker::pool());
            chooseChannel(screen, 1);
            QVERIFY(screen->isReading());
        }
        // The axis title changes at once, before the points arrive.
        QCOMPARE(screen->chart()->valueAxisTitle(), QStringLiteral("Level"));
        QTRY_COMPARE(values(screen->chart()->points()), (QList<double> { 14, 4 }));
        filter(screen, { 2, 4, 5 });
        QTRY_COMPARE(values(screen->chart()->points()), (QList<double> { 14, 12, 4, 5 }));
        pickDate(screen, QStringLiteral("startDateField"), QDate(2024, 5, 11));
        pickDate(screen, QStringLiteral("endDateField"), QDate(2024, 5, 11));
        QTest::mouseClick(CHECKED_CHILD(screen, QPushButton, "getDataButton"), Qt::LeftButton);
        QTRY_COMPARE(values(screen->chart()->points()), (QList<double> { 4, 5 }));
        QVERIFY(screen->range());
        QVERIFY(!m_app->dialog(QStringLiteral("errorPopup")));
    }

    // Without a channel that has records the chart closes and says why.
    void noChannels_data()
    {
        QTest::addColumn<QList<DBRecord>>("records");
        QTest::addColumn<QList<DBChannel>>("channels");

        QTest::newRow("no records") << QList<DBRecord>() << fixtureChannels;
        // The records belong to channels 1 and 2, but only channel 3 has a row, so no channel has
        // records.
        QTest::newRow("records of unknown channels")
            << fixtureRecords << QList<DBChannel> { channel(3, QStringLiteral("Pressure")) };
    }

    void noChannels()
    {
        QFETCH(QList<DBRecord>, records);
        QFETCH(QList<DBChannel>, channels);

        store(records, channels);
        KorvalisLineGraphic *screen = openScreen();
        // The screen is taken off the navigator, not left open behind the error.
        QVERIFY(!m_app->navigator()->contains(screen));
        QCOMPARE(dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), QStringLiteral("Error"));
        QCOMPARE(dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Error communicating with database"));
        // Only that one dialog.
        QCOMPARE(m_app->navigator()->openDialogs().size(), 1);
    }

    void noStationSettings()
    {
        // A fresh application object: the holder has never had station settings.
        m_app.reset();
        // Replaces the fixture from init before the screen opens, so no station settings are ever
        // set.
        m_app = std::make_unique<AppFixture>(QStringLiteral("en"));
        KorvalisLineGraphic *screen = openScreen();
        // Unlike the no-channels case, the screen stays open with an empty chart and no channel
        // selected.
        QVERIFY(m_app->navigator()->contains(screen));
        QCOMPARE(dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")),
            QStringLiteral("Error creating DB file"));
        QVERIFY(screen->chart()->points().isEmpty());
        QCOMPARE(screen->selectedChannel(), -1);
    }

    // "Screen Shot": real JPEG data under the chart's file name, then the offer to open it.
    void screenShot()
    {
        store(fixtureRecords, fixtureChannels);
        KorvalisLineGraphic *screen = openScreen();
        // The file name has whole seconds only, so the lower bound drops the milliseconds of
        // `before`.
        const QDateTime before = QDateTime::currentDateTime();
        QTest::mouseClick(CHECKED_CHILD(screen, QPushButton, "screenShotButton"), Qt::LeftButton);
        const QDateTime after = QDateTime::currentDateTime();

        const QStringList files = QDir(imageFolder()).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        static const QRegularExpression pattern(
            QStringLiteral("^graphic_(\\d{4}_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d)\\.jpeg$"));
        const QRegularExpressionMatch name = pattern.match(files.first());
        QVERIFY2(name.hasMatch(), qPrintable(files.first()));
        const QDateTime stamp = QDateTime::fromString(name.captured(1), QStringLiteral("yyyy_MM_dd_HH_mm_ss"));
        QVERIFY(stamp >= before.addMSecs(-before.time().msec()) && stamp <= after);

        QFile file(QDir(imageFolder()).filePath(files.first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Every JPEG stream starts with these bytes (start-of-image marker), so the file holds
        // JPEG data and not just the extension.
        QVERIFY(bytes.startsWith(QByteArray::fromHex("FFD8FF")));
        const QImage image = QImage::fromData(bytes, "JPEG");
        const QWidget *area = CHECKED_CHILD(screen, QWidget, "chartArea");
        // The image is taken at device pixels, so its size is the chart area's logical size scaled
        // by the pixel ratio.
        QCOMPARE(image.size(), area->size() * area->devicePixelRatioF());

        QCOMPARE(dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupTitle")), QStringLiteral("Record"));
        QCOMPARE(dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Image recorded\nDo you want to open the image?"));
        // Nothing is opened before the user confirms.
        QVERIFY(m_opener->openedPaths().isEmpty());
        QTest::mouseClick(CHECKED_CHILD(m_app->dialog(QStringLiteral("questionPopup")), QPushButton, "confirmButton"),
            Qt::LeftButton);
        AppFixture::settle();
        QCOMPARE(m_opener->openedPaths(), QStringList { file.fileName() });
    }

    // Saves within one second keep every image; a folder that is gone is a failure, not a file elsewhere.
    void imageFiles()
    {
        const QDateTime time(QDate(2024, 5, 10), QTime(14, 3, 9));
        QImage red(40, 30, QImage::Format_ARGB32);
        red.fill(Qt::red);
        QImage blue(40, 30, QImage::Format_ARGB32);
        blue.fill(Qt::blue);
        QVERIFY(QDir().mkpath(imageFolder()));

        // Both images get the same second. The second one gets a "_2" suffix instead of replacing
        // the first.
        const Result<QString> first = KorvalisLineGraphic::writeImage(red, imageFolder(), time);
        const Result<QString> second = KorvalisLineGraphic::writeImage(blue, imageFolder(), time);
        QVERIFY2(first, failureText(first));
        QVERIFY2(second, failureText(second));
        QCOMPARE(QFileInfo(*first).fileName(), QStringLiteral("graphic_2024_05_10_14_03_09.jpeg"));
        QCOMPARE(QFileInfo(*second).fileName(), QStringLiteral("graphic_2024_05_10_14_03_09_2.jpeg"));
        // The centre pixel of the 40×30 image. A threshold is used instead of an exact colour
        // because JPEG is lossy.
        QVERIFY(QImage(*first).pixelColor(20, 15).red() > 240);
        QVERIFY(QImage(*second).pixelColor(20, 15).blue() > 240);

        const Result<QString> missing
            = KorvalisLineGraphic::writeImage(red, QDir(imageFolder()).filePath(QStringLiteral("gone")), time);
        // A missing folder gives a failure result; no folder is created and no file is written
        // elsewhere.
        QVERIFY(!missing);
    }

    // The whole road: records downloaded from the logger on the records screen, then its "Graphics".
    void afterDownload()
    {
        MeasurementManager::loadMeasurement();
        FakeLogger logger;
        QVERIFY(logger.start());
        logger.addUser(QStringLiteral("admin"), QStringLiteral("secret"), 1);
        // Each of the two setups records two days, so the first channel always has a closed day
        // (its daily mean), whatever the time of day against the end-of-day time.
        logger.state().area<FakeRecordState>().setDays(4);
        device().makeAuthentication(
            logger.address(), logger.tokenFor(QStringLiteral("admin")), QStringLiteral("admin"), 1);
        device().setStationSettings(
            { QStringLiteral("KB-01"), QStringLiteral("0-0-0"), QStringLiteral("Köprübaşı"), stationUuid });

        auto *records = m_app->openScreen(new DownloadedRecordsScreen);
        QTest::mouseClick(CHECKED_CHILD(records, QPushButton, "downloadButton"), Qt::LeftButton);
        QTest::mouseClick(
            CHECKED_CHILD(m_app->dialog(QStringLiteral("downloadMenuDialog")), QPushButton, "downloadAllDataButton"),
            Qt::LeftButton);
        // A full download can be slow, so the wait allows up to 30 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!records->downloader().isRunning(), 30'000);
        QVERIFY(!m_app->dialog(QStringLiteral("errorPopup")));

        QTest::mouseClick(CHECKED_CHILD(records, QToolButton, "graphicsButton"), Qt::LeftButton);
        AppFixture::settle();
        auto *chart = qobject_cast<KorvalisLineGraphic *>(m_app->navigator()->currentScreen());
        QVERIFY(chart);
        QVERIFY(!m_app->dialog(QStringLiteral("errorPopup")));
        QVERIFY(!chart->channels().isEmpty());
        // The first channel to have recorded, and its daily means in time order.
        RecordDBManager database;
        QVERIFY(database.setDBName(stationUuid));
        QVERIFY(database.connectDB());
        const QList<DBRecord> stored = CHECKED_VALUE(database.getAllRecords());
        // Equal counts show the download stored every logger record once.
        QCOMPARE(stored.size(), FakeRecordPages::loggerRecords(logger).size());
        const DBChannel &first = chart->channels().first();
        // The first channel in the dropdown is the one of the earliest stored record.
        QCOMPARE(std::pair(first.setupId, first.channelId), std::pair(stored.first().setupId, stored.first().channelId));
        QList<double> expected;
        // Type-4 values of that channel in stored order are the expected points, matching the
        // opening rule of the fixture tests.
        for (const DBRecord &record : stored) {
            if (record.valueType == 4 && record.setupId == first.setupId && record.channelId == first.channelId) {
                expected.append(record.value);
            }
        }
        QVERIFY(!expected.isEmpty());
        QCOMPARE(values(chart->chart()->points()), expected);
    }

    // Many points: the line is reduced to the plot's columns, keeps its extremes and drops its dots;
    // the tooltip still tells the exact point under the pointer.
    void manyPoints_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<bool>("dots");

        // The view is 900 pixels wide. 20 points keep their dots; 400 hide the dots but stay
        // unreduced; 100,000 are reduced.
        QTest::newRow("few") << 20 << false << true;
        QTest::newRow("crowded, fewer than columns") << 400 << false << false;
        QTest::newRow("more than columns") << 100'000 << true << false;
    }

    void manyPoints()
    {
        QFETCH(int, count);
        QFETCH(bool, reduced);
        QFETCH(bool, dots);

        LineChartView view(m_app->theme());
        view.resize(900, 500);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const double start = utcSeconds(QStringLiteral("2024-01-01T00:00:00")) * 1000.0;
        QList<QPointF> points;
        for (int index = 0; index < count; ++index) {
            // x steps one minute in milliseconds. y is a sine rounded to three decimals, so no
            // ordinary point reaches the spike's value.
            points.append({ start + index * 60'000.0, std::round(std::sin(index / 50.0) * 10'000.0) / 1000.0 });
        }
        // One spike that must survive the reduction.
        points[count / 3].setY(123.456);
        view.setPoints(points);
        AppFixture::settle();

        QCOMPARE(view.dotsVisible(), dots);
        if (reduced) {
            QVERIFY(view.drawnPointCount() < count);
            // Decimation keeps up to four points per column (first, lowest, highest, last), so 4 ×
            // 900 bounds a plot no wider than the view.
            QVERIFY(view.drawnPointCount() <= 4 * 900);
        } else {
            QCOMPARE(view.drawnPointCount(), count);
        }

        // positionOf maps a data point to viewport coordinates. touchedPoint is an index into
        // view.points().
        const QPointF spike = view.positionOf(points[count / 3]);
        QMouseEvent move(
            QEvent::MouseMove, spike, view.viewport()->mapToGlobal(spike), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &move);
        QVERIFY(view.touchedPoint().has_value());
        QCOMPARE(view.points().at(*view.touchedPoint()).y(), 123.456);
        // The second tooltip line carries the value rounded to two decimals: 123.456 becomes
        // 123.46.
        QCOMPARE(LineChartView::tooltipText(view.points().at(*view.touchedPoint())).section(QLatin1Char('\n'), 1),
            QStringLiteral("Value: 123.46"));

        // Beside the plot nothing is touched.
        QMouseEvent away(QEvent::MouseMove, QPointF(2, 2), view.viewport()->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier);
        // Point (2, 2) lies outside the plot area, so no point may be touched there.
        QCoreApplication::sendEvent(view.viewport(), &away);
        QVERIFY(!view.touchedPoint().has_value());
    }

    // The area under the line is filled down to the plot's bottom, blue at the left end shading to
    // accent blue at the right, and nothing above the line.
    void areaBelowTheLine()
    {
        LineChartView view(m_app->theme());
        view.resize(900, 500);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const double start = utcSeconds(QStringLiteral("2024-01-01T00:00:00")) * 1000.0;
        // High at both ends and low in the middle.
        const QList<QPointF> points { { start, 10.0 }, { start + 86'400'000.0, 0.0 }, { start + 2 * 86'400'000.0, 10.0 } };
        view.setPoints(points);
        AppFixture::settle();
        const QImage image = view.grab().toImage();
        // The viewport position is scaled by the image's pixel ratio because grab() gives device
        // pixels. A positive dy moves down, a negative dy moves up.
        const auto colourAt = [&image, &view](const QPointF &point, double dy) {
            return image.pixelColor((view.positionOf(point) + QPointF(0, dy)).toPoint() * image.devicePixelRatio());
        };
        // Near each end, well below the line: the light theme's white with blue over it; the left
        // end's blue, the right end's bluer accent.
        const QColor left = colourAt({ start + 3'600'000.0, 9.6 }, 40);
        const QColor right = colourAt({ start + 2 * 86'400'000.0 - 3'600'000.0, 9.6 }, 40);
        for (const QColor &filled : { left, right }) {
            QVERIFY2(filled.blue() - filled.red() > 40, qPrintable(filled.name()));
        }
        // Accent blue has more red and less green than blue.
        QVERIFY2(right.red() > left.red() && right.green() < left.green(),
            qPrintable(left.name() + QLatin1Char(' ') + right.name()));
        // Above the low middle of the line: not filled.
        const QColor above = colourAt(points.at(1), -60);
        // 60 pixels above the middle point at 0 lies above the line, so blue barely exceeds red
        // there.
        QVERIFY2(above.blue() - above.red() < 20, qPrintable(above.name()));
    }

    // The chart area is 1.7 times as wide as high: a window wide enough for it shows no scroll bar,
    // a narrower one scrolls to its right part. Whatever the width, every axis label lies whole
    // inside the chart.
    void fitsItsStrip_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("scrolls");
        // The two narrower windows cannot fit the chart area's width; full HD can.
        QTest::newRow("narrowest phone") << QSize(360, 760) << true;
        QTest::newRow("laptop") << QSize(1280, 800) << true;
        QTest::newRow("full HD") << QSize(1920, 1080) << false;
    }

    void fitsItsStrip()
    {
        QFETCH(QSize, window);
        QFETCH(bool, scrolls);
        store(fixtureRecords, fixtureChannels);
        m_app->navigator()->resize(window);
        KorvalisLineGraphic *screen = openScreen();
        // Waits for the opening read to yield both Temperature points before measuring the layout.
        QTRY_COMPARE(screen->chart()->points().size(), 2);
        AppFixture::settle();

        auto *strip = CHECKED_CHILD(screen, QScrollArea, "chartStrip");
        const QWidget *area = CHECKED_CHILD(screen, QWidget, "chartArea");
        // The bar shows exactly when the area is wider than the strip's viewport; the strip never
        // scrolls vertically.
        QCOMPARE(strip->horizontalScrollBar()->isVisible(), scrolls);
        QCOMPARE(area->width() > strip->viewport()->width(), scrolls);
        QVERIFY(!strip->verticalScrollBar()->isVisible());

        LineChartView *chart = screen->chart();
        const QRectF inside(QPointF(0, 0), QSizeF(chart->viewport()->size()));
        int labels = 0;
        const QList<QGraphicsItem *> items = chart->scene()->items();
        for (const QGraphicsItem *item : items) {
            const auto *label = qgraphicsitem_cast<const QGraphicsTextItem *>(item);
            // Hidden or empty text items are skipped; only labels a user can see must fit.
            if (!label || !label->isVisible() || label->toPlainText().isEmpty()) {
                continue;
            }
            ++labels;
            // Scene bounds are mapped to viewport coordinates and compared with the viewport's own
            // rectangle.
            const QRectF bounds = chart->mapFromScene(label->sceneBoundingRect()).boundingRect();
            QVERIFY2(inside.contains(bounds), qPrintable(label->toPlainText()));
        }
        // Guards against passing because no label was found at all.
        QVERIFY(labels > 0);
    }

    // The tooltip: the local date of the point and its value with exactly two decimals.
    void tooltipText_data()
    {
        QTest::addColumn<QString>("utcTime");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");

        // 19:00Z is local midnight, so the tooltip shows May 10. 18:59:59Z stays on May 9. -0.126
        // rounds to -0.13.
        QTest::newRow("local next day") << QStringLiteral("2024-05-09T19:00:00") << 3.0 << QStringLiteral("en")
                                        << QStringLiteral("Date : 2024-05-10\nValue: 3.00");
        QTest::newRow("rounded") << QStringLiteral("2024-05-09T18:59:59") << -0.126 << QStringLiteral("en")
                                 << QStringLiteral("Date : 2024-05-09\nValue: -0.13");
        QTest::newRow("Turkish") << QStringLiteral("2024-05-09T12:00:00") << 1234.5 << QStringLiteral("tr")
                                 << QStringLiteral("Tarih : 2024-05-09\nDeğer: 1234.50");
    }

    void tooltipText()
    {
        QFETCH(QString, utcTime);
        QFETCH(double, value);
        QFETCH(QString, language);
        QFETCH(QString, expected);

        // The locale set on the context decides the tooltip's labels ("Tarih", "Değer" for
        // Turkish).
        m_app->context().setLocale(language);
        QCOMPARE(LineChartView::tooltipText(QPointF(utcSeconds(utcTime) * 1000.0, value)), expected);
    }

    // The reduction keeps, of each run of points in one column, its first, lowest, highest and last
    // point in their order, whatever order the points come in.
    void decimation_data()
    {
        QTest::addColumn<QList<QPointF>>("points");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QList<QPointF>>("expected");

        const QList<QPointF> five { { 0, 1 }, { 1, 5 }, { 2, -2 }, { 3, 0 }, { 4, 3 } };
        // With no more points than columns, the input is returned unchanged.
        QTest::newRow("no more points than columns") << five << 5 << five;
        // All five points fall in one column: first (0,1), highest (1,5), lowest (2,-2) and last
        // (4,3) are kept in input order, and (3,0) is dropped.
        QTest::newRow("one column") << five << 1 << QList<QPointF> { { 0, 1 }, { 1, 5 }, { 2, -2 }, { 4, 3 } };
        // Over x 0–8, the first column gets (0,1)…(3,0), which are its first, highest, lowest and
        // last; the second gets three points. So nothing is dropped.
        QTest::newRow("two columns") << QList<QPointF> { { 0, 1 }, { 1, 5 }, { 2, -2 }, { 3, 0 }, { 6, 3 }, { 7, 9 },
            { 8, 2 } } << 2 << QList<QPointF> { { 0, 1 }, { 1, 5 }, { 2, -2 }, { 3, 0 }, { 6, 3 }, { 7, 9 }, { 8, 2 } };
        // The first column's run keeps (0,1) first, (0.1,4) highest, (0.3,-1) lowest and (0.5,0)
        // last; (0.2,2) and (0.4,3) are dropped.
        QTest::newRow("runs merged") << QList<QPointF> {
            { 0, 1 }, { 0.1, 4 }, { 0.2, 2 }, { 0.3, -1 }, { 0.4, 3 }, { 0.5, 0 }, { 9, 5 }, { 9.5, 6 }
        } << 2 << QList<QPointF> { { 0, 1 }, { 0.1, 4 }, { 0.3, -1 }, { 0.5, 0 }, { 9, 5 }, { 9.5, 6 } };
        // Points alternate between columns, so every run has one or two points and all of them are
        // kept. A run is consecutive input points, not all points of a column.
        QTest::newRow("back and forth in time")
            << QList<QPointF> { { 0, 1 }, { 9, 2 }, { 0.5, 3 }, { 9.5, 4 }, { 0.2, 5 }, { 0.3, 6 } } << 2
            << QList<QPointF> { { 0, 1 }, { 9, 2 }, { 0.5, 3 }, { 9.5, 4 }, { 0.2, 5 }, { 0.3, 6 } };
    }

    void decimation()
    {
        QFETCH(QList<QPointF>, points);
        QFETCH(int, columns);
        QFETCH(QList<QPointF>, expected);

        // The x range is taken over all points because some rows are not sorted by x, so the first
        // point need not be the smallest.
        double minX = points.first().x();
        double maxX = minX;
        for (const QPointF &point : points) {
            minX = std::min(minX, point.x());
            maxX = std::max(maxX, point.x());
        }
        QCOMPARE(LineDecimation::decimate(points, minX, maxX, columns), expected);
    }
};

// QTEST_MAIN with widgets needs a full QApplication, since the tests show and grab views.
QTEST_MAIN(TestLineChart)
#include "tst_line_chart.moc"
