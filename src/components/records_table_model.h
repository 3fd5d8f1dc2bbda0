#pragma once

#include "components/paged_table_model.h"
#include "database/db_channel.h"
#include "database/db_record.h"

#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>

// One row of the records table, built from one stored record.
struct RecordTableRow
{
    QString channelName;
    // Local time, "yyyy-MM-dd HH:mm:ss", so that it sorts chronologically as text.
    QString measurementTime;
    QString valueType;
    double value = 0.0;
    QString unit;
    // The record's value type, by which the filter chooses rows.
    qint64 valueTypeId = 0;
};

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

    using Rows = std::shared_ptr<const QList<RecordTableRow>>;
    using Order = QList<qsizetype>;

    // The names rows are built with, in the current language: taken on the interface thread, so
    // that rows can be built on any.
    struct Names
    {
        QMap<int, QString> valueTypeNames;
        QMap<int, QString> unitNames;
        QString unknown;

        static Names current();
    };

    using PagedTableModel::PagedTableModel;

    // One row per record, in the records' order: the name and unit of the first channel with the
    // record's setup and channel id ("Unknown" without one), the time in the computer's time zone
    // and the value type's name, in the current language.
    static QList<RecordTableRow> convertDBRecordsToComprable(
        const QList<DBRecord> &records, const QList<DBChannel> &channels);
    static QList<RecordTableRow> convertDBRecordsToComprable(
        const QList<DBRecord> &records, const QList<DBChannel> &channels, const Names &names);

    // The positions of the rows of those value types (every row when none), sorted by the column;
    // rows that compare equal keep their loaded order, so one channel's records read in time order.
    static Order sortedOrder(const QList<RecordTableRow> &rows, const std::optional<QList<int>> &valueTypes,
        int column, bool ascending);

    // Replaces the rows, sorted as a whole by the column. A new set of rows starts on its first
    // page; the same rows sorted anew keep the page.
    void setData(QList<RecordTableRow> rows, int column, bool ascending, PagePolicy page = PagePolicy::First);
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
    Rows m_rows = std::make_shared<const QList<RecordTableRow>>();
    Order m_order;
    int m_sortColumn = ChannelName;
    bool m_ascending = true;
};
