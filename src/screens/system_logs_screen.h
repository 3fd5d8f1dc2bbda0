#pragma once

#include "components/system_logs_table_model.h"
#include "components/titled_page.h"
#include "database/db_system_logs_manager.h"
#include "helpers/system_log_downloader.h"

#include <QCoroTask>

class PaginatedTable;
class QLabel;
class QPushButton;

// The connected logger's system log as kept in the station's system-log database: a sortable,
// paginated table, and the download of the entries the database does not hold yet. Entries of the
// onboard camera open their picture in the captured image viewer. Opened without arguments; the
// station is the one whose settings the connected-device holder carries.
class SystemLogsScreen : public TitledPage
{
    Q_OBJECT

public:
    explicit SystemLogsScreen(QWidget *parent = nullptr);
    ~SystemLogsScreen() override;

    SystemLogsTableModel &tableModel() { return m_tableModel; }
    SystemLogDownloader &downloader() { return m_downloader; }
    // Whether the table's entries are being read from the database.
    bool isReading() const { return m_reading > 0; }

private:
    void open();
    // Read and made into rows on the file's worker, after whatever it stores before.
    QCoro::Task<> getSystemLogsFromDB();
    QCoro::Task<> downloadSystemLogsFromDevice();
    void showDownloadState();
    void sortBy(int column);
    void showPictureButtons();
    void showCapturedImage(const QString &name);
    bool isOnNavigator() const;
    void applyTheme();

    // Declared before the downloader, which writes through it: destroyed after it.
    DBSystemLogsManager m_logsDBManager;
    SystemLogDownloader m_downloader;
    SystemLogsTableModel m_tableModel;
    // Reads under way, and the latest one asked for: only that one fills the table.
    int m_reading = 0;
    int m_readGeneration = 0;

    QPushButton *m_downloadButton;
    QLabel *m_status;
    PaginatedTable *m_table;
};
