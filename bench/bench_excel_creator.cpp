// One station-year of 10-minute data (52,560 periodic rows of 4 channels plus the logger's daily
// values) exported to a workbook, beside a plain libxlsxwriter loop and openpyxl writing 52,560 rows
// of 6 cells (date, time and the 4 values) in the same run. BM_ExportStationYearFromRecordFile
// writes the same workbook from the station's record file, as the Excel screen and the collection
// of many stations do: its time is the reading of the file and the writing together, and "cpu_ms"
// the processor time of the whole process a workbook.
//
// After the timings the program starts itself once per case to measure each one's peak memory in a
// fresh process (a process's peak cannot be reset): "--peak-memory=<case>" runs one case and prints
// its peak resident size.

#include "database/record_db_manager.h"
#include "helpers/excel_creator.h"
#include "l10n/app_localizations.h"
#include "process_figures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <cstring>
#include <iostream>

namespace {

// 144 ten-minute slots a day (24 × 6) for 365 days gives 52,560 rows. The plain libxlsxwriter loop
// and the openpyxl script write the same number of rows.
constexpr int rowsPerYear = 365 * 144;
constexpr int channelCount = 4;
const qint64 yearStart = 1704067200; // 2024-01-01 00:00 UTC

// The setups, channels and records in the form ExcelCreator takes them and the record file stores
// them.
struct StationYear
{
    QList<DBSetup> setups;
    QList<DBChannel> channels;
    QList<DBRecord> records;
};

// Builds one setup and four channels. Each of the 52,560 rows gets one type-1 record per channel,
// with no second timestamp and the value channel × 10 + (row % 97) × 0.125; for channel 2, row 100
// that is 20 + 3 × 0.125 = 20.375. Once a day, sixteen more records follow: types 2 to 5 for each
// channel, valued channel × 10 + type (channel 3, type 5 gives 35).
StationYear stationYear()
{
    StationYear data;
    const QString setupId = QStringLiteral("setup-1");
    data.setups.append(
        DBSetup { setupId, QStringLiteral("Benchmark setup"), QDateTime::fromSecsSinceEpoch(yearStart, Qt::UTC), 1 });
    const qint64 codes[channelCount] = { 17, 19, 11, 16 }; // level, water temperature, precipitation, flow
    const qint64 units[channelCount] = { 16, 5, 14, 22 };
    for (int channel = 0; channel < channelCount; ++channel) {
        DBChannel entry;
        entry.setupId = setupId;
        entry.channelId = channel + 1;
        entry.channelName = QStringLiteral("Channel %1").arg(channel + 1);
        entry.measurementCode = codes[channel];
        entry.unitId = units[channel];
        data.channels.append(entry);
    }
    // 52,560 × 4 = 210,240 periodic records, plus 365 × 4 channels × 4 types = 5,840 daily ones,
    // so 216,080 in all.
    data.records.reserve(rowsPerYear * channelCount + 365 * channelCount * 4);
    for (int row = 0; row < rowsPerYear; ++row) {
        const QDateTime time = QDateTime::fromSecsSinceEpoch(yearStart + qint64(row) * 600, Qt::UTC);
        for (int channel = 1; channel <= channelCount; ++channel) {
            data.records.append(
                DBRecord { setupId, channel, 1, time, std::nullopt, channel * 10.0 + (row % 97) * 0.125, 0 });
        }
        // Row 143 is 143 × 600 = 85,800 s after midnight, that is 23:50, the last slot of the
        // first day; every 144 rows after that closes the next day.
        if (row % 144 == 143) { // the logger's end-of-day values, stamped with the day's last record
            for (int channel = 1; channel <= channelCount; ++channel) {
                for (qint64 type = 2; type <= 5; ++type) {
                    data.records.append(DBRecord { setupId, channel, type, time, time, channel * 10.0 + type, 0 });
                }
            }
        }
    }
    return data;
}

// The function-local static is built on the first call only. Later benchmarks and measurePeak
// reuse the same lists, so only the first caller pays for the building.
const StationYear &sharedStationYear()
{
    static const StationYear data = stationYear();
    return data;
}

StationSettings benchStation()
{
    StationSettings settings;
    settings.code = QStringLiteral("BENCH");
    settings.name = QStringLiteral("Benchmark station");
    settings.uuid = QStringLiteral("0000-bench");
    return settings;
}

QMap<int, QString> benchValueTypeNames()
{
    return { { 4, QStringLiteral("Average") }, { 5, QStringLiteral("TOTAL") } };
}

// Builds an ExcelCreator over the shared station-year and writes one workbook into `documents`. A
// failed export prints its error and aborts the whole process rather than letting a benchmark time
// a run that wrote nothing.
void exportStationYear(const QString &documents)
{
    const StationYear &data = sharedStationYear();
    const ExcelCreator creator(benchStation(), data.setups, data.channels, data.records, documents,
        AppLocalizations::lookup(QStringLiteral("en")), benchValueTypeNames());
    const Result<QString> written = creator.createExcelFile().result();
    if (!written) {
        std::cerr << "export failed: " << written.error().toStdString() << '\n';
        std::abort();
    }
}

// The station-year stored in the station's record file below `documents`.
void storeStationYear(const QString &documents)
{
    const StationYear &data = sharedStationYear();
    RecordDBManager database;
    // The file name must be set before connecting; the chain stops at the first step that fails.
    // dispose then closes the file so the benchmark's own reading starts from the stored file.
    if (!database.setDBName(benchStation().uuid)
        || !database.connectDBIn(QDir(documents).filePath(QStringLiteral("stelvane/databases")))
        || !database.insertSetupsAndChannels(data.setups, data.channels) || !database.insertRecords(data.records)) {
        std::cerr << "the record file could not be filled\n";
        std::abort();
    }
    database.dispose();
}

// The record file is filled once, outside the timed loop, so each iteration times only reading the
// file and writing the workbook. cpuBefore is taken after the filling, so neither the building nor
// the inserting enters cpu_ms.
void BM_ExportStationYearFromRecordFile(benchmark::State &state)
{
    QTemporaryDir folder;
    storeStationYear(folder.path());
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        const Result<QString> written = ExcelCreator::createExcelFileFromRecordFile(benchStation(), benchStation().uuid,
            folder.path(), AppLocalizations::lookup(QStringLiteral("en")), benchValueTypeNames())
                                            .result();
        if (!written) {
            state.SkipWithError(written.error().toUtf8().constData());
            return;
        }
    }
    state.counters["records"] = double(sharedStationYear().records.size());
    // Every thread's, the kernel's work for the process included (pages taken and given back).
    state.counters["cpu_ms"] = (processCpuSeconds() - cpuBefore) * 1000.0 / double(state.iterations());
}
// Runs for at least 5 seconds and reports wall-clock time, so work done on other threads counts
// too.
BENCHMARK(BM_ExportStationYearFromRecordFile)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

// Rows start at index 8 and columns at index 1, which are row 9 and column B in the sheet. These
// match the openpyxl script's row + 9 and start=2, which count from 1. Every cell gets the same
// centred, thin-bordered format.
void writePlainWorkbook(const QString &path)
{
    lxw_workbook *workbook = workbook_new(path.toUtf8().constData());
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Daily");
    lxw_format *format = workbook_add_format(workbook);
    format_set_align(format, LXW_ALIGN_CENTER);
    format_set_border(format, LXW_BORDER_THIN);
    // "YYYY-MM-DD" needs 11 bytes and "HH:MM" needs 6, both with the terminator.
    char date[16];
    char time[8];
    for (int row = 0; row < rowsPerYear; ++row) {
        const qint64 seconds = yearStart + qint64(row) * 600;
        const QDate day = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).date();
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", day.year(), day.month(), day.day());
        // yearStart is a whole number of days (19,723 × 86,400), so seconds / 3600 % 24 is the UTC
        // hour. Row 7, for example, is 4,200 s into the day, which formats as 01:10.
        std::snprintf(time, sizeof time, "%02d:%02d", int(seconds / 3600 % 24), int(seconds / 60 % 60));
        worksheet_write_string(sheet, lxw_row_t(row + 8), 1, date, format);
        worksheet_write_string(sheet, lxw_row_t(row + 8), 2, time, format);
        for (int channel = 1; channel <= channelCount; ++channel) {
            worksheet_write_number(
                sheet, lxw_row_t(row + 8), lxw_col_t(channel + 2), channel * 10.0 + (row % 97) * 0.125, format);
        }
    }
    if (workbook_close(workbook) != LXW_NO_ERROR) {
        std::abort();
    }
}

// Writes the same 52,560 rows of 6 cells with openpyxl; prints the seconds it took (interpreter start
// and import excluded) and the python process's peak resident size in KiB.
const char *const openpyxlScript = R"(
import datetime, sys, time
import openpyxl
from openpyxl.styles import Alignment, Border, Side
start = time.perf_counter()
book = openpyxl.Workbook()
sheet = book.active
sheet.title = "Daily"
thin = Side(style="thin")
border = Border(left=thin, right=thin, top=thin, bottom=thin)
centre = Alignment(horizontal="center")
origin = datetime.datetime(2024, 1, 1)
for row in range(52560):
    moment = origin + datetime.timedelta(minutes=10 * row)
    cells = [moment.strftime("%Y-%m-%d"), moment.strftime("%H:%M")]
    cells += [channel * 10.0 + (row % 97) * 0.125 for channel in range(1, 5)]
    for column, value in enumerate(cells, start=2):
        cell = sheet.cell(row=row + 9, column=column, value=value)
        cell.border = border
        cell.alignment = centre
book.save(sys.argv[1])
peak = [line.split()[1] for line in open("/proc/self/status") if line.startswith("VmHWM:")][0]
print(time.perf_counter() - start, peak)
)";

// -1 in either field marks a run that failed or printed something unexpected; runOpenpyxl returns
// the defaults in those cases.
struct OpenpyxlRun
{
    double seconds = -1;
    long peakKiB = -1;
};

// Passes the script with -c and the workbook path as sys.argv[1], then waits up to 600,000 ms (ten
// minutes). The script prints "seconds peak"; after simplified() that splits into exactly two
// fields, and any other output yields the -1 defaults.
OpenpyxlRun runOpenpyxl(const QString &path)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), QString::fromUtf8(openpyxlScript), path });
    if (!python.waitForFinished(600000) || python.exitCode() != 0) {
        std::cerr << "openpyxl failed: " << python.readAllStandardError().toStdString() << '\n';
        return {};
    }
    const QStringList fields = QString::fromUtf8(python.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
    return fields.size() == 2 ? OpenpyxlRun { fields.at(0).toDouble(), fields.at(1).toLong() } : OpenpyxlRun {};
}

// Calls sharedStationYear before the loop so that building the records is not timed. Each
// iteration then writes into the same folder.
void BM_ExportStationYear(benchmark::State &state)
{
    sharedStationYear();
    QTemporaryDir folder;
    for (auto _ : state) {
        exportStationYear(folder.path());
    }
    state.counters["records"] = double(sharedStationYear().records.size());
}
BENCHMARK(BM_ExportStationYear)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

void BM_PlainLibxlsxwriter(benchmark::State &state)
{
    QTemporaryDir folder;
    for (auto _ : state) {
        writePlainWorkbook(folder.filePath(QStringLiteral("plain.xlsx")));
    }
    state.counters["cells"] = double(rowsPerYear) * 6;
}
BENCHMARK(BM_PlainLibxlsxwriter)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

// With manual time, each iteration counts only the seconds the script measured itself, leaving out
// interpreter start-up and imports. A -1 from runOpenpyxl stops the case with an error.
void BM_Openpyxl(benchmark::State &state)
{
    QTemporaryDir folder;
    for (auto _ : state) {
        const OpenpyxlRun run = runOpenpyxl(folder.filePath(QStringLiteral("openpyxl.xlsx")));
        if (run.seconds < 0) {
            state.SkipWithError("openpyxl did not run");
            return;
        }
        state.SetIterationTime(run.seconds);
    }
    state.counters["cells"] = double(rowsPerYear) * 6;
}
// Fixed at three runs, since each one starts a python process.
BENCHMARK(BM_Openpyxl)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The high-water mark of this process's resident memory. (getrusage's maxrss would not do: Linux
// carries it over from the parent across exec.)
long peakKiB()
{
    // The line reads like "VmHWM:   52344 kB". Dropping the 6-character label, trimming the
    // whitespace and taking the first space-separated token gives 52344, in KiB. A missing file or
    // line gives -1.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').first().toLong();
        }
    }
    return -1;
}

// Runs one case in this process and prints its peak resident size in KiB.
int measurePeak(const QString &name)
{
    QTemporaryDir folder;
    // "records" only builds the shared data, and "idle" does nothing before printing, which gives
    // the baseline. "openpyxl" prints the python child's peak instead of this process's. An
    // unknown name prints nothing and returns 1.
    if (name == QLatin1String("records")) {
        sharedStationYear();
    } else if (name == QLatin1String("export")) {
        exportStationYear(folder.path());
    } else if (name == QLatin1String("plain")) {
        writePlainWorkbook(folder.filePath(QStringLiteral("plain.xlsx")));
    } else if (name == QLatin1String("openpyxl")) {
        std::cout << runOpenpyxl(folder.filePath(QStringLiteral("openpyxl.xlsx"))).peakKiB << '\n';
        return 0;
    } else if (name != QLatin1String("idle")) {
        return 1;
    }
    std::cout << peakKiB() << '\n';
    return 0;
}

// Starts this same executable once per case with --peak-memory=<case>. It reads the KiB value the
// child prints and shows it in MiB, for example 52344 KiB as 51.1 MiB.
void reportPeaks(const QString &program)
{
    std::cout << "\nPeak resident memory, each case in a fresh process:\n";
    const char *const cases[][2] = {
        { "idle", "program started, nothing done" },
        { "records", "the station-year's records built in memory" },
        { "export", "records built, then the whole export" },
        { "plain", "plain libxlsxwriter, 52,560 x 6 cells" },
        { "openpyxl", "openpyxl (python process), 52,560 x 6 cells" },
    };
    for (const auto &entry : cases) {
        QProcess child;
        child.start(program, { QStringLiteral("--peak-memory=") + QLatin1String(entry[0]) });
        child.waitForFinished(600000);
        const long kib = QString::fromUtf8(child.readAllStandardOutput()).trimmed().toLong();
        std::printf("  %-9s %8.1f MiB  (%s)\n", entry[0], double(kib) / 1024.0, entry[1]);
    }
}

} // namespace

// QCoreApplication is created first because QProcess and applicationFilePath rely on it.
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    for (int i = 1; i < argc; ++i) {
        constexpr const char *option = "--peak-memory=";
        // The peak-memory option is checked before benchmark::Initialize, so a child process runs
        // only its one case and never the timings.
        if (std::strncmp(argv[i], option, std::strlen(option)) == 0) {
            return measurePeak(QString::fromUtf8(argv[i] + std::strlen(option)));
        }
    }
    bool allCases = true;
    for (int i = 1; i < argc; ++i) {
        // 18 is the length of "--benchmark_filter". Any filtered run leaves out the peak-memory
        // report, which would otherwise start five more processes.
        allCases = allCases && std::strncmp(argv[i], "--benchmark_filter", 18) != 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (allCases) {
        reportPeaks(QCoreApplication::applicationFilePath());
    }
    return 0;
}
