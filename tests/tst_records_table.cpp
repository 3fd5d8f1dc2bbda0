#include "components/records_table_model.h"

#include <QTest>

#include <ctime>

namespace {

const QString timeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

void setTimeZone(const QByteArray &zone)
{
    qputenv("TZ", zone);
    tzset();
}

} // namespace

// The measurement time of a row is written without asking the time zone for every record; it must
// still read exactly as the toolkit's own local time, across daylight-saving changes too.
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
        const QList<RecordTableRow> rows = RecordsTableModel::convertDBRecordsToComprable(records, {});
        QCOMPARE(rows.size(), records.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows.at(i).measurementTime, records.at(i).timestamp.toLocalTime().toString(timeFormat));
        }
    }
};

QTEST_GUILESS_MAIN(TestRecordsTable)
#include "tst_records_table.moc"
