#pragma once

#include "components/titled_page.h"
#include "database/record_db_manager.h"

#include <QFileInfo>
#include <QList>
#include <QString>

#include <QCoroTask>

class QLabel;
class QPushButton;
class QThreadPool;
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

    // Starts a workbook run in the background (the create button): the worker reads the station's
    // record file as it writes, so the workbook holds what the file holds when the run starts.
    void createExcel();

    // The one thread, kept for the whole session, that writes the screen's workbooks one after the
    // other: the C library keeps what a thread frees for that thread, so a day of workbooks reuses
    // the memory of the first instead of each thread of a pool keeping as much as the largest
    // workbook it wrote.
    static QThreadPool &workbookPool();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void createFolder();
    // Opens the station's record file and reads its setups and channels, so that a file that cannot
    // be read is reported when the screen opens; the records are read by each run.
    void fillVariablesFromDB();
    void loadFile();
    QCoro::Task<> runExcelCreator();
    void openFileByName(const QString &path);

    void showFiles();
    void showCreating();
    void applyTheme();

    RecordDBManager m_database;
    bool m_creating = false;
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
