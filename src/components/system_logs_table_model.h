#pragma once

#include "components/paged_table_model.h"
#include "database/db_system_logs.h"

#include <QList>
#include <QMap>
#include <QString>

// One row of the system-log table, built from one stored entry.
struct SystemLogTableRow
{
    qint64 id = 0;
    // Local time, "yyyy-MM-dd HH:mm:ss", so that it sorts chronologically as text.
    QString date;
    QString createdBy;
    QString ipAddress;
    QString actionTypeName;
    // What was done: whether the panel cover opened or closed, the name of the picture taken, or
    // for other entries the details as the logger sent them.
    QString performed;
};

// The system-log table: every stored entry, sorted as a whole by one column, a page at a time.
// Columns: id, date, user, address, action type, what was done. A "what was done" that names an
// onboard-camera picture is not shown as text: the screen puts a button to open the picture there.
class SystemLogsTableModel : public PagedTableModel
{
    Q_OBJECT

public:
    enum Column { Id, Date, CreatedBy, IpAddress, ActionType, Performed, ColumnCount };

    using PagedTableModel::PagedTableModel;

    // One row per entry, in the entries' order, in the current language. An action type without a
    // name shows its code; details that do not say what the entry needs show as they are.
    static QList<SystemLogTableRow> convertDBSystemLogsToComprable(const QList<DBSystemLogs> &entries);
    // The same with the action types' names given: off the interface thread, the names taken there.
    static QList<SystemLogTableRow> convertDBSystemLogsToComprable(
        const QList<DBSystemLogs> &entries, const QMap<int, QString> &actionNames);

    // Replaces the rows, sorted as a whole by the column; they start on their first page.
    void setData(QList<SystemLogTableRow> rows, int column, bool ascending);
    // The item model's own setData stays reachable beside the one above (the rows are read-only).
    using PagedTableModel::setData;
    // Sorts the rows held anew; the page stays.
    void sortBy(int column, bool ascending);

    int sortColumn() const { return m_sortColumn; }
    bool sortAscending() const { return m_ascending; }

    // The name of the picture a row of the current page opens; empty when it opens none.
    QString pictureName(int pageRow) const;
    static bool namesPicture(const QString &performed);

    const QList<SystemLogTableRow> &rows() const { return m_rows; }
    int totalRowCount() const override { return static_cast<int>(m_rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    QVariant valueAt(int row, int column) const override;

private:
    void sortHeld();

    QList<SystemLogTableRow> m_rows;
    int m_sortColumn = Id;
    bool m_ascending = true;
};
