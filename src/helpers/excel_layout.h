#pragma once

#include "common/result.h"
#include "database/db_channel.h"
#include "database/db_record.h"
#include "database/db_setup.h"
#include "helpers/excel_creator.h"
#include "helpers/local_clock.h"

#include <QHash>
#include <QList>
#include <QString>

#include <xlsxwriter.h>

#include <array>
#include <limits>
#include <optional>

class XlsxSheet;
class XlsxWorkbook;

// Lays the records of an ExcelCreator out on the three sheets of a workbook: the daily pass over the
// records, the monthly pass over the day results and the yearly pass over the month results, each
// table closed by its summary rows. Rows and columns are counted as the spreadsheet shows them
// (row 1, column A = 1); channel n has column n + 3.
class ExcelLayout
{
public:
    ExcelLayout(const ExcelCreator &creator, XlsxWorkbook &workbook);

    // Fills the workbook from the records as `records` reads them: only the records of the day
    // being laid out are held, never all of them. The first failure ends it, and nothing has been
    // written to disk by then.
    Result<void> build(const ExcelCreator::RecordReader &records);

private:
    enum class Period { Day, Month, Year };

    struct Styles
    {
        lxw_format *header = nullptr;
        lxw_format *title = nullptr;
        lxw_format *station = nullptr;
        lxw_format *activeSetup = nullptr;
        lxw_format *passiveSetup = nullptr;
        lxw_format *dateHour = nullptr;
        lxw_format *value = nullptr;
        lxw_format *minMaxValue = nullptr;
        lxw_format *minMaxValueHighlighted = nullptr;
        lxw_format *minMaxTime = nullptr;
        lxw_format *error = nullptr;
    };

    QString pick(const QString &turkish, const QString &english) const;

    const DBSetup *findSetup(const QString &setupId);
    const DBChannel *findChannel(const QString &setupId, qint64 channelId);
    Result<qint64> channelColumn(qint64 channelId) const;
    Result<void> sheetOutcome(const XlsxSheet &sheet) const;
    // The column of the record's channel, after giving the channel its header cells in the table
    // when it is new there; none when the channel is unknown, and the record is then left out.
    Result<std::optional<qint64>> placeChannel(XlsxSheet &sheet, qint64 headerRow, const DBRecord &record,
                                               QList<qint64> &tableChannels);

    LocalClock::Moment momentOf(const DBRecord &record);
    QString dateText(const LocalClock::Moment &moment);
    QString timeText(const LocalClock::Moment &moment);

    Result<void> dailyPass(XlsxSheet &sheet, const ExcelCreator::RecordReader &records, QList<DBRecord> &dayResults);
    // The monthly pass (a row per day, a table per month) or the yearly one (a row per month, a
    // table per year) over the results of the sheet before.
    Result<void> periodPass(
        XlsxSheet &sheet, Period rows, const QList<DBRecord> &results, QList<DBRecord> &periodResults);

    void writeDailyStationHeader(XlsxSheet &sheet, qint64 row, const DBSetup &setup);
    void writePeriodStationHeader(XlsxSheet &sheet, const DBSetup &activeSetup);
    void writeStationRows(XlsxSheet &sheet, qint64 row);
    void writeDailyTableHeader(XlsxSheet &sheet, qint64 row);
    void writePeriodTableHeader(XlsxSheet &sheet, qint64 row);
    void writeChannelHeader(XlsxSheet &sheet, qint64 row, qint64 column, const DBChannel &channel);

    // The logger's own end-of-day values of a day; gives the day results of the channels whose
    // summary kind the logger sent.
    QList<DBRecord> createTableDailyValues(XlsxSheet &sheet, const QList<DBRecord> &dayRecords, qint64 lastRow);
    // The summaries computed from a day's periodic values, under a note that says so.
    QList<DBRecord> getTableDailyFooter(
        XlsxSheet &sheet, const QList<DBRecord> &dayRecords, qint64 lastRow, const QList<qint64> &channelIds);
    QList<DBRecord> createTableMontlyFooter(
        XlsxSheet &sheet, const QList<DBRecord> &dayResults, qint64 lastRow, const QList<qint64> &channelIds);
    void createTableYearlyFooter(
        XlsxSheet &sheet, const QList<DBRecord> &monthResults, qint64 lastRow, const QList<qint64> &channelIds);
    // Minimum and maximum with their time, average and total of each channel, in rows lastRow + 2 to
    // lastRow + 7; gives per channel a copy of its first record carrying the value of its kind.
    QList<DBRecord> writeSummary(
        XlsxSheet &sheet, const QList<DBRecord> &group, qint64 lastRow, const QList<qint64> &channelIds, Period period);
    void writeLabel(XlsxSheet &sheet, qint64 row, const QString &label, lxw_format *format);

    const ExcelCreator &m_creator;
    XlsxWorkbook &m_workbook;
    Styles m_styles;
    QHash<QString, qsizetype> m_setupIndex;
    QHash<QString, QHash<qint64, qsizetype>> m_channelIndex; // by setup id, then channel id
    const DBSetup *m_lastSetup = nullptr;
    QString m_lastSetupChannelsId;
    const QHash<qint64, qsizetype> *m_lastSetupChannels = nullptr;
    LocalClock m_clock;
    qint64 m_dateTextDay = std::numeric_limits<qint64>::min();
    QString m_dateText;
    std::array<QString, 1440> m_timeTexts;
};
