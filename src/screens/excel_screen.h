#pragma once

#include "components/titled_page.h"
#include "database/record_db_manager.h"

#include <QFileInfo>
#include <QList>
#include <QString>

#include <QCoroTask>

class QLabel;
class QPushButton;
class QVBoxLayout;
class ResponsiveRow;

// Writes the connected station's downloaded records into its Excel workbook and lists the
// station's workbooks on this computer, each of which opens in the application the system
// associates with it. Opened without arguments from the records screen; the station is the one
// whose settings the connected-device holder carries.
class ExcelScreen : public TitledPage
{
    Q_OBJECT

public:
    explicit ExcelScreen(QWidget *parent = nullptr);
    ~ExcelScreen() override;

    // The workbooks listed now, in listing order.
    const QList<QFileInfo> &workbookFiles() const { return m_workbookFiles; }
    // True from the start of a workbook run until its reply has been handled.
    bool isCreating() const { return m_creating; }

    // Starts a workbook run in the background (the create button). A run started while the
    // station's records are still being read waits for them.
    void createExcel();

Q_SIGNALS:
    // The setups, channels and records have been read (or have failed to be).
    void databaseRead();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void createFolder();
    // Reads the setups, channels and records: at once from a small file, on a worker from a large
    // one, the loading dialog shown meanwhile.
    QCoro::Task<> fillVariablesFromDB();
    void loadFile();
    QCoro::Task<> runExcelCreator();
    void openFileByName(const QString &path);

    void showFiles();
    void showCreating();
    void applyTheme();

    RecordDBManager m_database;
    QList<DBSetup> m_setups;
    QList<DBChannel> m_channels;
    QList<DBRecord> m_records;
    bool m_creating = false;
    bool m_readingDatabase = false;
    QList<QFileInfo> m_workbookFiles;
    // The workbook of the last successful run.
    QString m_createdFile;

    QLabel *m_heading;
    QWidget *m_fileList;
    QVBoxLayout *m_fileListLayout;
    QPushButton *m_createButton;
    ResponsiveRow *m_row = nullptr;
    QWidget *m_createArea = nullptr;
};
