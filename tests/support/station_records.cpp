/*
 * Fills a station's record database, named by its uuid, with one setup, its channels and its
 * records; each QVERIFY returns at the first failing step and fails the running test.
 */
#include "station_records.h"

#include "database/record_db_manager.h"

#include <QTest>

void storeStationRecords(
    const QString &uuid, const DBSetup &setup, const QList<DBChannel> &channels, const QList<DBRecord> &records)
{
    RecordDBManager database;
    QVERIFY(database.setDBName(uuid));
    QVERIFY(database.connectDB());
    QVERIFY(database.insertSetupsAndChannels({ setup }, channels));
    QVERIFY(database.insertRecords(records));
}
