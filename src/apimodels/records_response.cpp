/*
 * Reads a page of records: the count and the positional "records" array. The array stays raw until
 * getRecords decodes each entry as a seven-place array through readRecord.
 */
#include "apimodels/records_response.h"

#include "apimodels/json_fields.h"
#include "apimodels/json_read.h"
#include "apimodels/json_write.h"

using namespace JsonRead;

namespace {

Result<Records> readRecord(const Json &element)
{
    Records record;
    JsonFields fields;
    // Positions: 0 setup id, 1 channel, 2 value type, 3 time in seconds, 4 optional min/max time,
    // 5 value, 6 error code.
    fields.take(readStringAt(element, 0), record.setupId)
        .take(readIntAt<int>(element, 1), record.channelId)
        .take(readIntAt<int>(element, 2), record.valueType)
        .take(readSecondsTimeAt(element, 3), record.timestamp)
        .take(readOptionalSecondsTimeAt(element, 4), record.minMaxTimestamp)
        .take(readRealAt(element, 5), record.value)
        .take(readIntAt<int>(element, 6), record.errorCode);
    return fields.result(std::move(record));
}

} // namespace

Result<RecordsResponse> RecordsResponse::fromJson(nlohmann::ordered_json json)
{
    RecordsResponse response;
    JsonFields fields;
    // "max_count" must be read first. C++17 finishes the first take before it evaluates the second
    // call's argument, so json is still whole when readInt sees it.
    fields.take(readInt(json, "max_count"), response.maxCount)
        .take(readList(std::move(json), "records"), response.records);
    return fields.result(std::move(response));
}

nlohmann::ordered_json RecordsResponse::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["max_count"] = JsonWrite::integer(maxCount);
    // The records go back out raw, as the reply gave them.
    json["records"] = records;
    return json;
}

Result<QList<Records>> RecordsResponse::getRecords() const
{
    return readPositional(records, 7, readRecord);
}
