/*
 * Builds and reads record data for tests of the record download against the fake logger: it turns
 * the logger's generated records into DBRecords, filters its request log to the records path, and
 * can replace the records route by a scripted run of pages whose records positional writes as JSON
 * arrays.
 */
#include "fake_record_pages.h"

#include "routes/fake_area_support.h"
#include "routes/fake_record_state.h"
#include "routes/fake_setup_state.h"

#include <QDateTime>

#include <algorithm>
#include <memory>
#include <tuple>

namespace FakeRecordPages {

namespace {

using Json = nlohmann::ordered_json;

// Fixed field order: setup id, channel, value type, timestamp in seconds, the min/max timestamp or
// null, value, error code.
Json positional(const DBRecord &record)
{
    return Json::array(
        { record.setupId.toStdString(), record.channelId, record.valueType, record.timestamp.toSecsSinceEpoch(),
            record.minMaxTimestamp ? Json(record.minMaxTimestamp->toSecsSinceEpoch()) : Json(), record.value,
            record.errorCode });
}

} // namespace

QString recordsPath()
{
    return QStringLiteral("/api/v1/records");
}

QString setupsPath()
{
    return QStringLiteral("/api/v1/record-setup-informations");
}

QList<DBRecord> loggerRecords(FakeLogger &logger)
{
    FakeLoggerState &state = logger.state();
    QList<DBRecord> records;
    // Generated once, up to the logger's clock at the first look, as its records route does.
    const qint64 now = state.area<FakeClock>().now() / 1000;
    for (const FakeRecord &record : state.area<FakeRecordState>().records(state.area<FakeSetupState>(), now)) {
        std::optional<QDateTime> minMax;
        if (record.minMaxTimestamp) {
            // Timestamps are seconds since the epoch, read as UTC.
            minMax = QDateTime::fromSecsSinceEpoch(*record.minMaxTimestamp, Qt::UTC);
        }
        records.append({ record.setupId, record.channelId, record.valueType,
            QDateTime::fromSecsSinceEpoch(record.timestamp, Qt::UTC), minMax, record.value, record.errorCode });
    }
    return records;
}

QList<FakeRequest> recordRequests(const FakeLogger &logger)
{
    QList<FakeRequest> requests;
    for (const FakeRequest &request : logger.requests()) {
        // Every method counts; only the raw path has to match.
        if (QString::fromLatin1(request.rawPath) == recordsPath()) {
            requests.append(request);
        }
    }
    return requests;
}

void scriptPages(FakeLogger &logger, const QList<Page> &pages)
{
    // The served count sits in a shared_ptr, so it carries over from call to call even when the
    // router copies the handler.
    auto served = std::make_shared<qsizetype>(0);
    logger.router().add("GET", recordsPath(), [pages, served](FakeContext &) {
        // Past the last page the index stays on it: with two pages, the third and every later call
        // get the second.
        const Page &page = pages.at(std::min(*served, pages.size() - 1));
        ++*served;
        Json records = Json::array();
        for (const DBRecord &record : page.records) {
            records.push_back(positional(record));
        }
        Json reply = Json::object();
        reply["max_count"] = page.maxCount;
        reply["records"] = std::move(records);
        return FakeResponse::json(200, reply);
    });
}

DBRecord record(qint64 seconds, qint64 channelId, qint64 valueType, double value)
{
    return { QStringLiteral("S1"), channelId, valueType, QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC), std::nullopt,
        value, 0 };
}

QList<DBRecord> sortedByKey(QList<DBRecord> records)
{
    std::sort(records.begin(), records.end(), [](const DBRecord &a, const DBRecord &b) {
        // Ordered by setup id, then channel, value type and time in seconds; records alike in all
        // four may end in either order.
        return std::make_tuple(a.setupId, a.channelId, a.valueType, a.timestamp.toSecsSinceEpoch())
            < std::make_tuple(b.setupId, b.channelId, b.valueType, b.timestamp.toSecsSinceEpoch());
    });
    return records;
}

} // namespace FakeRecordPages
