#include "components/records_table_model.h"

#include "constants/measurement_manager.h"
#include "constants/measurement_units.h"
#include "extension/local_time_text.h"
#include "l10n/app_localizations.h"

#include <QHash>

#include <algorithm>

namespace {

QString unknownText()
{
    return trEn(QStringLiteral("Bilinmeyen"), QStringLiteral("Unknown"));
}

// The stable sort of the positions by one column of their rows.
template <typename Less>
void sortBy(RecordsTableModel::Order &order, const QList<RecordTableRow> &rows, bool ascending, Less less)
{
    if (ascending) {
        std::stable_sort(order.begin(), order.end(),
            [&rows, &less](qsizetype a, qsizetype b) { return less(rows.at(a), rows.at(b)); });
    } else {
        std::stable_sort(order.begin(), order.end(),
            [&rows, &less](qsizetype a, qsizetype b) { return less(rows.at(b), rows.at(a)); });
    }
}

} // namespace

RecordsTableModel::Names RecordsTableModel::Names::current()
{
    return { MeasurementManager::valueTypeNames(), measurementUnitNames(), unknownText() };
}

QList<RecordTableRow> RecordsTableModel::convertDBRecordsToComprable(
    const QList<DBRecord> &records, const QList<DBChannel> &channels)
{
    return convertDBRecordsToComprable(records, channels, Names::current());
}

QList<RecordTableRow> RecordsTableModel::convertDBRecordsToComprable(
    const QList<DBRecord> &records, const QList<DBChannel> &channels, const Names &names)
{
    QHash<std::pair<QString, qint64>, const DBChannel *> channelByKey;
    for (const DBChannel &channel : channels) {
        // The first channel of a key is the one that names it.
        const std::pair<QString, qint64> key { channel.setupId, channel.channelId };
        if (!channelByKey.contains(key)) {
            channelByKey.insert(key, &channel);
        }
    }
    LocalTimeText localTime;

    QList<RecordTableRow> rows;
    rows.reserve(records.size());
    for (const DBRecord &record : records) {
        RecordTableRow row;
        const DBChannel *channel = channelByKey.value({ record.setupId, record.channelId });
        row.channelName = channel ? channel->channelName : names.unknown;
        row.unit = channel
            ? names.unitNames.value(static_cast<int>(channel->unitId), QString::number(channel->unitId))
            : names.unknown;
        row.measurementTime = localTime.format(record.timestamp);
        row.valueType
            = names.valueTypeNames.value(static_cast<int>(record.valueType), QString::number(record.valueType));
        row.value = record.value;
        row.valueTypeId = record.valueType;
        rows.append(std::move(row));
    }
    return rows;
}

RecordsTableModel::Order RecordsTableModel::sortedOrder(
    const QList<RecordTableRow> &rows, const std::optional<QList<int>> &valueTypes, int column, bool ascending)
{
    Order order;
    order.reserve(rows.size());
    for (qsizetype index = 0; index < rows.size(); ++index) {
        if (!valueTypes || valueTypes->contains(static_cast<int>(rows.at(index).valueTypeId))) {
            order.append(index);
        }
    }
    switch (column) {
    case ChannelName:
        sortBy(order, rows, ascending,
            [](const RecordTableRow &a, const RecordTableRow &b) { return a.channelName < b.channelName; });
        break;
    case MeasurementTime:
        sortBy(order, rows, ascending,
            [](const RecordTableRow &a, const RecordTableRow &b) { return a.measurementTime < b.measurementTime; });
        break;
    case ValueType:
        sortBy(order, rows, ascending,
            [](const RecordTableRow &a, const RecordTableRow &b) { return a.valueType < b.valueType; });
        break;
    case Value:
        sortBy(order, rows, ascending,
            [](const RecordTableRow &a, const RecordTableRow &b) { return a.value < b.value; });
        break;
    case Unit:
        sortBy(order, rows, ascending, [](const RecordTableRow &a, const RecordTableRow &b) { return a.unit < b.unit; });
        break;
    default:
        break;
    }
    return order;
}

void RecordsTableModel::setData(QList<RecordTableRow> rows, int column, bool ascending, PagePolicy page)
{
    column = std::clamp(column, 0, ColumnCount - 1);
    Order order = sortedOrder(rows, std::nullopt, column, ascending);
    setSortedRows(std::make_shared<const QList<RecordTableRow>>(std::move(rows)), std::move(order), column, ascending,
        page);
}

RecordsTableModel::Rows RecordsTableModel::setSortedRows(
    Rows rows, Order order, int column, bool ascending, PagePolicy page)
{
    beginRowsChange();
    Rows before = std::exchange(m_rows, std::move(rows));
    m_order = std::move(order);
    m_sortColumn = std::clamp(column, 0, ColumnCount - 1);
    m_ascending = ascending;
    endRowsChange(page);
    return before;
}

int RecordsTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RecordsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
    case ChannelName:
        return trEn(QStringLiteral("Kanal Adı"), QStringLiteral("Channel Name"));
    case MeasurementTime:
        return trEn(QStringLiteral("Ölçüm Zamanı"), QStringLiteral("Measurement Time"));
    case ValueType:
        return trEn(QStringLiteral("Değer Tipi"), QStringLiteral("Value Type"));
    case Value:
        return trEn(QStringLiteral("Değer"), QStringLiteral("Value"));
    case Unit:
        return trEn(QStringLiteral("Birim"), QStringLiteral("Unit"));
    default:
        return {};
    }
}

QVariant RecordsTableModel::valueAt(int row, int column) const
{
    const RecordTableRow &item = m_rows->at(m_order.at(row));
    switch (column) {
    case ChannelName:
        return item.channelName;
    case MeasurementTime:
        return item.measurementTime;
    case ValueType:
        return item.valueType;
    case Value:
        return item.value;
    case Unit:
        return item.unit;
    default:
        return {};
    }
}
