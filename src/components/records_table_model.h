#pragma once

#include "components/paged_table_model.h"
#include "database/db_channel.h"
#include "database/db_record.h"

#include <QList>
#include <QString>

// One row of the records table, built from one stored record.
struct RecordTableRow
{
    QString channelName;
    // Local time, "yyyy-MM-dd HH:mm:ss", so that it sorts chronologically as text.
    QString measurementTime;
    QString valueType;
    double value = 0.0;
    QString unit;
};

// The records table: every row of the loaded records, sorted as a whole by one column, shown a page
// at a time. Columns: channel name, measurement time, value type, value, unit.
class RecordsTableModel : public PagedTableModel
{
    Q_OBJECT

public:
    enum Column { ChannelName, MeasurementTime, ValueType, Value, Unit, ColumnCount };

    using PagedTableModel::PagedTableModel;

    // One row per record, in the records' order: the name and unit of the first channel with the
    // record's setup and channel id ("Unknown" without one), the time in the computer's time zone
    // and the value type's name, in the current language.
    static QList<RecordTableRow> convertDBRecordsToComprable(
        const QList<DBRecord> &records, const QList<DBChannel> &channels);

    // Replaces the rows, sorted as a whole by the column. A new set of rows starts on its first
    // page; the same rows sorted anew keep the page.
    void setData(QList<RecordTableRow> rows, int column, bool ascending, PagePolicy page = PagePolicy::First);
    // The item model's own setData stays reachable beside the one above (the rows are read-only).
    using PagedTableModel::setData;

    int sortColumn() const { return m_sortColumn; }
    bool sortAscending() const { return m_ascending; }

    const QList<RecordTableRow> &rows() const { return m_rows; }
    int totalRowCount() const override { return static_cast<int>(m_rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    QVariant valueAt(int row, int column) const override;

private:
    void sortHeld();

    QList<RecordTableRow> m_rows;
    int m_sortColumn = ChannelName;
    bool m_ascending = true;
};
