#include "components/records_table_model.h"
#include "helpers/cell_text.h"

#include <QTest>

#include <algorithm>
#include <ctime>
#include <optional>

namespace {

const QString timeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

void setTimeZone(const QByteArray &zone)
{
    qputenv("TZ", zone);
    tzset();
}

} // namespace

// Records of two setups whose channels share a name, a channel the list does not know, value types
// with and without a name, equal values and equal times, stored out of time order.
QList<DBRecord> mixedRecords()
{
    const qint64 start = 1'715'349'600; // 2024-05-10 14:00 UTC
    const struct
    {
        const char *setup;
        qint64 channel;
        qint64 valueType;
        qint64 minutes;
        double value;
    } rows[] = {
        { "S1", 1, 1, 30, 10.0 },
        { "S2", 1, 1, 10, 2.5 },
        { "S1", 2, 4, 30, 10.0 },
        { "S1", 9, 1, 0, -1.0 },
        { "S1", 1, 2, 20, 2.5 },
        { "S2", 1, 7, 50, 100.0 },
        { "S1", 2, 1, 0, 0.0 },
        { "S1", 1, 1, 10, 10.0 },
        { "S1", 2, 5, 40, 3.25 },
        { "S1", 9, 0, 30, 2.5 },
        { "S2", 1, 1, 30, 10.0 },
        { "S1", 1, 3, 0, 7.0 },
    };
    QList<DBRecord> records;
    for (const auto &row : rows) {
        records.append({ QString::fromLatin1(row.setup), row.channel, row.valueType,
            QDateTime::fromSecsSinceEpoch(start + row.minutes * 60, Qt::UTC), std::nullopt, row.value, 0 });
    }
    return records;
}

// The measurement time of a row is written without asking the time zone for every record; it must
// still read exactly as the toolkit's own local time, across daylight-saving changes too. Rows sort
// as their cells read.
class TestRecordsTable : public QObject
{
    Q_OBJECT

private:
    QByteArray m_savedZone;

private Q_SLOTS:
    void initTestCase() { m_savedZone = qgetenv("TZ"); }

    void cleanupTestCase()
    {
        if (m_savedZone.isEmpty()) {
            qunsetenv("TZ");
            tzset();
        } else {
            setTimeZone(m_savedZone);
        }
    }

    void localTimeText_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<qint64>("from");
        // The zone's offset at `from`, to be sure the zone is in force.
        QTest::addColumn<int>("offset");
        QTest::newRow("Istanbul") << QByteArray("Europe/Istanbul") << qint64(1'711'846'800) << 10'800;
        // Around the spring and autumn changes of 2024.
        QTest::newRow("Berlin, spring") << QByteArray("Europe/Berlin") << qint64(1'711'846'800 - 7200) << 3600;
        QTest::newRow("Berlin, autumn") << QByteArray("Europe/Berlin") << qint64(1'729'994'400 - 7200) << 7200;
        QTest::newRow("St. John's, half hours") << QByteArray("America/St_Johns") << qint64(1'730'000'000) << -9000;
        QTest::newRow("Kathmandu, quarter hours") << QByteArray("Asia/Kathmandu") << qint64(1'700'000'000) << 20'700;
        QTest::newRow("Lord Howe, half-hour change")
            << QByteArray("Australia/Lord_Howe") << qint64(1'712'412'000) << 39'600;
        QTest::newRow("before 1970") << QByteArray("Europe/Berlin") << qint64(-86'400 * 400) << 3600;
    }

    void localTimeText()
    {
        QFETCH(QByteArray, zone);
        QFETCH(qint64, from);
        QFETCH(int, offset);
        setTimeZone(zone);
        QCOMPARE(QDateTime::fromSecsSinceEpoch(from, Qt::UTC).toLocalTime().offsetFromUtc(), offset);
        QList<DBRecord> records;
        // Every seven minutes for a day and a half: whole, half and quarter hours and the changes.
        for (qint64 seconds = from; seconds < from + 36 * 3600; seconds += 7 * 60 + 1) {
            records.append(
                { QStringLiteral("S1"), 1, 1, QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC), std::nullopt, 1.0, 0 });
        }
        const RecordTableRows rows = RecordsTableModel::convertDBRecordsToComprable(records, {});
        QCOMPARE(rows.size(), records.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows.measurementTime(i), records.at(i).timestamp.toLocalTime().toString(timeFormat));
        }
    }

    // Sorting compares the cells of the column: texts by their characters, the time as its text,
    // values as numbers; descending reverses the comparison, and rows that compare equal keep the
    // order they were read in. A filter keeps the rows of its value types.
    void sorting_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<std::optional<QList<int>>>("valueTypes");
        const char *const names[] = { "channel name", "time", "value type", "value", "unit" };
        for (int column = 0; column < RecordsTableModel::ColumnCount; ++column) {
            for (const bool ascending : { true, false }) {
                QTest::addRow("%s, %s", names[column], ascending ? "ascending" : "descending")
                    << column << ascending << std::optional<QList<int>>();
            }
        }
        QTest::newRow("value, types 1 and 4")
            << int(RecordsTableModel::Value) << false << std::optional<QList<int>>(QList<int> { 1, 4 });
        QTest::newRow("channel name, no type")
            << int(RecordsTableModel::ChannelName) << true << std::optional<QList<int>>(QList<int>());
    }

    void sorting()
    {
        QFETCH(int, column);
        QFETCH(bool, ascending);
        QFETCH(std::optional<QList<int>>, valueTypes);
        setTimeZone("Europe/Istanbul");
        const QList<DBRecord> records = mixedRecords();
        const QList<DBChannel> channels { { QStringLiteral("S1"), 1, QStringLiteral("Level"), 1, 17, 1, 1, 16, 1, 1,
                                              10 },
            { QStringLiteral("S1"), 2, QStringLiteral("Flow"), 1, 16, 1, 1, 22, 1, 1, 10 },
            { QStringLiteral("S2"), 1, QStringLiteral("Level"), 1, 17, 1, 1, 999, 1, 1, 10 },
            { QStringLiteral("S1"), 1, QStringLiteral("Second row of S1/1"), 1, 17, 1, 1, 5, 1, 1, 10 } };
        const RecordsTableModel::Names names { { { 1, QStringLiteral("Periodic") }, { 2, QStringLiteral("Minimum") },
                                                   { 3, QStringLiteral("Maximum") }, { 4, QStringLiteral("Average") },
                                                   { 5, QStringLiteral("Total") }, { 0, QStringLiteral("Unknown") } },
            { { 16, QStringLiteral("m") }, { 22, QStringLiteral("m3/s") }, { 5, QStringLiteral("C") } },
            QStringLiteral("Unknown") };
        RecordsTableModel model;
        model.setRowsPerPage(100);
        const RecordsTableModel::Rows rows = std::make_shared<const RecordTableRows>(
            RecordsTableModel::convertDBRecordsToComprable(records, channels, names));
        model.setSortedRows(rows, RecordsTableModel::sortedOrder(*rows, valueTypes, column, ascending), column,
            ascending, PagedTableModel::PagePolicy::First);

        // Each record's five cells as the table is to show them, worked out here from the record.
        const auto cellsOf = [&](const DBRecord &record) {
            const auto channel = std::find_if(channels.cbegin(), channels.cend(), [&record](const DBChannel &entry) {
                return entry.setupId == record.setupId && entry.channelId == record.channelId;
            });
            const bool known = channel != channels.cend();
            return QVariantList { known ? channel->channelName : names.unknown,
                record.timestamp.toLocalTime().toString(timeFormat),
                names.valueTypeNames.value(int(record.valueType), QString::number(record.valueType)), record.value,
                known ? names.unitNames.value(int(channel->unitId), QString::number(channel->unitId)) : names.unknown };
        };
        QList<QVariantList> expected;
        for (const DBRecord &record : records) {
            if (!valueTypes || valueTypes->contains(int(record.valueType))) {
                expected.append(cellsOf(record));
            }
        }
        const auto less = [column](const QVariantList &a, const QVariantList &b) {
            return column == RecordsTableModel::Value ? a.at(column).toDouble() < b.at(column).toDouble()
                                                      : a.at(column).toString() < b.at(column).toString();
        };
        std::stable_sort(expected.begin(), expected.end(),
            [&](const QVariantList &a, const QVariantList &b) { return ascending ? less(a, b) : less(b, a); });

        QCOMPARE(model.totalRowCount(), int(expected.size()));
        for (int row = 0; row < model.rowCount(); ++row) {
            QStringList shown;
            QStringList wanted;
            for (int cell = 0; cell < RecordsTableModel::ColumnCount; ++cell) {
                shown.append(model.index(row, cell).data().toString());
                wanted.append(cellText(expected.at(row).at(cell)));
            }
            QCOMPARE(shown, wanted);
        }
    }
};

QTEST_GUILESS_MAIN(TestRecordsTable)
#include "tst_records_table.moc"
