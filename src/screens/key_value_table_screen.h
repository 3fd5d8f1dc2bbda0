#pragma once

#include "apimodels/device_key_value_table_file.h"
#include "components/titled_page.h"
#include "database/db_key_value.h"
#include "database/db_key_value_table_info.h"
#include "database/key_value_db_manager.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

class ChoiceDropdown;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The connected logger's key/value rating tables, and the adding of a new one: the user names it,
// picks the unit of its values and an XML export of its points; Add reads the points, writes them
// into a table file and uploads that file to the logger, which then lists it. Opened without
// arguments from the single-station menu; the logger and the login are those of the
// connected-device holder.
class KeyValueTableScreen : public TitledPage
{
    Q_OBJECT

public:
    static constexpr int defaultUnit = 15;

    explicit KeyValueTableScreen(QWidget *parent = nullptr);

    // The progress of an upload as the dialog shows it: "%" and the share sent with two decimals;
    // none while the whole length is not known.
    static std::optional<QString> progressText(qint64 sent, qint64 total);

    const QList<DeviceKeyValueTableFile> &deviceFiles() const { return m_deviceFiles; }
    // True while the logger's list of files is being read.
    bool isLoading() const { return m_loading; }
    // The file the next Add uploads, after its first successful database step.
    QString databaseFilePath() const { return m_databaseFilePath; }
    QString databaseName() const { return m_databaseName; }

private:
    QCoro::Task<> readDeviceFiles();
    QCoro::Task<> chooseFile();
    QCoro::Task<> importTable();
    QCoro::Task<bool> readChosenFile();
    bool writeDatabase();
    QCoro::Task<> upload();
    void add();
    void reset();
    // The whole screen anew (its first build, a new theme or language); the table name field keeps
    // its text, its cursor and the focus across it.
    void rebuild();
    // Only what a choice of file changes: the chosen name and the Add button.
    void showChoice();
    // Only the list of the logger's files, as a reply brings it.
    void showDeviceFiles();
    QWidget *buildForm();
    QWidget *buildNotes();
    QWidget *buildDeviceFiles();
    QWidget *deviceFileCard(const DeviceKeyValueTableFile &file, int index);

    KeyValueDBManager m_databaseManager;
    QString m_chosenFilePath;
    QString m_chosenFileName;
    QString m_databaseName;
    QString m_databaseFilePath;
    QList<DBKeyValue> m_points;
    std::optional<DBKeyValueTableInfo> m_tableInfo;
    QString m_tableName;
    int m_unit = defaultUnit;
    bool m_fileChosen = false;
    QList<DeviceKeyValueTableFile> m_deviceFiles;
    bool m_deviceHasFiles = true;
    // Why the last read of the device files failed; empty after a read that succeeded.
    QString m_deviceFilesFailure;
    bool m_loading = false;

    QVBoxLayout *m_holderLayout;
    QPointer<QWidget> m_content;
    QPointer<QLineEdit> m_nameField;
    QPointer<ChoiceDropdown> m_unitDropdown;
    QPointer<QLabel> m_chosenName;
    QPointer<QPushButton> m_addButton;
    QPointer<QWidget> m_deviceFilesSection;
};
