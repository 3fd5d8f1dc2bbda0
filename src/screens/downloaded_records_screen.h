#pragma once

#include "components/empty_screen_wrapper.h"
#include "components/records_table_model.h"
#include "database/record_db_manager.h"
#include "helpers/record_downloader.h"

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
class DownloadedRecordsScreen : public Empty_Screen_Wrapper
{
    Q_OBJECT

public:
    explicit DownloadedRecordsScreen(QWidget *parent = nullptr);
    ~DownloadedRecordsScreen() override;

    RecordsTableModel &tableModel() { return m_tableModel; }
    RecordDownloader &downloader() { return m_downloader; }

private:
    void open();
    void loadOpeningWeek();
    void loadChannels();
    void fetchDBrecords();
    void loadRange(qint64 start, qint64 end);
    void rebuildRows(PagedTableModel::PagePolicy page);
    void sortBy(int column);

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

    QList<DBChannel> m_channels;
    QList<DBRecord> m_loadedRecords;
    QList<DBRecord> m_shownRecords;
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
