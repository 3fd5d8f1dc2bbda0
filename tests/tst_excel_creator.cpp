/*
 * Checks the workbook export end to end. Each test builds setups, channels and records, has
 * ExcelCreator write an xlsx file into a temporary documents folder, reads the file back with
 * readWorkbook into WorkbookSheet values, and compares cells, merges, fills, row heights and
 * column widths. Records are made with local(), which turns +3 wall-clock times into UTC.
 * initTestCase sets TZ to the same +3 zone, so dates and clock texts in the sheets match those
 * wall-clock times. The standard fixture is exported once per language and cached, and the
 * table-driven checks share that export. Further tests cover failed exports, file names, long and
 * overflowing values, the XlsxSheet size limits, the mapping from measurement code to summary
 * kind, and LocalClock.
 */
#include "database/record_db_manager.h"
#include "helpers/excel_creator.h"
#include "helpers/local_clock.h"
#include "helpers/xlsx_workbook.h"
#include "l10n/app_localizations.h"
#include "support/failure_text.h"
#include "support/test_environment.h"
#include "support/workbook_sheet.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace {

// Local time of every test here: three hours east of UTC, without daylight saving, so that records
// stamped late in the UTC evening fall on the next local day.
const QByteArray testZone = "<+03>-3";

// Calling tzset after changing TZ makes the C library reread the variable inside the running
// process. localClock depends on this because it switches zones between data rows.
void setZone(const QByteArray &zone)
{
    qputenv("TZ", zone);
    tzset();
}

// The offset is a fixed +3 hours and does not depend on TZ, so the fixture times come out the same
// in every zone. For example, local(2024, 6, 1, 0, 30) is 21:30 UTC on 31 May.
QDateTime local(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone(3 * 3600)).toUTC();
}

// Every setup gets the same creation time, local midnight on 1 January 2024. active is 1 for an
// active setup and 0 for a passive one, as used by Fixture and failures_data.
DBSetup setup(const QString &id, const QString &description, qint64 active)
{
    return DBSetup { id, description, local(2024, 1, 1, 0, 0), active };
}

// In the expected cells, measurementCode decides the summary kind (17 is averaged, 11 is totalled)
// and unitId decides the unit text (16 is "m", 14 is "mm", 15 is "cm").
DBChannel channel(const QString &setupId, qint64 id, const QString &name, qint64 code, qint64 unit)
{
    DBChannel channel;
    channel.setupId = setupId;
    channel.channelId = id;
    channel.channelName = name;
    channel.measurementCode = code;
    channel.unitId = unit;
    return channel;
}

// The fixture's expected cells give the meaning of valueType: 1 is a periodic value, and 2 to 5
// are the logger's end-of-day minimum, maximum, average and total. When minMaxTime is given, it is
// the time shown above a minimum or maximum instead of the record's own time. The last field is
// always 0 here.
DBRecord record(const QString &setupId, qint64 channelId, qint64 valueType, const QDateTime &time, double value,
    std::optional<QDateTime> minMaxTime = std::nullopt)
{
    return DBRecord { setupId, channelId, valueType, time, minMaxTime, value, 0 };
}

// The code and uuid together give the file name ST-01_6f1c2a.xlsx, which sheetNames, failures and
// secondExportReplacesTheFirst expect. Tests copy this value and override single fields.
StationSettings station()
{
    StationSettings settings;
    settings.code = QStringLiteral("ST-01");
    settings.name = QStringLiteral("Upper Dam");
    settings.uuid = QStringLiteral("6f1c2a");
    return settings;
}

// Keys 4 and 5 are the kinds that typeListForAVGorTOT returns. The names appear in the unit
// headers, for example "m (Average)" in D8 or "mm (TOPLAM)" in Turkish.
QMap<int, QString> codeNames(bool turkish)
{
    return turkish ? QMap<int, QString> { { 4, QStringLiteral("Ortalama") }, { 5, QStringLiteral("TOPLAM") } }
                   : QMap<int, QString> { { 4, QStringLiteral("Average") }, { 5, QStringLiteral("TOTAL") } };
}

// Water level (channel 1, averaged) and precipitation (channel 2, added up) of setup S1 over two May
// days, then one June value of a passive setup S2. The first day has periodic values only, so its
// summary is computed; the second has the logger's own end-of-day values.
struct Fixture
{
    // S1 is active and S2 is passive. The flag shows as the state label in B1, and in B36 where
    // the sheet switches to S2.
    QList<DBSetup> setups { setup(QStringLiteral("S1"), QStringLiteral("Main setup"), 1),
        setup(QStringLiteral("S2"), QStringLiteral("Old setup"), 0) };
    // S2 reuses channel id 1 under its own name. The expected "Level B" header in D41 shows that a
    // channel is found by its setup and id together.
    QList<DBChannel> channels { channel(QStringLiteral("S1"), 1, QStringLiteral("Water Level"), 17, 16),
        channel(QStringLiteral("S1"), 2, QStringLiteral("Precipitation"), 11, 14),
        channel(QStringLiteral("S2"), 1, QStringLiteral("Level B"), 17, 15) };
    // Empty by default. noRecords relies on this, and so do the tests that set records themselves.
    QList<DBRecord> records;

    // Day 1 gives channel 1 the values 2, 5 and 2, and channel 2 the values 1, 0.5 and 1.5. Day 2
    // adds one periodic row and the logger's own types 2 to 5.
    static Fixture standard()
    {
        Fixture fixture;
        const QString s1 = QStringLiteral("S1");
        fixture.records = {
            record(s1, 1, 1, local(2024, 5, 1, 10, 0), 2.0),
            record(s1, 2, 1, local(2024, 5, 1, 10, 0), 1.0),
            record(s1, 1, 1, local(2024, 5, 1, 10, 10), 5.0),
            record(s1, 2, 1, local(2024, 5, 1, 10, 10), 0.5),
            record(s1, 1, 1, local(2024, 5, 1, 10, 20), 2.0),
            record(s1, 2, 1, local(2024, 5, 1, 10, 20), 1.5),
            record(s1, 1, 1, local(2024, 5, 2, 9, 0), 4.25),
            record(s1, 2, 1, local(2024, 5, 2, 9, 0), 2.0),
            record(s1, 1, 2, local(2024, 5, 2, 23, 59), 4.0, local(2024, 5, 2, 9, 0)),
            record(s1, 1, 3, local(2024, 5, 2, 23, 59), 4.5),
            record(s1, 1, 4, local(2024, 5, 2, 23, 59), 4.25),
            record(s1, 2, 5, local(2024, 5, 2, 23, 59), 2.0),
            record(s1, 2, 4, local(2024, 5, 2, 23, 59), 0.125),
            // 21:30 UTC on 31 May: already 1 June here.
            record(QStringLiteral("S2"), 1, 1, local(2024, 6, 1, 0, 30), 7.0),
        };
        return fixture;
    }

    // The fixture's current lists are passed at call time, so tests change setups, channels or
    // records before calling this. The language code "tr" or "en" chooses both the localization
    // and the summary names.
    ExcelCreator creator(
        const QString &documents, bool turkish = false, const StationSettings &settings = station()) const
    {
        return ExcelCreator(settings, setups, channels, records, documents,
            AppLocalizations::lookup(turkish ? QStringLiteral("tr") : QStringLiteral("en")), codeNames(turkish));
    }
};

using Sheet = WorkbookSheet;

// Rows and columns are 1-based, as in spreadsheet references. A single cell gives equal first and
// last corners.
struct CellRange
{
    int firstRow = 0;
    int firstColumn = 0;
    int lastRow = 0;
    int lastColumn = 0;
};

// "B12" or "B12:E12".
CellRange parseRange(const QString &reference)
{
    // Letters are read as base-26 digits, so "B" gives 2 and "AA" gives 26 + 1 = 27. The digits
    // that follow are the row. Only upper-case letters give these values.
    auto corner = [](const QString &cell, int &row, int &column) {
        column = 0;
        qsizetype i = 0;
        for (; i < cell.size() && cell.at(i).isLetter(); ++i) {
            column = column * 26 + (cell.at(i).unicode() - 'A' + 1);
        }
        row = QStringView(cell).mid(i).toInt();
    };
    // A reference without a colon splits into one element, so first() and last() are the same and
    // "B12" becomes the range B12:B12.
    const QStringList corners = reference.split(QLatin1Char(':'));
    CellRange range;
    corner(corners.first(), range.firstRow, range.firstColumn);
    corner(corners.last(), range.lastRow, range.lastColumn);
    return range;
}

// Every pair is tested once. Two ranges overlap when both their row spans and their column spans
// intersect: B12:E12 and B13:C13 do not, because rows 12 and 13 differ. A range listed twice also
// counts as overlapping, which catches a range merged twice.
bool overlapping(const QStringList &references)
{
    for (qsizetype i = 0; i < references.size(); ++i) {
        for (qsizetype j = i + 1; j < references.size(); ++j) {
            const CellRange a = parseRange(references.at(i));
            const CellRange b = parseRange(references.at(j));
            if (a.firstRow <= b.lastRow && b.firstRow <= a.lastRow && a.firstColumn <= b.lastColumn
                && b.firstColumn <= a.lastColumn) {
                return true;
            }
        }
    }
    return false;
}

// resultCount lets a test require that the future reported exactly one result.
struct Outcome
{
    int resultCount = 0;
    Result<QString> result;
};

// Blocks until the export finishes. If the future holds no result, an empty failure is put in its
// place so result is always set; resultCount still shows which case happened.
Outcome exportWorkbook(const ExcelCreator &creator)
{
    QFuture<Result<QString>> future = creator.createExcelFile();
    future.waitForFinished();
    return Outcome { int(future.resultCount()), future.resultCount() > 0 ? future.result() : failure(QString()) };
}

// Where a test puts a text longer than a cell holds.
enum class LongText { ChannelName, StationName, StationCode, SetupDescription };

// Hidden files are listed too, so a leftover hidden file in the folder would break the single-file
// comparisons. A folder that does not exist gives an empty list.
QStringList excelFolderEntries(const TestEnvironment &environment)
{
    return QDir(environment.documentsPath() + QStringLiteral("/stelvane/Excel")).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

class TestExcelCreator : public QObject
{
    Q_OBJECT

    // The standard fixture is exported once per language and read back once; the table-driven
    // checks below all look at the same two workbooks.
    struct Standard
    {
        // Compared with 1 in cells, so each data row repeats the check on the shared export.
        int resultCount = 0;
        Result<QString> path;
        // Holds the export's error text when the export failed. Otherwise it holds what
        // readWorkbook returned.
        Result<QList<Sheet>> sheets;
    };

    // Exports lazily. The first call for a language writes into the "en" or "tr" subfolder of
    // m_standardFolder and reads the file back; later calls return the cached entry. A failed
    // export is cached too, so every row of that language reports the same failure.
    const Standard &standard(bool turkish)
    {
        auto found = m_standard.find(turkish);
        if (found == m_standard.end()) {
            const QString documents = m_standardFolder.filePath(turkish ? QStringLiteral("tr") : QStringLiteral("en"));
            const Outcome outcome = exportWorkbook(Fixture::standard().creator(documents, turkish));
            // sheets starts as a failure carrying the export's error text, or an empty text when
            // the export succeeded. It is replaced below only when the export produced a path.
            Standard standard { outcome.resultCount, outcome.result,
                failure(outcome.result.has_value() ? QString() : outcome.result.error()) };
            if (outcome.result) {
                standard.sheets = readWorkbook(*outcome.result);
            }
            found = m_standard.insert(turkish, standard);
        }
        return *found;
    }

    // Lives as long as the test object, so the cached workbooks stay on disk for every test
    // function that reads them.
    QTemporaryDir m_standardFolder;
    QMap<bool, Standard> m_standard;

private Q_SLOTS:
    void initTestCase()
    {
        setZone(testZone);
        // Only the interpreter's path is checked, not whether the module is installed.
        QVERIFY2(QFile::exists(QStringLiteral("/usr/bin/python3")), "python3 with openpyxl reads the workbooks back");
    }

    void cleanupTestCase() { qunsetenv("TZ"); }

    // The standard fixture, read back cell by cell: values, times, summaries and what flows from one
    // sheet to the next, in both languages.
    void cells_data()
    {
        QTest::addColumn<bool>("turkish");
        QTest::addColumn<int>("sheet");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QVariant>("value");

        // Adds one data row. Row names must differ across the whole table.
        auto row = [](const char *name, bool turkish, int sheet, const char *cell, const QVariant &value) {
            QTest::newRow(name) << turkish << sheet << QString::fromLatin1(cell) << value;
        };
        auto text = [](const char *value) { return QVariant(QString::fromUtf8(value)); };
        // Language-dependent labels are checked in both languages. The rows after this loop are
        // checked in one language only.
        for (const bool turkish : { false, true }) {
            const char *en = turkish ? "tr" : "en";
            // Prefixes the row name with the language and picks the text for that language, so
            // each label yields an "en:" row and a "tr:" row.
            auto both
                = [&](const char *name, int sheet, const char *cell, const char *english, const char *turkishText) {
                      row(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(en), QLatin1String(name))), turkish,
                          sheet, cell, text(turkish ? turkishText : english));
                  };
            both("daily setup state", 0, "B1", "Active Setup", "Aktif Kurulum");
            both("station name label", 0, "B2", "Station Name", "İstasyon Adı");
            both("station code label", 0, "B3", "Station Code", "İstasyon Kodu");
            both("date header", 0, "B7", "Date", "Tarih");
            both("clock header", 0, "C7", "Clock", "Saat");
            both("unit and kind of an average", 0, "D8", "m (Average)", "m (Ortalama)");
            both("unit and kind of a total", 0, "E8", "mm (TOTAL)", "mm (TOPLAM)");
            both("note", 0, "B12",
                "The device did not receive end of day \nThe following data was calculated by the program",
                "Cihaz gün sonu alamamış \nAşağıdaki veriler program tarafından hesaplanmıştır");
            both("time label", 0, "B13", "Time", "Zaman");
            both("average label", 0, "B17", "AVG", "ORT");
            both("total label", 0, "B18", "TOTAL", "TOPLAM");
            both("passive setup", 0, "B36", "Passive Setup", "Pasif Kurulum");
            both("monthly setup state", 1, "B1", "Active Setup", "Aktif Kurulum");
            both("day label", 1, "B12", "Day", "Gün");
            both("month label", 2, "B12", "Month", "Ay");
            both("yearly date header", 2, "B7", "Date", "Tarih");
        }
        row("brand", false, 0, "L2", text("KORVALIS"));
        row("station name", false, 0, "D2", text("Upper Dam"));
        row("station code", false, 0, "D3", text("ST-01"));
        row("setup description", false, 0, "D1", text("Main setup"));
        row("channel name", false, 0, "D7", text("Water Level"));
        // The MIN and MAX labels read the same in both languages, so they are checked only in the
        // Turkish workbook.
        row("min label", true, 0, "B14", text("MIN"));
        row("max label", true, 0, "B16", text("MAX"));

        // Day 1: two channels share each minute's row; a new minute opens the next row.
        row("first date", false, 0, "B9", text("2024-05-01"));
        row("first time", false, 0, "C9", text("10:00"));
        row("first value", false, 0, "D9", 2.0);
        row("same minute, other channel", false, 0, "E9", 1.0);
        row("next minute", false, 0, "C10", text("10:10"));
        row("third row", false, 0, "E11", 1.5);
        // Computed summary of day 1 below its last value row (11).
        row("time of the first minimum", false, 0, "D13", text("10:00"));
        // The minimum of 2, 5 and 2 is 2. D13 shows 10:00, the first of the two equal minima,
        // rather than 10:20.
        row("minimum", false, 0, "D14", 2.0);
        row("time of the maximum", false, 0, "D15", text("10:10"));
        row("maximum", false, 0, "D16", 5.0);
        // The average is (2 + 5 + 2) / 3 = 3 and the total is 9. The same rows are filled whatever
        // the kind; the kind only picks which row is highlighted.
        row("average", false, 0, "D17", 3.0);
        row("total", false, 0, "D18", 9.0);
        // For channel 2 the values are 1, 0.5 and 1.5: minimum 0.5 at 10:10, maximum 1.5 at 10:20,
        // average 1 and total 3.
        row("minimum of the second channel", false, 0, "E14", 0.5);
        row("its time", false, 0, "E13", text("10:10"));
        row("its maximum time", false, 0, "E15", text("10:20"));
        row("its average", false, 0, "E17", 1.0);
        row("its total", false, 0, "E18", 3.0);
        // Day 2: table header 14 rows below day 1's last value row, first value row below it.
        row("second table header", false, 0, "B25", text("Date"));
        row("second table unit row", false, 0, "D26", text("m (Average)"));
        // Day 2 has one periodic row, 27. Its logger rows 28 to 33 follow directly, with no note
        // row like row 12 of day 1.
        row("second day value", false, 0, "D27", 4.25);
        row("second day date", false, 0, "B27", text("2024-05-02"));
        // The logger's end-of-day rows of day 2.
        row("logger minimum time", false, 0, "D28", text("09:00"));
        row("logger minimum", false, 0, "D29", 4.0);
        // The type 3 record has no minMaxTime, so its own time stamp, 23:59, is shown.
        row("logger maximum time without its own", false, 0, "D30", text("23:59"));
        row("logger maximum", false, 0, "D31", 4.5);
        row("logger average", false, 0, "D32", 4.25);
        // The total channel's type 4 value of 0.125 still fills its average row. E29 stays empty
        // because no type 2 record exists for channel 2.
        row("logger average of a total channel", false, 0, "E32", 0.125);
        row("logger total", false, 0, "E33", 2.0);
        row("no minimum for the total channel", false, 0, "E29", QVariant());
        // A setup change shows in the station header in front of the next day's table.
        row("changed setup description", false, 0, "D36", text("Old setup"));
        row("day three header", false, 0, "D41", text("Level B"));
        row("day three unit", false, 0, "D42", text("cm (Average)"));
        // 00:30 on 1 June local time is stored as 21:30 UTC on 31 May. The sheet must show the
        // local date and time.
        row("local date across UTC midnight", false, 0, "B43", text("2024-06-01"));
        row("local time across UTC midnight", false, 0, "C43", text("00:30"));
        // Below value row 43 come the note (44), minimum time (45), minimum (46), maximum time
        // (47), maximum (48) and average (49). With one value, the average of 7 equals that value.
        row("single value summary", false, 0, "D49", 7.0);

        // Monthly: one row per day carrying the day's average or total.
        row("monthly description", false, 1, "D1", text("Main setup"));
        row("monthly brand", false, 1, "L2", text("KORVALIS"));
        row("monthly channel", false, 1, "E7", text("Precipitation"));
        row("monthly first date", false, 1, "B9", text("2024-05-01"));
        // Each monthly day row carries the value of the channel's kind. Channel 1 is averaged, so
        // D9 shows 3. Channel 2 is totalled, so E9 shows 0.5 + 1 + 1.5 = 3.
        row("computed day average", false, 1, "D9", 3.0);
        row("computed day total", false, 1, "E9", 3.0);
        row("logger day average", false, 1, "D10", 4.25);
        row("logger day total", false, 1, "E10", 2.0);
        row("month minimum day", false, 1, "D12", text("2024-05-01"));
        row("month minimum", false, 1, "D13", 3.0);
        row("month maximum day", false, 1, "D14", text("2024-05-02"));
        // The average over the days is (3 + 4.25) / 2 = 3.625 and the total is 7.25. Channel 2's
        // total is 3 + 2 = 5, and its maximum day is 1 May because 3 > 2.
        row("month average", false, 1, "D16", 3.625);
        row("month total", false, 1, "D17", 7.25);
        row("month total of a total channel", false, 1, "E17", 5.0);
        row("month maximum day of a total channel", false, 1, "E14", text("2024-05-01"));
        row("June table header", false, 1, "B21", text("Date"));
        row("June date", false, 1, "B23", text("2024-06-01"));
        row("June value", false, 1, "D23", 7.0);
        // The June summary starts two rows below value row 23: the minimum day is in 25, the
        // maximum day in 27 and the total in 30. With a single day, both day rows name 2024-06-01
        // and the total equals its value.
        row("single day result: both days", false, 1, "D27", text("2024-06-01"));
        row("single day result: total", false, 1, "D30", 7.0);

        // Yearly: one row per month carrying the month's average or total.
        row("yearly first month", false, 2, "B9", text("2024-05"));
        row("May average", false, 2, "D9", 3.625);
        row("May total", false, 2, "E9", 5.0);
        row("June", false, 2, "B10", text("2024-06"));
        row("June average", false, 2, "D10", 7.0);
        row("year minimum month", false, 2, "D12", text("2024-05"));
        row("year maximum month", false, 2, "D14", text("2024-06"));
        row("year maximum", false, 2, "D15", 7.0);
        // The yearly average is taken over the monthly values: (3.625 + 7) / 2 = 5.3125. Averaging
        // the three days instead, (3 + 4.25 + 7) / 3, would give about 4.75.
        row("year average", false, 2, "D16", 5.3125);
        // Channel 2 has values in May only, so the year's total equals May's 5.
        row("year total", false, 2, "E17", 5.0);
    }

    void cells()
    {
        QFETCH(bool, turkish);
        QFETCH(int, sheet);
        QFETCH(QString, cell);
        QFETCH(QVariant, value);

        // Every data row goes through the cached export, so the workbook is written at most once
        // per language across all rows.
        const Standard &exported = standard(turkish);
        QCOMPARE(exported.resultCount, 1);
        QVERIFY2(exported.path.has_value(), failureText(exported.path).constData());
        const Result<QList<Sheet>> &sheets = exported.sheets;
        QVERIFY2(sheets.has_value(), failureText(sheets).constData());
        QCOMPARE(sheets->size(), 3);
        const QVariant actual = sheets->at(sheet).value(cell);
        // Numbers are compared as doubles, so an integral value read back as another numeric type
        // still matches. Any other expected value, including the invalid QVariant for E29, must
        // equal the read-back value exactly.
        if (value.typeId() == QMetaType::Double) {
            QCOMPARE(actual.toDouble(), value.toDouble());
        } else {
            QCOMPARE(actual, value);
        }
    }

    void sheetNames_data()
    {
        QTest::addColumn<bool>("turkish");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("English") << false
                                 << QStringList { QStringLiteral("Daily"), QStringLiteral("Monthly"),
                                        QStringLiteral("Yearly") };
        QTest::newRow("Turkish") << true
                                 << QStringList { QStringLiteral("Günlük"), QStringLiteral("Aylık"),
                                        QStringLiteral("Yıllık") };
    }

    void sheetNames()
    {
        QFETCH(bool, turkish);
        QFETCH(QStringList, names);
        const Standard &exported = standard(turkish);
        const Result<QList<Sheet>> &sheets = exported.sheets;
        QVERIFY2(sheets.has_value(), failureText(sheets).constData());
        QStringList actual;
        for (const Sheet &sheet : *sheets) {
            actual.append(sheet.name);
        }
        QCOMPARE(actual, names);
        // The path is the documents folder, then stelvane/Excel, then the station code and uuid
        // joined by an underscore with the .xlsx suffix.
        QCOMPARE(*exported.path,
            m_standardFolder.filePath(turkish ? QStringLiteral("tr") : QStringLiteral("en"))
                + QStringLiteral("/stelvane/Excel/ST-01_6f1c2a.xlsx"));
    }

    // Merges, styles, the note row's height and the column widths of the standard fixture.
    void looks()
    {
        const Result<QList<Sheet>> &sheets = standard(false).sheets;
        QVERIFY2(sheets.has_value(), failureText(sheets).constData());
        const Sheet &daily = sheets->at(0);
        const Sheet &monthly = sheets->at(1);
        const Sheet &yearly = sheets->at(2);

        // B12:E12 spans both S1 channels. B44:D44 ends at D because S2 has one channel: the note
        // reaches the last channel column of its table.
        for (const QString &range : { QStringLiteral("B1:C1"), QStringLiteral("D1:E1"), QStringLiteral("B2:C2"),
                 QStringLiteral("D2:F2"), QStringLiteral("L2:M2"), QStringLiteral("D3:F3"), QStringLiteral("B7:B8"),
                 QStringLiteral("C7:C8"), QStringLiteral("B12:E12"), QStringLiteral("B13:C13"),
                 QStringLiteral("B18:C18"), QStringLiteral("B28:C28"), QStringLiteral("B33:C33"),
                 QStringLiteral("B36:C36"), QStringLiteral("B44:D44") }) {
            QVERIFY2(daily.merged.contains(range), qPrintable(range));
        }
        // Every monthly date is merged over B and C, including the June header in B21:C22.
        for (const QString &range : { QStringLiteral("B7:C8"), QStringLiteral("B9:C9"), QStringLiteral("B10:C10"),
                 QStringLiteral("B12:C12"), QStringLiteral("B21:C22") }) {
            QVERIFY2(monthly.merged.contains(range), qPrintable(range));
        }
        QVERIFY(yearly.merged.contains(QStringLiteral("B7:C8")));
        // A range merged twice, or two overlapping ones, make spreadsheet programs repair the file:
        // summary labels and monthly dates are written once per channel but merged once.
        for (const Sheet *sheet : { &daily, &monthly, &yearly }) {
            QVERIFY2(!overlapping(sheet->mergeRefs), qPrintable(sheet->name));
        }

        const QJsonObject header = daily.cell(QStringLiteral("D7"));
        QCOMPARE(header.value(QStringLiteral("fill")).toString(), QStringLiteral("FF0066CC"));
        QCOMPARE(header.value(QStringLiteral("fontColor")).toString(), QStringLiteral("FFFFFFFF"));
        QCOMPARE(header.value(QStringLiteral("horizontal")).toString(), QStringLiteral("center"));
        QCOMPARE(header.value(QStringLiteral("vertical")).toString(), QStringLiteral("center"));
        QVERIFY(header.value(QStringLiteral("border")).toBool());
        QCOMPARE(header.value(QStringLiteral("fontName")).toString(), QStringLiteral("Calibri"));
        QCOMPARE(header.value(QStringLiteral("fontSize")).toDouble(), 11.0);

        // The state cell of the active setup (B1) and of the passive one (B36) get different
        // fills. The description cells D36 and E36 keep the fill that B1 has.
        QCOMPARE(daily.fill(QStringLiteral("B1")), QStringLiteral("FF4CAF50"));
        QCOMPARE(daily.fill(QStringLiteral("C1")), QStringLiteral("FF4CAF50"));
        QCOMPARE(daily.fill(QStringLiteral("B36")), QStringLiteral("FF9E9E9E"));
        QCOMPARE(daily.fill(QStringLiteral("D36")), QStringLiteral("FF4CAF50"));
        QCOMPARE(daily.fill(QStringLiteral("E36")), QStringLiteral("FF4CAF50"));
        const QJsonObject stationLabel = daily.cell(QStringLiteral("B2"));
        QVERIFY(stationLabel.value(QStringLiteral("bold")).toBool());
        QCOMPARE(stationLabel.value(QStringLiteral("horizontal")).toString(), QStringLiteral("left"));
        QVERIFY(!stationLabel.value(QStringLiteral("border")).toBool());
        QVERIFY(!daily.cell(QStringLiteral("D2")).value(QStringLiteral("bold")).toBool());
        QCOMPARE(daily.fill(QStringLiteral("L2")), QString());

        const QJsonObject value = daily.cell(QStringLiteral("D9"));
        QCOMPARE(value.value(QStringLiteral("fill")).toString(), QString());
        QVERIFY(value.value(QStringLiteral("border")).toBool());
        QCOMPARE(value.value(QStringLiteral("horizontal")).toString(), QStringLiteral("center"));

        // The note: red, not wrapped, on a 35-point row, from B to the last channel's column.
        QCOMPARE(daily.fill(QStringLiteral("B12")), QStringLiteral("FFF44336"));
        QCOMPARE(daily.fill(QStringLiteral("E12")), QStringLiteral("FFF44336"));
        QVERIFY(!daily.cell(QStringLiteral("B12")).value(QStringLiteral("wrap")).toBool());
        // Row heights are keyed by the row number as text. Row 28 has no entry because day 2 has
        // no note row.
        QCOMPARE(daily.rowHeights.value(QStringLiteral("12")).toDouble(), 35.0);
        QCOMPARE(daily.rowHeights.value(QStringLiteral("44")).toDouble(), 35.0);
        QVERIFY(!daily.rowHeights.contains(QStringLiteral("28")));

        // Time rows orange, value rows yellow, the value of the channel's kind white on green.
        QCOMPARE(daily.fill(QStringLiteral("B13")), QStringLiteral("FFFF9800"));
        QCOMPARE(daily.fill(QStringLiteral("D13")), QStringLiteral("FFFF9800"));
        QCOMPARE(daily.fill(QStringLiteral("B14")), QStringLiteral("FFFFEB3B"));
        QCOMPARE(daily.fill(QStringLiteral("D14")), QStringLiteral("FFFFEB3B"));
        // The highlighted row follows each channel's kind: the average row (17) for averaged
        // channel 1, the total row (18) for totalled channel 2. The label cell B17 keeps the plain
        // value fill.
        QCOMPARE(daily.fill(QStringLiteral("D17")), QStringLiteral("FF4CAF50"));
        QCOMPARE(daily.cell(QStringLiteral("D17")).value(QStringLiteral("fontColor")).toString(),
            QStringLiteral("FFFFFFFF"));
        QCOMPARE(daily.fill(QStringLiteral("D18")), QStringLiteral("FFFFEB3B"));
        QCOMPARE(daily.fill(QStringLiteral("E17")), QStringLiteral("FFFFEB3B"));
        QCOMPARE(daily.fill(QStringLiteral("E18")), QStringLiteral("FF4CAF50"));
        QCOMPARE(daily.fill(QStringLiteral("B17")), QStringLiteral("FFFFEB3B"));
        // The logger's rows: the same colours; no note.
        QCOMPARE(daily.fill(QStringLiteral("D32")), QStringLiteral("FF4CAF50"));
        QCOMPARE(daily.fill(QStringLiteral("E32")), QStringLiteral("FFFFEB3B"));
        QCOMPARE(daily.fill(QStringLiteral("E33")), QStringLiteral("FF4CAF50"));
        QCOMPARE(daily.fill(QStringLiteral("D28")), QStringLiteral("FFFF9800"));
        QCOMPARE(monthly.fill(QStringLiteral("D16")), QStringLiteral("FF4CAF50"));
        QCOMPARE(monthly.fill(QStringLiteral("E17")), QStringLiteral("FF4CAF50"));
        QCOMPARE(yearly.fill(QStringLiteral("D16")), QStringLiteral("FF4CAF50"));
        QCOMPARE(monthly.fill(QStringLiteral("B1")), QStringLiteral("FF4CAF50"));
        QCOMPARE(monthly.fill(QStringLiteral("D1")), QStringLiteral("FF4CAF50"));

        // Column B is 20 wide on every sheet; channel columns fit their header texts.
        for (const Sheet *sheet : { &daily, &monthly, &yearly }) {
            // A width anywhere in [20, 21) is accepted.
            const double width = sheet->widths.value(QStringLiteral("B")).toDouble();
            QVERIFY2(width >= 20 && width < 21, qPrintable(QString::number(width)));
        }
        // Each channel column must be at least as wide as the number of characters in its channel
        // name.
        QVERIFY(daily.widths.value(QStringLiteral("E")).toDouble() >= QStringLiteral("Precipitation").size());
        QVERIFY(yearly.widths.value(QStringLiteral("D")).toDouble() >= QStringLiteral("Water Level").size());
    }

    // With setups cleared and no records, the export still succeeds. It gives three empty sheets
    // with no merges, and every sheet still sets the width of column B.
    void noRecords()
    {
        TestEnvironment environment;
        Fixture fixture;
        fixture.setups.clear();
        const Outcome outcome = exportWorkbook(fixture.creator(environment.documentsPath()));
        QCOMPARE(outcome.resultCount, 1);
        QVERIFY2(outcome.result.has_value(), failureText(outcome.result).constData());
        const Result<QList<Sheet>> sheets = readWorkbook(*outcome.result);
        QVERIFY2(sheets.has_value(), failureText(sheets).constData());
        QCOMPARE(sheets->size(), 3);
        for (const Sheet &sheet : *sheets) {
            QVERIFY2(sheet.cells.isEmpty(), qPrintable(sheet.name));
            QVERIFY(sheet.merged.isEmpty());
            QCOMPARE(sheet.widths.keys(), QStringList { QStringLiteral("B") });
        }
    }

    // Where a day opens with a logger value in the minute of its first periodic value, that value
    // still goes below the table header, not onto its unit row. A periodic value whose channel is
    // unknown keeps its row empty but moves on.
    void rowsOfADay()
    {
        TestEnvironment environment;
        Fixture fixture;
        const QString s1 = QStringLiteral("S1");
        // Day 1 has one value row, 9, so day 2's header starts 14 rows below it. The type 0 record
        // shares the 00:00 minute with the first periodic value of day 2, and channel 9 is not
        // among the channels.
        fixture.records = {
            record(s1, 1, 1, local(2024, 5, 1, 10, 0), 1.0),
            record(s1, 1, 0, local(2024, 5, 2, 0, 0), 99.0),
            record(s1, 1, 1, local(2024, 5, 2, 0, 0), 2.0),
            record(s1, 9, 1, local(2024, 5, 2, 0, 10), 50.0),
            record(s1, 1, 1, local(2024, 5, 2, 0, 20), 3.0),
        };
        const Outcome outcome = exportWorkbook(fixture.creator(environment.documentsPath()));
        QVERIFY2(outcome.result.has_value(), failureText(outcome.result).constData());
        const Result<QList<Sheet>> sheets = readWorkbook(*outcome.result);
        QVERIFY2(sheets.has_value(), failureText(sheets).constData());
        const Sheet &daily = sheets->at(0);
        // Day 1 ends on row 9: day 2's header is rows 23 and 24.
        QCOMPARE(daily.value(QStringLiteral("D23")).toString(), QStringLiteral("Water Level"));
        QCOMPARE(daily.value(QStringLiteral("D24")).toString(), QStringLiteral("m (Average)"));
        QCOMPARE(daily.value(QStringLiteral("C25")).toString(), QStringLiteral("00:00"));
        QCOMPARE(daily.value(QStringLiteral("D25")).toDouble(), 2.0);
        // Row 26 belongs to 00:10, whose only value is from unknown channel 9. The row stays
        // empty, and 00:20 still moves on to row 27.
        QVERIFY(!daily.cells.contains(QStringLiteral("B26")));
        QCOMPARE(daily.value(QStringLiteral("C27")).toString(), QStringLiteral("00:20"));
        QCOMPARE(daily.value(QStringLiteral("D27")).toDouble(), 3.0);
        // The value of type 0 makes it a day of logger rows, and such a value fills none of them:
        // no summary rows, and the day is missing from the monthly sheet.
        QVERIFY(!daily.cells.contains(QStringLiteral("B28")));
        QVERIFY(!daily.cells.contains(QStringLiteral("B29")));
        const Sheet &monthly = sheets->at(1);
        QCOMPARE(monthly.value(QStringLiteral("B9")).toString(), QStringLiteral("2024-05-01"));
        QVERIFY(!monthly.cells.contains(QStringLiteral("B10")));
    }

    // Channel n goes to column n + 3 (channel 1 is in D, column 4). So 16381 lands on 16384, the
    // last column, while 0 would land on C, the clock column.
    void failures_data()
    {
        QTest::addColumn<QList<DBSetup>>("setups");
        QTest::addColumn<QList<DBRecord>>("records");
        QTest::addColumn<QString>("text");

        const QList<DBSetup> active { setup(QStringLiteral("S1"), QStringLiteral("Main setup"), 1) };
        const QList<DBSetup> passive { setup(QStringLiteral("S1"), QStringLiteral("Main setup"), 0) };
        const QDateTime time = local(2024, 5, 1, 10, 0);
        QTest::newRow("record of an unknown setup") << active
                                                    << QList<DBRecord> { record(QStringLiteral("S1"), 1, 1, time, 1),
                                                           record(QStringLiteral("SX"), 1, 1, time, 1) }
                                                    << QStringLiteral("No setup found for a record (setup \"SX\")");
        QTest::newRow("day results without an active setup")
            << passive << QList<DBRecord> { record(QStringLiteral("S1"), 1, 1, time, 1) }
            << QStringLiteral("No active setup found");
        QTest::newRow("channel 0 would overwrite the time column")
            << active << QList<DBRecord> { record(QStringLiteral("S1"), 0, 1, time, 1) }
            << QStringLiteral("Channel 0 cannot be given a column: channel ids must be from 1 to 16381");
        QTest::newRow("channel past the last column")
            << active << QList<DBRecord> { record(QStringLiteral("S1"), 16382, 1, time, 1) }
            << QStringLiteral("Channel 16382 cannot be given a column: channel ids must be from 1 to 16381");
    }

    // A failed export says why, reports no file and leaves the workbook written before as it was.
    void failures()
    {
        QFETCH(QList<DBSetup>, setups);
        QFETCH(QList<DBRecord>, records);
        QFETCH(QString, text);

        TestEnvironment environment;
        const Outcome earlier = exportWorkbook(Fixture::standard().creator(environment.documentsPath()));
        QVERIFY2(earlier.result.has_value(), failureText(earlier.result).constData());
        QFile earlierFile(*earlier.result);
        QVERIFY(earlierFile.open(QIODevice::ReadOnly));
        const QByteArray earlierBytes = earlierFile.readAll();
        earlierFile.close();

        Fixture fixture;
        fixture.setups = setups;
        // Channels 0 and 16382 are declared for S1, so the records in the column rows refer to
        // declared channels.
        fixture.channels = { channel(QStringLiteral("S1"), 0, QStringLiteral("Zero"), 17, 16),
            channel(QStringLiteral("S1"), 1, QStringLiteral("Level"), 17, 16),
            channel(QStringLiteral("S1"), 16382, QStringLiteral("Far"), 17, 16) };
        fixture.records = records;
        const Outcome outcome = exportWorkbook(fixture.creator(environment.documentsPath()));
        QCOMPARE(outcome.resultCount, 1);
        QVERIFY(!outcome.result.has_value());
        QCOMPARE(outcome.result.error(), text);
        QCOMPARE(excelFolderEntries(environment), QStringList { QStringLiteral("ST-01_6f1c2a.xlsx") });
        QVERIFY(earlierFile.open(QIODevice::ReadOnly));
        QCOMPARE(earlierFile.readAll(), earlierBytes);
    }

    // One value a day takes 16 rows of the daily sheet (value, summary, gap, header): 180 years of
    // daily values run past the last row. The export says so and writes nothing.
    void pastTheLastRow()
    {
        TestEnvironment environment;
        Fixture fixture;
        const QDateTime start = local(1900, 1, 1, 12, 0);
        for (int day = 0; day < 66000; ++day) {
            fixture.records.append(record(QStringLiteral("S1"), 1, 1, start.addDays(day), 1.0));
        }
        const Outcome outcome = exportWorkbook(fixture.creator(environment.documentsPath()));
        QCOMPARE(outcome.resultCount, 1);
        QVERIFY(!outcome.result.has_value());
        // Only the prefix of the row number is fixed: the first row past the limit, 1048577,
        // begins with these digits.
        QVERIFY2(outcome.result.error().startsWith(
                     QStringLiteral("The data does not fit in the sheet \"Daily\": it needs row 10485")),
            qPrintable(outcome.result.error()));
        QVERIFY2(outcome.result.error().endsWith(QStringLiteral(", and a sheet holds at most 1048576 rows")),
            qPrintable(outcome.result.error()));
        // The Excel folder must not exist, so the row limit is checked before anything is created
        // on disk.
        QVERIFY(!QFile::exists(environment.documentsPath() + QStringLiteral("/stelvane/Excel")));
    }

    void failureInTurkish()
    {
        TestEnvironment environment;
        Fixture fixture = Fixture::standard();
        // Removing S1 leaves S1's records without a setup. The error text then comes from the
        // Turkish localization.
        fixture.setups.removeFirst();
        const Outcome outcome = exportWorkbook(fixture.creator(environment.documentsPath(), true));
        QVERIFY(!outcome.result.has_value());
        QCOMPARE(outcome.result.error(), QStringLiteral("Kaydın kurulumu bulunamadı (kurulum \"S1\")"));
        QVERIFY(!QFile::exists(environment.documentsPath() + QStringLiteral("/stelvane/Excel")));
    }

    // The second export of a station replaces its workbook, leaving nothing else in the folder.
    void secondExportReplacesTheFirst()
    {
        TestEnvironment environment;
        Fixture fixture = Fixture::standard();
        const Outcome first = exportWorkbook(fixture.creator(environment.documentsPath()));
        QVERIFY2(first.result.has_value(), failureText(first.result).constData());
        // The first record is channel 1 at 10:00 on day 1, so its new value must show in D9 of the
        // replaced file.
        fixture.records.first().value = 123.5;
        const Outcome second = exportWorkbook(fixture.creator(environment.documentsPath()));
        QVERIFY2(second.result.has_value(), failureText(second.result).constData());
        QCOMPARE(*second.result, *first.result);
        QCOMPARE(excelFolderEntries(environment), QStringList { QStringLiteral("ST-01_6f1c2a.xlsx") });
        const Result<QList<Sheet>> sheets = readWorkbook(*second.result);
        QVERIFY2(sheets.has_value(), failureText(sheets).constData());
        QCOMPARE(sheets->at(0).value(QStringLiteral("D9")).toDouble(), 123.5);
    }

    // Station code and uuid come from the logger: each is reduced to one safe file-name part.
    void fileName_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("plain") << QStringLiteral("ST-01") << QStringLiteral("6f1c2a")
                               << QStringLiteral("ST-01_6f1c2a.xlsx");
        QTest::newRow("Turkish letters kept")
            << QStringLiteral("İZMİR.1") << QStringLiteral("u") << QStringLiteral("İZMİR.1_u.xlsx");
        QTest::newRow("parent folder") << QStringLiteral("../../x") << QStringLiteral("u")
                                       << QStringLiteral(".._.._x_u.xlsx");
        // ".." + "_" + ".." is five characters, and each becomes an underscore. In "parent folder"
        // the dots next to other characters stay.
        QTest::newRow("dots alone") << QStringLiteral("..") << QStringLiteral("..") << QStringLiteral("_____.xlsx");
        QTest::newRow("separators and drive")
            << QStringLiteral("C:\\a/b") << QStringLiteral("a b") << QStringLiteral("C__a_b_a_b.xlsx");
        // An empty code and uuid leave only the joining underscore.
        QTest::newRow("empty") << QString() << QString() << QStringLiteral("_.xlsx");
    }

    void fileName()
    {
        QFETCH(QString, code);
        QFETCH(QString, uuid);
        QFETCH(QString, fileName);
        TestEnvironment environment;
        StationSettings settings = station();
        settings.code = code;
        settings.uuid = uuid;
        const Outcome outcome
            = exportWorkbook(Fixture::standard().creator(environment.documentsPath(), false, settings));
        QVERIFY2(outcome.result.has_value(), failureText(outcome.result).constData());
        QCOMPARE(*outcome.result, environment.documentsPath() + QStringLiteral("/stelvane/Excel/") + fileName);
        QCOMPARE(excelFolderEntries(environment), QStringList { fileName });
    }

    // A total that overflows is kept as its text: the file format has no number for it.
    void valueOutOfRange()
    {
        TestEnvironment environment;
        Fixture fixture;
        // 1e308 + 1e308 is larger than the largest double, so the day total becomes infinity.
        fixture.records = { record(QStringLiteral("S1"), 2, 1, local(2024, 5, 1, 10, 0), 1e308),
            record(QStringLiteral("S1"), 2, 1, local(2024, 5, 1, 10, 10), 1e308) };
        const Outcome outcome = exportWorkbook(fixture.creator(environment.documentsPath()));
        QVERIFY2(outcome.result.has_value(), failureText(outcome.result).constData());
        const Result<QList<Sheet>> sheets = readWorkbook(*outcome.result);
        QVERIFY2(sheets.has_value(), failureText(sheets).constData());
        // Two value rows (9 and 10) put the note in 11 and the total in 17. Column E is channel 2.
        // The monthly E9 carries the same day total because channel 2 is totalled.
        QCOMPARE(sheets->at(0).value(QStringLiteral("E17")).toString(), QStringLiteral("Infinity"));
        QCOMPARE(sheets->at(1).value(QStringLiteral("E9")).toString(), QStringLiteral("Infinity"));
    }

    // A workbook written from the station's record file, whose records are laid out as they are
    // read, is the one written from the same records held in memory in the file's order: by time,
    // then as stored. The file gets them newest first, as a download need not store them in time
    // order.
    void fromRecordFile_data()
    {
        QTest::addColumn<bool>("turkish");
        QTest::addColumn<QList<DBRecord>>("records");

        QTest::newRow("two days and a setup change") << false << Fixture::standard().records;
        // Six hourly values of both channels a day from December into February, the logger's own
        // end-of-day values every third day.
        QList<DBRecord> months;
        const QString s1 = QStringLiteral("S1");
        // 60 days from 10 December 2023 cross into 2024. Each day has six samples four hours apart
        // for both channels, with value day + hour × 0.5 + channel.
        for (int day = 0; day < 60; ++day) {
            const QDateTime midnight = local(2023, 12, 10, 0, 0).addDays(day);
            for (int hour = 0; hour < 24; hour += 4) {
                for (qint64 channel = 1; channel <= 2; ++channel) {
                    months.append(record(s1, channel, 1, midnight.addSecs(hour * 3600), day + hour * 0.5 + channel));
                }
            }
            // Every third day, 20 days in all, gets logger types 2 to 5 for channel 1 at 23:59.
            // Each type's minMaxTime is that many hours after midnight.
            if (day % 3 == 0) {
                for (qint64 type = 2; type <= 5; ++type) {
                    months.append(record(s1, 1, type, midnight.addSecs(23 * 3600 + 59 * 60), day * 1.5 + type,
                        midnight.addSecs(3600 * type)));
                }
            }
        }
        QTest::newRow("months across a new year") << false << months;
        QTest::newRow("months across a new year, Turkish") << true << months;
    }

    void fromRecordFile()
    {
        QFETCH(bool, turkish);
        QFETCH(QList<DBRecord>, records);

        TestEnvironment environment;
        Fixture fixture;
        const StationSettings settings = station();
        RecordDBManager database;
        // The store is named after the uuid, the same name that is later given to
        // createExcelFileFromRecordFile.
        QVERIFY(database.setDBName(settings.uuid));
        QVERIFY(database.connectDB());
        QVERIFY(database.insertSetupsAndChannels(fixture.setups, fixture.channels));
        // The store gets the records newest first. The stable sort then restores time order but
        // keeps that reversed order among records with the same timestamp, such as both channels
        // at one minute.
        std::reverse(records.begin(), records.end());
        QVERIFY(database.insertRecords(records));
        // dispose() is called before the export reads the same store.
        database.dispose();
        fixture.records = records;
        std::stable_sort(fixture.records.begin(), fixture.records.end(),
            [](const DBRecord &a, const DBRecord &b) { return a.timestamp < b.timestamp; });

        // The in-memory export goes to its own folder because both exports name the file
        // ST-01_6f1c2a.xlsx.
        QTemporaryDir memoryFolder;
        const Outcome fromMemory = exportWorkbook(fixture.creator(memoryFolder.path(), turkish));
        QVERIFY2(fromMemory.result.has_value(), failureText(fromMemory.result).constData());
        QFuture<Result<QString>> fromFile
            = ExcelCreator::createExcelFileFromRecordFile(settings, settings.uuid, environment.documentsPath(),
                AppLocalizations::lookup(turkish ? QStringLiteral("tr") : QStringLiteral("en")), codeNames(turkish));
        fromFile.waitForFinished();
        QCOMPARE(fromFile.resultCount(), 1);
        QVERIFY2(fromFile.result().has_value(), failureText(fromFile.result()).constData());

        const Result<QList<Sheet>> expected = readWorkbook(*fromMemory.result);
        QVERIFY2(expected.has_value(), failureText(expected).constData());
        const Result<QList<Sheet>> actual = readWorkbook(*fromFile.result());
        QVERIFY2(actual.has_value(), failureText(actual).constData());
        QCOMPARE(actual->size(), 3);
        // Requires the monthly sheet to hold cells, so two empty workbooks cannot pass the
        // comparison.
        QVERIFY(!actual->at(1).cells.isEmpty());
        for (qsizetype index = 0; index < actual->size(); ++index) {
            QVERIFY2(actual->at(index) == expected->at(index), qPrintable(actual->at(index).name));
        }
    }

    // A text from the logger longer than a cell holds is cut to what it holds, and the station still
    // gets its workbook; a character of two UTF-16 units is never split.
    void longTexts_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("shown");

        // A text of exactly maxTextLength units is kept whole. A longer one becomes maxTextLength
        // − 1 units plus an ellipsis, so the shown text again has maxTextLength units.
        const QString longest(XlsxSheet::maxTextLength, QLatin1Char('n'));
        const QString cut = QString(XlsxSheet::maxTextLength - 1, QLatin1Char('n')) + QChar(0x2026);
        QTest::newRow("channel name of a full cell")
            << int(LongText::ChannelName) << longest << QStringLiteral("D7") << longest;
        QTest::newRow("channel name past a cell")
            << int(LongText::ChannelName) << longest + QStringLiteral("nnn") << QStringLiteral("D7") << cut;
        QTest::newRow("station name") << int(LongText::StationName) << longest.repeated(30) << QStringLiteral("D2")
                                      << cut;
        QTest::newRow("station code") << int(LongText::StationCode) << longest.repeated(2) << QStringLiteral("D3")
                                      << cut;
        QTest::newRow("setup description")
            << int(LongText::SetupDescription) << longest.repeated(3) << QStringLiteral("D1") << cut;
        const QString clef = QStringLiteral("\U0001D11E");
        // The clef takes two UTF-16 units. The expected text is 1 + 2 × 16382 + 1 = 32766 units,
        // which leaves out the clef that would only partly fit.
        QTest::newRow("characters of two units")
            << int(LongText::ChannelName) << QStringLiteral("a") + clef.repeated(20000) << QStringLiteral("D7")
            << QStringLiteral("a") + clef.repeated(16382) + QChar(0x2026);
    }

    void longTexts()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, cell);
        QFETCH(QString, shown);

        TestEnvironment environment;
        Fixture fixture = Fixture::standard();
        StationSettings settings = station();
        // Each row puts the long text into one field; every other field keeps the standard value.
        switch (LongText(field)) {
        case LongText::ChannelName:
            fixture.channels[0].channelName = text;
            break;
        case LongText::StationName:
            settings.name = text;
            break;
        case LongText::StationCode:
            settings.code = text;
            break;
        case LongText::SetupDescription:
            fixture.setups[0].setupDescription = text;
            break;
        }
        const Outcome outcome = exportWorkbook(fixture.creator(environment.documentsPath(), false, settings));
        QVERIFY2(outcome.result.has_value(), failureText(outcome.result).constData());
        const Result<QList<Sheet>> sheets = readWorkbook(*outcome.result);
        QVERIFY2(sheets.has_value(), failureText(sheets).constData());
        QCOMPARE(sheets->at(0).value(cell).toString(), shown);
    }

    // The summary kind names a channel's unit header, picks the highlighted row and decides what
    // the next sheet shows; codes the table leaves without a kind, and unknown ones, are averaged.
    void summaryKind_data()
    {
        QTest::addColumn<qint64>("code");
        QTest::addColumn<int>("kind");
        // These six codes are totalled and give kind 5. Every other code listed, including 0, −1
        // and codes past the table such as 38 and 39, gives kind 4.
        const qint64 totals[] = { 6, 7, 11, 12, 15, 26 };
        for (const qint64 code : totals) {
            QTest::addRow("total %lld", code) << code << 5;
        }
        const qint64 averages[] = { 0, 1, 3, 16, 17, 25, 27, 31, 30, 32, 38, 39, -1 };
        for (const qint64 code : averages) {
            QTest::addRow("average %lld", code) << code << 4;
        }
    }

    void summaryKind()
    {
        QFETCH(qint64, code);
        QFETCH(int, kind);
        QCOMPARE(ExcelCreator::typeListForAVGorTOT(code), kind);
    }

    // A sheet refuses a cell past its last row or column, and from then on every other write.
    void sheetLimits_data()
    {
        QTest::addColumn<qint64>("row");
        QTest::addColumn<qint64>("column");
        QTest::addColumn<int>("kind");
        // 1048576 rows and 16384 columns are the xlsx limits. Writing the last cell succeeds, and
        // the later write makes two cells.
        QTest::newRow("last cell") << qint64(1048576) << qint64(16384) << int(XlsxFailure::Kind::None);
        QTest::newRow("past the last row") << qint64(1048577) << qint64(1) << int(XlsxFailure::Kind::RowLimit);
        QTest::newRow("past the last column") << qint64(1) << qint64(16385) << int(XlsxFailure::Kind::ColumnLimit);
    }

    void sheetLimits()
    {
        QFETCH(qint64, row);
        QFETCH(qint64, column);
        QFETCH(int, kind);
        QTemporaryDir folder;
        XlsxWorkbook workbook(folder.filePath(QStringLiteral("limits.xlsx")));
        XlsxSheet *sheet = workbook.addSheet(QStringLiteral("Daily"));
        QVERIFY(sheet);
        sheet->writeNumber(row, column, 1.0);
        QCOMPARE(int(sheet->failure().kind), kind);
        sheet->writeText(1, 1, QStringLiteral("after"));
        // After a refused write the sheet also refuses the "after" text, so it holds no cells at
        // all.
        QCOMPARE(sheet->cellCount(), kind == int(XlsxFailure::Kind::None) ? 2 : 0);
    }

    // Local days and minutes as the time zone gives them, also across daylight-saving changes and
    // in zones that change at a half hour.
    void localClock_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<qint64>("from");
        // Each row starts two hours before a fixed instant in its zone and is sampled for four
        // hours. The last row uses negative seconds, which are times before 1970.
        QTest::newRow("spring forward") << QByteArray("CET-1CEST,M3.5.0,M10.5.0/3") << qint64(1711846800 - 7200);
        QTest::newRow("fall back") << QByteArray("CET-1CEST,M3.5.0,M10.5.0/3") << qint64(1729990800 - 7200);
        QTest::newRow("half-hour change")
            << QByteArray("<+0930>-9:30<+1030>,M10.1.0,M4.1.0/3") << qint64(1712421000 - 7200);
        QTest::newRow("before 1970") << QByteArray("<+03>-3") << qint64(-7200);
    }

    void localClock()
    {
        QFETCH(QByteArray, zone);
        QFETCH(qint64, from);
        setZone(zone);
        LocalClock clock;
        // 14400 seconds in steps of 59 give 245 samples. Because 59 does not divide 60, each
        // sample falls at a different second within its minute, so minute and hour changes are
        // crossed at many offsets.
        for (qint64 seconds = from; seconds < from + 4 * 3600; seconds += 59) {
            const QDateTime expected = QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime);
            const LocalClock::Moment moment = clock.at(seconds);
            QCOMPARE(moment.date(), expected.date());
            QCOMPARE(LocalClock::timeText(moment), expected.toString(QStringLiteral("HH:mm")));
        }
        // Puts back the +3 zone for the tests that run later.
        setZone(testZone);
    }
};

// Runs the tests without a GUI application. The .moc include supplies the Q_OBJECT code for the
// class declared in this file.
QTEST_GUILESS_MAIN(TestExcelCreator)
#include "tst_excel_creator.moc"
