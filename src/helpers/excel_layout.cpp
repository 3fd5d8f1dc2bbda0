/*
 * Lays out the workbook's three sheets from one pass over a stream of records. The daily pass
 * places each record as it arrives and, at each change of local day, closes that day's table with
 * a summary. Those day summaries, one record per channel and day, feed the monthly pass, whose
 * month summaries feed the yearly one. Setup and channel lookups go through hash indexes built at
 * the start of build(), with the last hit cached. Dates and times are turned into text through
 * small caches over m_clock. The first failure of any sheet write is turned into a readable
 * message by sheetOutcome().
 */
#include "helpers/excel_layout.h"

#include "constants/measurement_units.h"
#include "helpers/excel_creator.h"
#include "helpers/xlsx_workbook.h"
#include "l10n/app_localizations.h"

namespace {

// Fixed columns shared by every sheet: the date in B, the time in C, and channel n in column n + 3
// (channel 1 in D, channel 9 in L).
constexpr qint64 dateColumn = 2; // B
constexpr qint64 timeColumn = 3; // C
constexpr qint64 firstChannelColumn = 4; // D, channel 1
// Columns of the merged fixed-text cell on the station rows.
constexpr qint64 brandFirstColumn = 12; // L
constexpr qint64 brandLastColumn = 13; // M
constexpr double noteRowHeight = 35;
constexpr double dateColumnWidth = 20;

// Record value types. 1 is a periodic reading; 2 to 5 are ready-made day summaries laid out by
// createTableDailyValues. 4 and 5 equal the summary kinds typeListForAVGorTOT returns.
constexpr qint64 periodicValue = 1;
constexpr qint64 dailyMinimum = 2;
constexpr qint64 dailyMaximum = 3;
constexpr qint64 dailyAverage = 4;
constexpr qint64 dailyTotal = 5;

// Gives the unit's symbol, or "N/A" for an unknown id. Ids outside int range are refused before
// the cast, so a large id cannot wrap onto another unit's key.
QString unitSymbol(qint64 unitId)
{
    const QMap<int, QString> &symbols = measurementUnitNames();
    const auto found
        = unitId >= 0 && unitId <= std::numeric_limits<int>::max() ? symbols.constFind(int(unitId)) : symbols.cend();
    return found == symbols.cend() ? QStringLiteral("N/A") : *found;
}

// Whole seconds since the epoch, which m_clock turns into local moments.
qint64 secondsOf(const QDateTime &dateTime)
{
    return dateTime.toSecsSinceEpoch();
}

} // namespace

ExcelLayout::ExcelLayout(const ExcelCreator &creator, XlsxWorkbook &workbook)
    : m_creator(creator)
    , m_workbook(workbook)
{ }

QString ExcelLayout::pick(const QString &turkish, const QString &english) const
{
    return m_creator.text(turkish, english);
}

// Returns the first setup with this id, or null. The cached pointer refers into the creator's
// setup list, which the const creator does not change while the layout runs.
const DBSetup *ExcelLayout::findSetup(const QString &setupId)
{
    // Records come in long runs of one setup.
    if (m_lastSetup && m_lastSetup->setupId == setupId) {
        return m_lastSetup;
    }
    const auto found = m_setupIndex.constFind(setupId);
    m_lastSetup = found == m_setupIndex.cend() ? nullptr : &m_creator.setups().at(*found);
    return m_lastSetup;
}

// The per-setup channel table found last is kept, so consecutive records of one setup cost one
// lookup. Pointers into m_channelIndex stay valid because build() fills it before any lookup and
// nothing is added afterwards.
const DBChannel *ExcelLayout::findChannel(const QString &setupId, qint64 channelId)
{
    if (!m_lastSetupChannels || m_lastSetupChannelsId != setupId) {
        const auto found = m_channelIndex.constFind(setupId);
        if (found == m_channelIndex.cend()) {
            return nullptr;
        }
        m_lastSetupChannels = &*found;
        m_lastSetupChannelsId = setupId;
    }
    const auto found = m_lastSetupChannels->constFind(channelId);
    return found == m_lastSetupChannels->cend() ? nullptr : &m_creator.channels().at(*found);
}

Result<qint64> ExcelLayout::channelColumn(qint64 channelId) const
{
    // Columns A to C hold the dates, times and labels; a channel id below 1 would put its values
    // over them, one past the last column would run off the sheet.
    const qint64 lastChannelId = XlsxSheet::maxColumn - firstChannelColumn + 1;
    if (channelId < 1 || channelId > lastChannelId) {
        return failure(
            pick(QStringLiteral("Kanal %1 bir sütuna yerleştirilemiyor: kanal numarası 1 ile %2 arasında olmalı"),
                QStringLiteral("Channel %1 cannot be given a column: channel ids must be from 1 to %2"))
                .arg(channelId)
                .arg(lastChannelId));
    }
    // Example: channel 1 gives column 4 (D) and channel 5 gives column 8 (H).
    return channelId + firstChannelColumn - 1;
}

// Gives the channel's column, or none when the record's setup has no such channel, and the caller
// then skips the record. A channel met for the first time in this table gets its header on
// headerRow and on the unit row below it.
Result<std::optional<qint64>> ExcelLayout::placeChannel(XlsxSheet &sheet, qint64 headerRow, const DBRecord &record,
                                                       QList<qint64> &tableChannels)
{
    const DBChannel *channel = findChannel(record.setupId, record.channelId);
    if (!channel) {
        return std::nullopt;
    }
    const Result<qint64> column = channelColumn(channel->channelId);
    if (!column) {
        return failure(column.error());
    }
    if (!tableChannels.contains(channel->channelId)) {
        tableChannels.append(channel->channelId);
        writeChannelHeader(sheet, headerRow, *column, *channel);
    }
    return *column;
}

// Turns the sheet's first recorded failure into the user's message. A library failure carries the
// library's own error text.
Result<void> ExcelLayout::sheetOutcome(const XlsxSheet &sheet) const
{
    const XlsxFailure failed = sheet.failure();
    switch (failed.kind) {
    case XlsxFailure::Kind::None:
        return {};
    case XlsxFailure::Kind::RowLimit:
        return failure(
            pick(QStringLiteral(
                     "Veriler \"%1\" sayfasına sığmıyor: %2. satır gerekiyor, bir sayfada en çok %3 satır olabilir"),
                QStringLiteral(
                    "The data does not fit in the sheet \"%1\": it needs row %2, and a sheet holds at most %3 rows"))
                .arg(sheet.name())
                .arg(failed.row)
                .arg(XlsxSheet::maxRow));
    case XlsxFailure::Kind::ColumnLimit:
        return failure(pick(
            QStringLiteral(
                "Veriler \"%1\" sayfasına sığmıyor: %2. sütun gerekiyor, bir sayfada en çok %3 sütun olabilir"),
            QStringLiteral(
                "The data does not fit in the sheet \"%1\": it needs column %2, and a sheet holds at most %3 columns"))
                           .arg(sheet.name())
                           .arg(failed.column)
                           .arg(XlsxSheet::maxColumn));
    // Library errors leave the switch and take the general message below.
    case XlsxFailure::Kind::Library:
        break;
    }
    return failure(pick(QStringLiteral("Excel dosyası oluşturulamadı (\"%1\" sayfası): %2"),
        QStringLiteral("The Excel file could not be built (sheet \"%1\"): %2"))
                       .arg(sheet.name(), QString::fromUtf8(lxw_strerror(failed.error))));
}

LocalClock::Moment ExcelLayout::momentOf(const DBRecord &record)
{
    return m_clock.at(secondsOf(record.timestamp));
}

// Recomputed only when the local day changes, which in the daily pass is once per table.
QString ExcelLayout::dateText(const LocalClock::Moment &moment)
{
    if (moment.day != m_dateTextDay) {
        m_dateTextDay = moment.day;
        m_dateText = LocalClock::dateText(moment);
    }
    return m_dateText;
}

// One slot per minute of the day, filled on first use; an empty slot means the text has not been
// made yet.
QString ExcelLayout::timeText(const LocalClock::Moment &moment)
{
    QString &text = m_timeTexts[std::size_t(moment.minuteOfDay)];
    if (text.isEmpty()) {
        text = LocalClock::timeText(moment);
    }
    return text;
}

Result<void> ExcelLayout::build(const ExcelCreator::RecordReader &records)
{
    // Every record looks up its setup and channel; the first entry of an id is the one found.
    const QList<DBSetup> &setups = m_creator.setups();
    for (qsizetype i = 0; i < setups.size(); ++i) {
        if (!m_setupIndex.contains(setups.at(i).setupId)) {
            m_setupIndex.insert(setups.at(i).setupId, i);
        }
    }
    const QList<DBChannel> &channels = m_creator.channels();
    for (qsizetype i = 0; i < channels.size(); ++i) {
        // Channels are indexed by setup and then by channel id, matching findChannel's two-step
        // lookup.
        QHash<qint64, qsizetype> &setupChannels = m_channelIndex[channels.at(i).setupId];
        if (!setupChannels.contains(channels.at(i).channelId)) {
            setupChannels.insert(channels.at(i).channelId, i);
        }
    }

    // Every filled style is this centred, bordered style with a fill colour and an optional font
    // colour, and each addFormat call registers one workbook format.
    XlsxStyle centred;
    centred.horizontal = XlsxStyle::Horizontal::Centre;
    centred.middle = true;
    centred.thinBorder = true;
    XlsxStyle stationLabel;
    stationLabel.bold = true;
    stationLabel.horizontal = XlsxStyle::Horizontal::Left;
    stationLabel.middle = true;
    auto filled = [&](std::optional<quint32> font, quint32 fill) {
        XlsxStyle style = centred;
        style.fontColor = font;
        style.fill = fill;
        return m_workbook.addFormat(style);
    };
    constexpr quint32 white = 0xFFFFFF;
    constexpr quint32 green = 0x4CAF50;
    m_styles.header = filled(white, 0x0066CC);
    m_styles.title = m_workbook.addFormat(XlsxStyle());
    m_styles.station = m_workbook.addFormat(stationLabel);
    m_styles.activeSetup = filled(white, green);
    m_styles.passiveSetup = filled(white, 0x9E9E9E);
    m_styles.dateHour = m_workbook.addFormat(centred);
    // Styles that look the same share one format: the library looks a format up by its whole
    // description on every write when another one looks the same.
    m_styles.value = m_styles.dateHour;
    m_styles.minMaxValue = filled(std::nullopt, 0xFFEB3B);
    // The highlighted summary value looks like an active-setup label and so reuses that format.
    m_styles.minMaxValueHighlighted = m_styles.activeSetup;
    m_styles.minMaxTime = filled(std::nullopt, 0xFF9800);
    m_styles.error = filled(std::nullopt, 0xF44336);

    XlsxSheet *daily = m_workbook.addSheet(pick(QStringLiteral("Günlük"), QStringLiteral("Daily")));
    XlsxSheet *monthly = m_workbook.addSheet(pick(QStringLiteral("Aylık"), QStringLiteral("Monthly")));
    XlsxSheet *yearly = m_workbook.addSheet(pick(QStringLiteral("Yıllık"), QStringLiteral("Yearly")));
    // A null sheet, header format or error format ends the build before any record is read.
    if (!daily || !monthly || !yearly || !m_styles.header || !m_styles.error) {
        return failure(
            pick(QStringLiteral("Excel dosyası oluşturulamadı"), QStringLiteral("The Excel file could not be built")));
    }

    // The passes must run in this order. Day results exist only after the daily pass has read
    // every record, and month results only after the monthly pass.
    QList<DBRecord> dayResults;
    if (auto done = dailyPass(*daily, records, dayResults); !done) {
        return done;
    }
    QList<DBRecord> monthResults;
    if (auto done = periodPass(*monthly, Period::Day, dayResults, monthResults); !done) {
        return done;
    }
    QList<DBRecord> unused;
    if (auto done = periodPass(*yearly, Period::Month, monthResults, unused); !done) {
        return done;
    }

    // Widths are fitted from the first channel column on, then the date column is widened. Each
    // sheet's failure is checked after these last writes.
    for (XlsxSheet *sheet : { daily, monthly, yearly }) {
        sheet->fitColumnWidths(firstChannelColumn);
        sheet->setColumnWidth(dateColumn, dateColumnWidth);
        if (auto done = sheetOutcome(*sheet); !done) {
            return done;
        }
    }
    return {};
}

Result<void> ExcelLayout::dailyPass(
    XlsxSheet &sheet, const ExcelCreator::RecordReader &records, QList<DBRecord> &dayResults)
{
    // The first table: station rows 1 to 3, the header on rows 7 and 8 (names, then units), and
    // values from row 9.
    qint64 row = 9;
    qint64 headerRow = 7;
    QList<qint64> dayChannels;
    // The records of the day being laid out, the only ones held.
    QList<DBRecord> dayPeriodic;
    QList<DBRecord> dayOther;
    // Set when the day holds any non-periodic record; the logger's own summaries then replace the
    // computed footer.
    bool loggerRows = false;
    // Stays set from the first record of another setup until the next day boundary, where it adds
    // station rows above the new table.
    bool setupChanged = false;
    bool first = true;
    const DBSetup *previousSetup = nullptr;
    LocalClock::Moment previous;

    // Closes the current day below its last value row and collects the day's summary records for
    // the monthly pass.
    auto closeDay = [&] {
        dayResults += loggerRows ? createTableDailyValues(sheet, dayOther, row)
                                 : getTableDailyFooter(sheet, dayPeriodic, row, dayChannels);
        dayPeriodic.clear();
        dayOther.clear();
        dayChannels.clear();
        loggerRows = false;
    };

    const Result<void> laidOut = records([&](const DBRecord &record) -> Result<void> {
        const DBSetup *setup = findSetup(record.setupId);
        if (!setup) {
            return failure(pick(QStringLiteral("Kaydın kurulumu bulunamadı (kurulum \"%1\")"),
                QStringLiteral("No setup found for a record (setup \"%1\")"))
                               .arg(record.setupId));
        }
        const LocalClock::Moment moment = momentOf(record);
        if (first) {
            writeDailyStationHeader(sheet, 1, *setup);
            writeDailyTableHeader(sheet, headerRow);
        } else {
            if (setup != previousSetup) {
                setupChanged = true;
            }
            // Worked layout: after a day ending on row r, the footer takes rows up to r+7 and new
            // station rows (if any) r+9 to r+11. The header takes r+14 and r+15. Row becomes r+15,
            // the unit row, and the next periodic value moves it to r+16.
            if (moment.day != previous.day) {
                closeDay();
                if (setupChanged) {
                    writeDailyStationHeader(sheet, row + 9, *setup);
                    setupChanged = false;
                }
                headerRow = row + 14;
                writeDailyTableHeader(sheet, headerRow);
                row += 15;
            }
        }

        const bool periodic = record.valueType == periodicValue;
        // A new minute opens a new row. The first periodic value of a table goes below its header
        // even when the day begins with a logger value in the same minute, which would otherwise
        // leave the row counter on the header's unit row.
        if (periodic && ((!first && moment.minute() != previous.minute()) || row < headerRow + 2)) {
            // On the first table, row is already 9, which is headerRow + 2, so nothing moves. On
            // later tables this check lifts row from the unit row to the first value row.
            ++row;
        }
        first = false;
        previousSetup = setup;
        previous = moment;

        // A record of an unknown channel is left out of the sheet and out of the day's lists. A
        // channel id out of column range fails the export.
        const Result<std::optional<qint64>> column = placeChannel(sheet, headerRow, record, dayChannels);
        if (!column) {
            return failure(column.error());
        }
        if (!*column) {
            return {};
        }
        // Periodic values are written at once and kept for the computed footer. Other values are
        // only kept, for createTableDailyValues when the day closes.
        if (periodic) {
            dayPeriodic.append(record);
            sheet.writeText(row, dateColumn, dateText(moment), m_styles.dateHour);
            sheet.writeText(row, timeColumn, timeText(moment), m_styles.dateHour);
            sheet.writeNumber(row, **column, record.value, m_styles.value);
        } else {
            dayOther.append(record);
            loggerRows = true;
        }
        // Ending on the first sheet failure stops the reading of the remaining records.
        if (sheet.failed()) {
            return sheetOutcome(sheet);
        }
        return {};
    });
    if (!laidOut) {
        return laidOut;
    }
    // With no records at all, nothing is closed and the sheet keeps no tables.
    if (!first) {
        closeDay();
    }
    return sheetOutcome(sheet);
}

Result<void> ExcelLayout::periodPass(
    XlsxSheet &sheet, Period rows, const QList<DBRecord> &results, QList<DBRecord> &periodResults)
{
    // A row per day and a table per month, or a row per month and a table per year.
    auto rowKey = [rows](const LocalClock::Moment &moment) {
        return rows == Period::Day ? moment.day : qint64(moment.monthKey());
    };
    auto tableKey = [rows](const LocalClock::Moment &moment) {
        return rows == Period::Day ? qint64(moment.monthKey()) : qint64(moment.date().year());
    };

    // Same start as the daily sheet: station rows 1 to 3, with one merged date header over B and C
    // on rows 7 and 8.
    qint64 row = 9;
    qint64 headerRow = 7;
    QList<qint64> tableChannels;
    QList<DBRecord> tableResults;
    bool first = true;
    LocalClock::Moment previous;

    // With day rows, the month's footer returns one summary per channel for the yearly pass. With
    // month rows, the year's footer ends the chain and nothing it returns is kept.
    auto closeTable = [&] {
        if (rows == Period::Day) {
            periodResults += createTableMontlyFooter(sheet, tableResults, row, tableChannels);
        } else {
            createTableYearlyFooter(sheet, tableResults, row, tableChannels);
        }
        tableResults.clear();
        tableChannels.clear();
    };

    for (const DBRecord &result : results) {
        const LocalClock::Moment moment = momentOf(result);
        if (first) {
            // The station rows name the first active setup, not a record's own setup. A missing
            // active setup fails the sheet only when there are results to lay out.
            const auto active = std::find_if(m_creator.setups().cbegin(), m_creator.setups().cend(),
                [](const DBSetup &setup) { return setup.isActive == 1; });
            if (active == m_creator.setups().cend()) {
                return failure(
                    pick(QStringLiteral("Aktif kurulum bulunamadı"), QStringLiteral("No active setup found")));
            }
            writePeriodStationHeader(sheet, *active);
            writePeriodTableHeader(sheet, headerRow);
        } else {
            // Worked layout: after a table ending on row r, the summary fills rows r+2 to r+7 and
            // the next header r+11 and r+12. Row becomes r+12, and a changed row key moves it to
            // r+13.
            if (tableKey(moment) != tableKey(previous)) {
                closeTable();
                headerRow = row + 11;
                writePeriodTableHeader(sheet, headerRow);
                row += 12;
            }
            if (rowKey(moment) != rowKey(previous)) {
                ++row;
            }
        }
        first = false;
        previous = moment;

        const Result<std::optional<qint64>> column = placeChannel(sheet, headerRow, result, tableChannels);
        if (!column) {
            return failure(column.error());
        }
        if (!*column) {
            continue;
        }
        // Day rows are labelled with the date and month rows with the month's text; the label is
        // rewritten for each channel in the row.
        const QString label = rows == Period::Day ? dateText(moment) : LocalClock::monthText(moment);
        sheet.mergeText(row, dateColumn, row, timeColumn, label, m_styles.dateHour);
        sheet.writeNumber(row, **column, result.value, m_styles.value);
        tableResults.append(result);
        if (sheet.failed()) {
            return sheetOutcome(sheet);
        }
    }
    if (!first) {
        closeTable();
    }
    return sheetOutcome(sheet);
}

// Station block of a daily table: the setup state on `row` with its description in D–E, then the
// station name and code on the two rows below.
void ExcelLayout::writeDailyStationHeader(XlsxSheet &sheet, qint64 row, const DBSetup &setup)
{
    const bool active = setup.isActive == 1;
    sheet.mergeText(row, dateColumn, row, timeColumn,
        active ? pick(QStringLiteral("Aktif Kurulum"), QStringLiteral("Active Setup"))
               : pick(QStringLiteral("Pasif Kurulum"), QStringLiteral("Passive Setup")),
        active ? m_styles.activeSetup : m_styles.passiveSetup);
    sheet.mergeText(row, 4, row, 5, setup.setupDescription, m_styles.activeSetup);
    writeStationRows(sheet, row + 1);
}

// Period sheets have one station block, always on rows 1 to 3.
void ExcelLayout::writePeriodStationHeader(XlsxSheet &sheet, const DBSetup &activeSetup)
{
    sheet.mergeText(1, dateColumn, 1, timeColumn, pick(QStringLiteral("Aktif Kurulum"), QStringLiteral("Active Setup")),
        m_styles.activeSetup);
    sheet.mergeText(1, 4, 1, 5, activeSetup.setupDescription, m_styles.activeSetup);
    writeStationRows(sheet, 2);
}

// Writes the station name on `row` and the code on the row below, each with its label in B–C and
// its value in D–F; the fixed text in L–M has no format.
void ExcelLayout::writeStationRows(XlsxSheet &sheet, qint64 row)
{
    const StationSettings &station = m_creator.stationSettings();
    sheet.mergeText(row, dateColumn, row, timeColumn,
        pick(QStringLiteral("İstasyon Adı"), QStringLiteral("Station Name")), m_styles.station);
    sheet.mergeText(row, 4, row, 6, station.name, m_styles.title);
    sheet.mergeText(row, brandFirstColumn, row, brandLastColumn, QStringLiteral("KORVALIS"));
    sheet.mergeText(row + 1, dateColumn, row + 1, timeColumn,
        pick(QStringLiteral("İstasyon Kodu"), QStringLiteral("Station Code")), m_styles.station);
    sheet.mergeText(row + 1, 4, row + 1, 6, station.code, m_styles.title);
}

void ExcelLayout::writeDailyTableHeader(XlsxSheet &sheet, qint64 row)
{
    sheet.mergeText(
        row, dateColumn, row + 1, dateColumn, pick(QStringLiteral("Tarih"), QStringLiteral("Date")), m_styles.header);
    sheet.mergeText(
        row, timeColumn, row + 1, timeColumn, pick(QStringLiteral("Saat"), QStringLiteral("Clock")), m_styles.header);
}

void ExcelLayout::writePeriodTableHeader(XlsxSheet &sheet, qint64 row)
{
    sheet.mergeText(
        row, dateColumn, row + 1, timeColumn, pick(QStringLiteral("Tarih"), QStringLiteral("Date")), m_styles.header);
}

// Second header row: the unit symbol followed by the short name of the channel's summary kind in
// brackets. A kind missing from valueTypeCodeNames gives empty brackets.
void ExcelLayout::writeChannelHeader(XlsxSheet &sheet, qint64 row, qint64 column, const DBChannel &channel)
{
    const int kind = ExcelCreator::typeListForAVGorTOT(channel.measurementCode);
    sheet.writeText(row, column, channel.channelName, m_styles.header);
    sheet.writeText(row + 1, column,
        unitSymbol(channel.unitId) + QStringLiteral(" (") + m_creator.valueTypeCodeNames().value(kind)
            + QLatin1Char(')'),
        m_styles.header);
}

void ExcelLayout::writeLabel(XlsxSheet &sheet, qint64 row, const QString &label, lxw_format *format)
{
    sheet.mergeText(row, dateColumn, row, timeColumn, label, format);
}

// Lays the logger's own summaries under the day's last row r: minimum time and value on r+1 and
// r+2, maximum on r+3 and r+4, average on r+5, total on r+6. Only the summary matching the
// channel's kind goes on to the monthly pass, with its extreme time dropped.
QList<DBRecord> ExcelLayout::createTableDailyValues(XlsxSheet &sheet, const QList<DBRecord> &dayRecords, qint64 lastRow)
{
    const QString timeLabel = pick(QStringLiteral("Zaman"), QStringLiteral("Time"));
    QList<DBRecord> results;
    for (const DBRecord &dayRecord : dayRecords) {
        const DBRecord *record = &dayRecord;
        const DBChannel *channel = findChannel(record->setupId, record->channelId);
        if (!channel) {
            continue;
        }
        const Result<qint64> column = channelColumn(channel->channelId);
        if (!column) {
            continue;
        }
        const int kind = ExcelCreator::typeListForAVGorTOT(channel->measurementCode);
        // The extreme's time falls back to the record's own timestamp when none is stored.
        auto extremeTime
            = [&] { return timeText(m_clock.at(secondsOf(record->minMaxTimestamp.value_or(record->timestamp)))); };
        auto valueFormat = [&](int highlightedKind) {
            return kind == highlightedKind ? m_styles.minMaxValueHighlighted : m_styles.minMaxValue;
        };
        // Value types other than 2 to 5 are left out.
        switch (record->valueType) {
        case dailyMinimum:
        case dailyMaximum: {
            const qint64 timeRow = lastRow + (record->valueType == dailyMinimum ? 1 : 3);
            writeLabel(sheet, timeRow, timeLabel, m_styles.minMaxTime);
            sheet.writeText(timeRow, *column, extremeTime(), m_styles.minMaxTime);
            writeLabel(sheet, timeRow + 1,
                record->valueType == dailyMinimum ? QStringLiteral("MIN") : QStringLiteral("MAX"),
                m_styles.minMaxValue);
            sheet.writeNumber(timeRow + 1, *column, record->value, m_styles.minMaxValue);
            break;
        }
        case dailyAverage:
        case dailyTotal: {
            const bool average = record->valueType == dailyAverage;
            const qint64 valueRow = lastRow + (average ? 5 : 6);
            writeLabel(sheet, valueRow,
                average ? pick(QStringLiteral("ORT"), QStringLiteral("AVG"))
                        : pick(QStringLiteral("TOPLAM"), QStringLiteral("TOTAL")),
                m_styles.minMaxValue);
            sheet.writeNumber(valueRow, *column, record->value, valueFormat(int(record->valueType)));
            if (kind == record->valueType) {
                DBRecord result = *record;
                result.minMaxTimestamp.reset();
                results.append(result);
            }
            break;
        }
        default:
            break;
        }
    }
    return results;
}

// Used when the day has no logger summaries. A tall note row goes on r+1, from B to the column at
// channel count + 3 (three channels reach F), with the computed summary below it.
QList<DBRecord> ExcelLayout::getTableDailyFooter(
    XlsxSheet &sheet, const QList<DBRecord> &dayRecords, qint64 lastRow, const QList<qint64> &channelIds)
{
    sheet.setRowHeight(lastRow + 1, noteRowHeight);
    sheet.mergeText(lastRow + 1, dateColumn, lastRow + 1, channelIds.size() + 3,
        pick(QStringLiteral("Cihaz gün sonu alamamış \nAşağıdaki veriler program tarafından hesaplanmıştır"),
            QStringLiteral("The device did not receive end of day \nThe following data was calculated by the program")),
        m_styles.error);
    return writeSummary(sheet, dayRecords, lastRow, channelIds, Period::Day);
}

QList<DBRecord> ExcelLayout::createTableMontlyFooter(
    XlsxSheet &sheet, const QList<DBRecord> &dayResults, qint64 lastRow, const QList<qint64> &channelIds)
{
    return writeSummary(sheet, dayResults, lastRow, channelIds, Period::Month);
}

void ExcelLayout::createTableYearlyFooter(
    XlsxSheet &sheet, const QList<DBRecord> &monthResults, qint64 lastRow, const QList<qint64> &channelIds)
{
    writeSummary(sheet, monthResults, lastRow, channelIds, Period::Year);
}

// For each channel of the table, in the order the channels first appeared, writes the minimum's
// time, the minimum, the maximum's time, the maximum, the average and the total on rows r+2 to
// r+7, with the labels in B–C. Example: values 2, 5 and 3 give minimum 2, maximum 5, average 10/3
// ≈ 3.33 and total 10.
QList<DBRecord> ExcelLayout::writeSummary(
    XlsxSheet &sheet, const QList<DBRecord> &group, qint64 lastRow, const QList<qint64> &channelIds, Period period)
{
    QString timeLabel;
    switch (period) {
    case Period::Day:
        timeLabel = pick(QStringLiteral("Zaman"), QStringLiteral("Time"));
        break;
    case Period::Month:
        timeLabel = pick(QStringLiteral("Gün"), QStringLiteral("Day"));
        break;
    case Period::Year:
        timeLabel = pick(QStringLiteral("Ay"), QStringLiteral("Month"));
        break;
    }
    // The cell beside an extreme: its time on the daily sheet, its date on the monthly one, its
    // month on the yearly one.
    auto whenText = [&](const DBRecord &record) {
        const LocalClock::Moment moment = momentOf(record);
        switch (period) {
        case Period::Day:
            return timeText(moment);
        case Period::Month:
            return dateText(moment);
        case Period::Year:
            break;
        }
        return LocalClock::monthText(moment);
    };

    QList<DBRecord> results;
    for (const qint64 channelId : channelIds) {
        // Gathers the channel's records across the whole group; the first one's setup decides
        // which channel entry, and so which kind, is used.
        QList<const DBRecord *> own;
        for (const DBRecord &record : group) {
            if (record.channelId == channelId) {
                own.append(&record);
            }
        }
        if (own.isEmpty()) {
            continue;
        }
        const DBChannel *channel = findChannel(own.first()->setupId, channelId);
        if (!channel) {
            continue;
        }
        const Result<qint64> column = channelColumn(channelId);
        if (!column) {
            continue;
        }

        // The record that lowers the minimum (raises the maximum) last is the first one holding it.
        const DBRecord *lowest = own.first();
        const DBRecord *highest = own.first();
        double sum = 0;
        for (const DBRecord *record : own) {
            if (record->value < lowest->value) {
                lowest = record;
            }
            if (record->value > highest->value) {
                highest = record;
            }
            sum += record->value;
        }
        // `own` is never empty here, so the division is by at least one.
        const double average = sum / double(own.size());
        const int kind = ExcelCreator::typeListForAVGorTOT(channel->measurementCode);

        writeLabel(sheet, lastRow + 2, timeLabel, m_styles.minMaxTime);
        sheet.writeText(lastRow + 2, *column, whenText(*lowest), m_styles.minMaxTime);
        writeLabel(sheet, lastRow + 3, QStringLiteral("MIN"), m_styles.minMaxValue);
        sheet.writeNumber(lastRow + 3, *column, lowest->value, m_styles.minMaxValue);
        writeLabel(sheet, lastRow + 4, timeLabel, m_styles.minMaxTime);
        sheet.writeText(lastRow + 4, *column, whenText(*highest), m_styles.minMaxTime);
        writeLabel(sheet, lastRow + 5, QStringLiteral("MAX"), m_styles.minMaxValue);
        sheet.writeNumber(lastRow + 5, *column, highest->value, m_styles.minMaxValue);
        writeLabel(sheet, lastRow + 6, pick(QStringLiteral("ORT"), QStringLiteral("AVG")), m_styles.minMaxValue);
        // The value matching the channel's kind is highlighted: the average for kind 4, the total
        // for kind 5.
        sheet.writeNumber(lastRow + 6, *column, average,
            kind == dailyAverage ? m_styles.minMaxValueHighlighted : m_styles.minMaxValue);
        writeLabel(sheet, lastRow + 7, pick(QStringLiteral("TOPLAM"), QStringLiteral("TOTAL")), m_styles.minMaxValue);
        sheet.writeNumber(
            lastRow + 7, *column, sum, kind == dailyTotal ? m_styles.minMaxValueHighlighted : m_styles.minMaxValue);

        // The summary keeps the first record's setup, channel and time and carries the total or
        // the average by kind. The next pass dates its row by that time.
        DBRecord result = *own.first();
        result.value = kind == dailyTotal ? sum : average;
        result.minMaxTimestamp.reset();
        results.append(result);
    }
    return results;
}
