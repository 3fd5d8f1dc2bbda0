/*
 * Builds rows from records, works out filtered and sorted orders of row positions, and serves
 * cells through the order held. sortedOrder only reads the rows, so it can run on another thread.
 * setSortedRows then swaps in rows and order between beginRowsChange and endRowsChange, and
 * valueAt reads cells through m_order. Text columns sort by counting over the ranks of the few
 * distinct texts; time and value use a stable comparison sort.
 */
#include "components/records_table_model.h"

#include "l10n/app_localizations.h"

#include <algorithm>
#include <vector>

namespace {

// The rank of each entry when the entries are ordered by `text`: equal texts share a rank.
template <typename Entry, typename Text> std::vector<qint32> ranksOf(const QList<Entry> &entries, Text text)
{
    // byText holds entry indices sorted by text. The loop below raises the rank only when a text
    // is strictly greater than the one before it. E.g. ["b","a","b"] sorts to indices 1,0,2,
    // giving ranks 1,0,1.
    std::vector<qint32> byText(std::size_t(entries.size()));
    for (qsizetype index = 0; index < entries.size(); ++index) {
        byText[std::size_t(index)] = qint32(index);
    }
    std::sort(
        byText.begin(), byText.end(), [&](qint32 a, qint32 b) { return text(entries.at(a)) < text(entries.at(b)); });
    std::vector<qint32> ranks(std::size_t(entries.size()));
    qint32 rank = 0;
    for (std::size_t place = 0; place < byText.size(); ++place) {
        if (place > 0 && text(entries.at(byText[place - 1])) < text(entries.at(byText[place]))) {
            ++rank;
        }
        ranks[std::size_t(byText[place])] = rank;
    }
    return ranks;
}

// Orders the positions by the rank of their row, keeping their order within a rank: a counting
// sort, which takes one pass over the rows whatever their number.
template <typename RankOfRow>
void sortByRank(RecordsTableModel::Order &order, qint32 rankCount, bool ascending, RankOfRow rankOf)
{
    // starts[r+1] first counts the rows of rank r; the prefix sum then turns starts[r] into the
    // first slot of rank r. E.g. ranks 1,0,1 give counts [0,1,2] and sums [0,1,3]: rank 0 fills
    // slot 0, and rank 1 fills slots 1 and 2.
    std::vector<qsizetype> starts(std::size_t(rankCount) + 1, 0);
    for (const qint32 row : std::as_const(order)) {
        // Descending flips the rank instead of the comparison, so equal rows still keep their
        // order.
        const qint32 rank = ascending ? rankOf(row) : rankCount - 1 - rankOf(row);
        ++starts[std::size_t(rank) + 1];
    }
    for (std::size_t rank = 1; rank < starts.size(); ++rank) {
        starts[rank] += starts[rank - 1];
    }
    RecordsTableModel::Order sorted(order.size());
    for (const qint32 row : std::as_const(order)) {
        const qint32 rank = ascending ? rankOf(row) : rankCount - 1 - rankOf(row);
        // Rows are placed in input order and each rank's next slot moves forward, which keeps the
        // sort stable.
        sorted[starts[std::size_t(rank)]++] = row;
    }
    order = std::move(sorted);
}

// The stable sort of the positions by a key of their row.
template <typename KeyOfRow> void sortByKey(RecordsTableModel::Order &order, bool ascending, KeyOfRow keyOf)
{
    // Descending swaps the arguments instead of reversing the order, so equal keys still keep
    // their loaded order.
    if (ascending) {
        std::stable_sort(order.begin(), order.end(), [&keyOf](qint32 a, qint32 b) { return keyOf(a) < keyOf(b); });
    } else {
        std::stable_sort(order.begin(), order.end(), [&keyOf](qint32 a, qint32 b) { return keyOf(b) < keyOf(a); });
    }
}

} // namespace

RecordTableRows RecordsTableModel::convertDBRecordsToComprable(
    const QList<DBRecord> &records, const QList<DBChannel> &channels)
{
    return convertDBRecordsToComprable(records, channels, Names::current());
}

RecordTableRows RecordsTableModel::convertDBRecordsToComprable(
    const QList<DBRecord> &records, const QList<DBChannel> &channels, const Names &names)
{
    RecordTableRows rows(channels, names);
    for (const DBRecord &record : records) {
        rows.append(record);
    }
    return rows;
}

RecordsTableModel::Order RecordsTableModel::sortedOrder(
    const RecordTableRows &rows, const std::optional<QList<int>> &valueTypes, int column, bool ascending)
{
    // There is one flag per value type, not per row. No filter shows every row; an empty list
    // hides them all.
    std::vector<bool> shown(std::size_t(rows.valueTypes().size()), true);
    if (valueTypes) {
        for (qsizetype index = 0; index < rows.valueTypes().size(); ++index) {
            shown[std::size_t(index)] = valueTypes->contains(static_cast<int>(rows.valueTypes().at(index).id));
        }
    }
    Order order;
    order.reserve(rows.size());
    for (qsizetype row = 0; row < rows.size(); ++row) {
        if (shown[std::size_t(rows.valueTypeIndex(row))]) {
            order.append(qint32(row));
        }
    }
    switch (column) {
    case ChannelName: {
        // Ranks come from names, so channel entries with the same name rank together and stay
        // interleaved in loaded order.
        const std::vector<qint32> ranks
            = ranksOf(rows.channels(), [](const RecordTableRows::Channel &channel) { return channel.name; });
        sortByRank(order, qint32(ranks.size()), ascending,
            [&](qint32 row) { return ranks[std::size_t(rows.channelIndex(row))]; });
        break;
    }
    case MeasurementTime:
        sortByKey(order, ascending, [&rows](qint32 row) { return rows.localSeconds(row); });
        break;
    case ValueType: {
        const std::vector<qint32> ranks
            = ranksOf(rows.valueTypes(), [](const RecordTableRows::ValueType &type) { return type.name; });
        sortByRank(order, qint32(ranks.size()), ascending,
            [&](qint32 row) { return ranks[std::size_t(rows.valueTypeIndex(row))]; });
        break;
    }
    case Value:
        sortByKey(order, ascending, [&rows](qint32 row) { return rows.value(row); });
        break;
    case Unit: {
        const std::vector<qint32> ranks
            = ranksOf(rows.channels(), [](const RecordTableRows::Channel &channel) { return channel.unit; });
        sortByRank(order, qint32(ranks.size()), ascending,
            [&](qint32 row) { return ranks[std::size_t(rows.channelIndex(row))]; });
        break;
    }
    // An unknown column leaves the filtered rows in loaded order.
    default:
        break;
    }
    return order;
}

void RecordsTableModel::setData(RecordTableRows rows, int column, bool ascending, PagePolicy page)
{
    // E.g. column 9 is clamped to 4 and sorts by unit.
    column = std::clamp(column, 0, ColumnCount - 1);
    Order order = sortedOrder(rows, std::nullopt, column, ascending);
    // The rows move into the shared object only after sorting. The order's positions refer to the
    // same rows, since moving keeps the blocks.
    setSortedRows(std::make_shared<const RecordTableRows>(std::move(rows)), std::move(order), column, ascending, page);
}

RecordsTableModel::Rows RecordsTableModel::setSortedRows(
    Rows rows, Order order, int column, bool ascending, PagePolicy page)
{
    beginRowsChange();
    // The previous rows are handed back, so the caller decides where the possibly last reference
    // to them is dropped.
    Rows before = std::exchange(m_rows, std::move(rows));
    m_order = std::move(order);
    // This is clamped again because callers may reach this method directly with any column.
    m_sortColumn = std::clamp(column, 0, ColumnCount - 1);
    m_ascending = ascending;
    endRowsChange(page);
    return before;
}

int RecordsTableModel::columnCount(const QModelIndex &parent) const
{
    // A valid parent gets zero columns, keeping the table flat.
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RecordsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display and accessible texts are answered here; other roles and vertical
    // headers go to the base class.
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
    // row indexes m_order, which gives the stored row position.
    const qint32 item = m_order.at(row);
    switch (column) {
    case ChannelName:
        return m_rows->channelName(item);
    case MeasurementTime:
        return m_rows->measurementTime(item);
    case ValueType:
        return m_rows->valueType(item);
    case Value:
        // The value is returned as a number, not as text.
        return m_rows->value(item);
    case Unit:
        return m_rows->unit(item);
    default:
        return {};
    }
}
