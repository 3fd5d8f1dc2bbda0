#pragma once

#include "database/db_record.h"
#include "fake_logger.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Helpers for tests of the record download against the fake logger.
namespace FakeRecordPages {

// The records path of the logger.
QString recordsPath();
QString setupsPath();

// The records a fake logger holds, in its order, as they are stored locally.
QList<DBRecord> loggerRecords(FakeLogger &logger);

// The record requests the logger received so far, in order.
QList<FakeRequest> recordRequests(const FakeLogger &logger);

// One scripted answer of the records path: "max_count" and the records of the page.
struct Page
{
    qint64 maxCount = 0;
    QList<DBRecord> records;
};

// Replaces the logger's records route by one that gives the pages in turn, whatever is asked, and
// the last one again once they are used up.
void scriptPages(FakeLogger &logger, const QList<Page> &pages);

// A periodic record of setup "S1" at the given time.
DBRecord record(qint64 seconds, qint64 channelId = 1, qint64 valueType = 1, double value = 1.5);

// The records sorted by their key, so two lists holding the same rows compare equal.
QList<DBRecord> sortedByKey(QList<DBRecord> records);

} // namespace FakeRecordPages
