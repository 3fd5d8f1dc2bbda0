#include "components/records_table_model.h"

#include "constants/measurement_manager.h"
#include "constants/measurement_units.h"
#include "l10n/app_localizations.h"

#include <QHash>

#include <algorithm>

namespace {

// "yyyy-MM-dd HH:mm:ss" of a UTC time in the computer's time zone. Offsets are multiples of a
// quarter of an hour and so are the instants they change at, so one offset serves a whole quarter:
// a week of records needs a few hundred time-zone lookups instead of one per record.
class LocalTimeText
{
public:
    QString format(const QDateTime &time)
    {
        const qint64 seconds = time.toSecsSinceEpoch();
        const qint64 quarter = floorDivide(seconds, quarterSeconds);
        if (const auto offset = m_offsets.constFind(quarter); offset != m_offsets.cend()) {
            return text(seconds + *offset);
        }
        const int offset
            = QDateTime::fromSecsSinceEpoch(quarter * quarterSeconds, Qt::UTC).toLocalTime().offsetFromUtc();
        m_offsets.insert(quarter, offset);
        return text(seconds + offset);
    }

private:
    static constexpr qint64 quarterSeconds = 900;
    static constexpr qint64 daySeconds = 86'400;

    static qint64 floorDivide(qint64 value, qint64 divisor) { return value / divisor - (value % divisor < 0 ? 1 : 0); }

    // The civil date of a day count since 1970 (proleptic Gregorian calendar).
    static void civil(qint64 days, qint64 &year, int &month, int &day)
    {
        days += 719'468;
        const qint64 era = floorDivide(days, 146'097);
        const qint64 dayOfEra = days - era * 146'097;
        const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
        const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
        const qint64 shiftedMonth = (5 * dayOfYear + 2) / 153;
        day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
        month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
        year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    }

    static QString text(qint64 localSeconds)
    {
        const qint64 days = floorDivide(localSeconds, daySeconds);
        const qint64 secondOfDay = localSeconds - days * daySeconds;
        qint64 year = 0;
        int month = 0;
        int day = 0;
        civil(days, year, month, day);
        if (year < 0 || year > 9999) {
            return QDateTime::fromSecsSinceEpoch(localSeconds, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
        QString result(19, Qt::Uninitialized);
        QChar *out = result.data();
        auto put = [&out](qint64 value, int digits) {
            for (int i = digits - 1; i >= 0; --i) {
                out[i] = QChar(u'0' + static_cast<char16_t>(value % 10));
                value /= 10;
            }
            out += digits;
        };
        put(year, 4);
        *out++ = u'-';
        put(month, 2);
        *out++ = u'-';
        put(day, 2);
        *out++ = u' ';
        put(secondOfDay / 3600, 2);
        *out++ = u':';
        put(secondOfDay / 60 % 60, 2);
        *out++ = u':';
        put(secondOfDay % 60, 2);
        return result;
    }

    QHash<qint64, int> m_offsets;
};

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
