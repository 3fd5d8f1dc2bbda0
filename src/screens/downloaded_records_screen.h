#pragma once

#include "components/empty_screen_wrapper.h"
#include "components/records_table_model.h"
#include "database/record_db_manager.h"
#include "database/record_file_worker.h"
#include "helpers/record_downloader.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QList>

#include <optional>

class LoadingIndicator;
class DatePickField;
class PaginatedTable;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

// The records of the connected station held in its local record database: a sortable, paginated
// table of a date range filtered by value type, the download of new records from the logger, and
// the way to the line chart and the Excel screen. Opened without arguments; the station is the one
// whose settings the connected-device holder carries.
//
// A range of a few thousand records is read, and its rows built and sorted, at once; a larger one
// on the record file's worker, the table showing what it held until the new rows come, so the
// window never waits for a long range. Sorting and filtering many rows run on the worker too.
class DownloadedRecordsScreen : public Empty_Screen_Wrapper
{
    Q_OBJECT

public:
    explicit DownloadedRecordsScreen(QWidget *parent = nullptr);
    ~DownloadedRecordsScreen() override;

    RecordsTableModel &tableModel() { return m_tableModel; }
    RecordDownloader &downloader() { return m_downloader; }
    // True while records are read for the table, or its rows filtered or sorted, off this thread.
    bool isReading() const { return m_reading > 0; }

private:
    // Why a range is read: what a failure shows and what a success resets.
    enum class Load {
        // The week before the newest record, with the channels, at opening and after a download.
        OpeningWeek,
        // "Get Data".
        ChosenRange,
    };

    void open();
    QCoro::Task<> loadChannelsAndOpeningWeek();
    void fetchDBrecords();
    QCoro::Task<> loadRange(qint64 start, qint64 end, Load load);
    // The loaded rows shown anew: the filter's value types, in the sort's order.
    QCoro::Task<> showRows(PagedTableModel::PagePolicy page);
    void sortBy(int column);
    // Rows let go of by the table go on a background thread, which frees them.
    static void release(RecordsTableModel::Rows rows);

    void downloadDataByDateTime();
    void downloadRecordFromDevice();
    void showDownloadState();
    void downloadEnded(RecordDownloader::Outcome outcome);
    void downloadFailed(const QString &text);

    void beginSelectedDate();
    void endSelectedDate();
    void openFilter();
    void openGraphics();
    void openExcel();

    void setLoading(bool loading);
    void showDates();
    bool isOnNavigator() const;
    void applyTheme();

    // Declared before the downloader, which writes through it: destroyed after it.
    RecordDBManager m_database;
    RecordDownloader m_downloader;
    RecordsTableModel m_tableModel;

    // Reads the ranges too large to read at once.
    std::optional<RecordFileWorker> m_worker;
    QList<DBChannel> m_channels;
    // The value types shown: every one after a load, the filter's once it is confirmed.
    std::optional<QList<int>> m_shownValueTypes;
    // The order asked for last; the table takes it with the rows that come.
    int m_sortColumn = RecordsTableModel::ChannelName;
    bool m_sortAscending = true;
    // The numbers of the latest load and of the latest change of the rows shown: an answer to an
    // earlier one comes too late to be shown.
    int m_loadRequest = 0;
    int m_showRequest = 0;
    int m_reading = 0;
    // The days of the range; their texts are what the date fields show.
    std::optional<QDate> m_startDate;
    std::optional<QDate> m_endDate;
    bool m_loading = false;
    QList<int> m_selectedValueTypes { 1, 2, 3, 4, 5 };

    QToolButton *m_graphicsButton;
    QToolButton *m_excelButton;
    QPushButton *m_downloadButton;
    QProgressBar *m_progress;
    QLabel *m_status;
    DatePickField *m_startField;
    DatePickField *m_endField;
    QPushButton *m_getDataButton;
    QPushButton *m_filterButton;
    QLabel *m_heading;
    LoadingIndicator *m_spinner;
    PaginatedTable *m_table;
};
