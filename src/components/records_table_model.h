#pragma once

#include "components/paged_table_model.h"
#include "components/record_table_rows.h"
#include "database/db_channel.h"
#include "database/db_record.h"

#include <QList>

#include <memory>
#include <optional>

// The records table: every row of the loaded records, sorted as a whole by one column, shown a page
// at a time. Columns: channel name, measurement time, value type, value, unit.
//
// The rows are held once, shared and never changed, and shown through an order of positions: a
// filter or a sort makes a new order, which may be worked out on any thread from the same rows.
class RecordsTableModel : public PagedTableModel
{
    Q_OBJECT

public:
    enum Column { ChannelName, MeasurementTime, ValueType, Value, Unit, ColumnCount };

    using Rows = std::shared_ptr<const RecordTableRows>;
    // Positions of rows.
    using Order = QList<qint32>;
    using Names = RecordTableRows::Names;

    using PagedTableModel::PagedTableModel;

    // One row per record, in the records' order: the name and unit of the first channel with the
    // record's setup and channel id ("Unknown" without one), the time in the computer's time zone
    // and the value type's name, in the current language.
    static RecordTableRows convertDBRecordsToComprable(
        const QList<DBRecord> &records, const QList<DBChannel> &channels);
    static RecordTableRows convertDBRecordsToComprable(
        const QList<DBRecord> &records, const QList<DBChannel> &channels, const Names &names);

    // The positions of the rows of those value types (every row when none), sorted by the column;
    // rows that compare equal keep their loaded order, so one channel's records read in time order.
    // Texts compare by their characters, the time chronologically, values as numbers.
    static Order sortedOrder(
        const RecordTableRows &rows, const std::optional<QList<int>> &valueTypes, int column, bool ascending);

    // Replaces the rows, sorted as a whole by the column. A new set of rows starts on its first
    // page; the same rows sorted anew keep the page.
    void setData(RecordTableRows rows, int column, bool ascending, PagePolicy page = PagePolicy::First);
    // The item model's own setData stays reachable beside the one above (the rows are read-only).
    using PagedTableModel::setData;
    // The same with the rows and their order worked out already. Gives back the rows held before,
    // for the caller to let go of where it suits it.
    Rows setSortedRows(Rows rows, Order order, int column, bool ascending, PagePolicy page);

    int sortColumn() const { return m_sortColumn; }
    bool sortAscending() const { return m_ascending; }
    const Rows &rows() const { return m_rows; }

    int totalRowCount() const override { return static_cast<int>(m_order.size()); }
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    QVariant valueAt(int row, int column) const override;

private:
    Rows m_rows = std::make_shared<const RecordTableRows>();
    Order m_order;
    int m_sortColumn = ChannelName;
    bool m_ascending = true;
};
