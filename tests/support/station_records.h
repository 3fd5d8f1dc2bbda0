#pragma once

#include "database/db_channel.h"
#include "database/db_record.h"
#include "database/db_setup.h"

#include <QList>
#include <QString>

// Fills a station's record file (named by its uuid) before a screen opens it.
void storeStationRecords(
    const QString &uuid, const DBSetup &setup, const QList<DBChannel> &channels, const QList<DBRecord> &records);
