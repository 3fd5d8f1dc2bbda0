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

// Compares two rows by one column: texts by their characters, values as numbers. Rows that compare
// equal keep the order they were loaded in (by time), so one channel's records read in time order.
template <typename Less> void sortBy(QList<RecordTableRow> &rows, bool ascending, Less less)
{
    if (ascending) {
        std::stable_sort(rows.begin(), rows.end(), less);
    } else {
        std::stable_sort(
            rows.begin(), rows.end(), [&less](const RecordTableRow &a, const RecordTableRow &b) { return less(b, a); });
    }
}

} // namespace

QList<RecordTableRow> RecordsTableModel::convertDBRecordsToComprable(
    const QList<DBRecord> &records, const QList<DBChannel> &channels)
{
    QHash<std::pair<QString, qint64>, const DBChannel *> channelByKey;
    for (const DBChannel &channel : channels) {
        // The first channel of a key is the one that names it.
        const std::pair<QString, qint64> key { channel.setupId, channel.channelId };
        if (!channelByKey.contains(key)) {
            channelByKey.insert(key, &channel);
        }
    }
    const QMap<int, QString> valueTypeNames = MeasurementManager::valueTypeNames();
    const QMap<int, QString> &unitNames = measurementUnitNames();
    const QString unknown = unknownText();
    LocalTimeText localTime;

    QList<RecordTableRow> rows;
    rows.reserve(records.size());
    for (const DBRecord &record : records) {
        RecordTableRow row;
        const DBChannel *channel = channelByKey.value({ record.setupId, record.channelId });
        row.channelName = channel ? channel->channelName : unknown;
        row.unit
            = channel ? unitNames.value(static_cast<int>(channel->unitId), QString::number(channel->unitId)) : unknown;
        row.measurementTime = localTime.format(record.timestamp);
        row.valueType = valueTypeNames.value(static_cast<int>(record.valueType), QString::number(record.valueType));
        row.value = record.value;
        rows.append(std::move(row));
    }
    return rows;
}

void RecordsTableModel::setData(QList<RecordTableRow> rows, int column, bool ascending, PagePolicy page)
{
    beginRowsChange();
    m_rows = std::move(rows);
    m_sortColumn = std::clamp(column, 0, ColumnCount - 1);
    m_ascending = ascending;
    sortHeld();
    endRowsChange(page);
}

void RecordsTableModel::sortHeld()
{
    switch (m_sortColumn) {
    case ChannelName:
        sortBy(m_rows, m_ascending,
            [](const RecordTableRow &a, const RecordTableRow &b) { return a.channelName < b.channelName; });
        break;
    case MeasurementTime:
        sortBy(m_rows, m_ascending,
            [](const RecordTableRow &a, const RecordTableRow &b) { return a.measurementTime < b.measurementTime; });
        break;
    case ValueType:
        sortBy(m_rows, m_ascending,
            [](const RecordTableRow &a, const RecordTableRow &b) { return a.valueType < b.valueType; });
        break;
    case Value:
        sortBy(m_rows, m_ascending, [](const RecordTableRow &a, const RecordTableRow &b) { return a.value < b.value; });
        break;
    case Unit:
        sortBy(m_rows, m_ascending, [](const RecordTableRow &a, const RecordTableRow &b) { return a.unit < b.unit; });
        break;
    default:
        break;
    }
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
    const RecordTableRow &item = m_rows.at(row);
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
