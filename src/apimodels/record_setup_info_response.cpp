/*
 * Keeps the setup list reply's positional "setups" array as it came and decodes it on demand.
 * getRecordSetups reads each setup as a five-place array and its channels as ten-place arrays
 * through readRecordChannel. fromJson only takes "setups" as a list, so a badly formed setup shows
 * only when getRecordSetups runs.
 */
#include "apimodels/record_setup_info_response.h"

#include "apimodels/json_fields.h"
#include "apimodels/json_read.h"

using namespace JsonRead;

namespace {

// A channel array read by position: id at 0, name at 1, then eight integers from type at 2 to
// interval at 9.
Result<RecordChannel> readRecordChannel(const Json &element)
{
    RecordChannel channel;
    JsonFields fields;
    fields.take(readIntAt<int>(element, 0), channel.channelId)
        .take(readStringAt(element, 1), channel.channelName)
        .take(readIntAt<int>(element, 2), channel.channelType)
        .take(readIntAt<int>(element, 3), channel.measurementCode)
        .take(readIntAt<int>(element, 4), channel.categoryId)
        .take(readIntAt<int>(element, 5), channel.subCategoryId)
        .take(readIntAt<int>(element, 6), channel.unitId)
        .take(readIntAt<int>(element, 7), channel.recordMethod)
        .take(readIntAt<int>(element, 8), channel.minMaxEndOfDayMethod)
        .take(readIntAt<int>(element, 9), channel.interval);
    return fields.result(std::move(channel));
}

} // namespace

Result<RecordSetupInfoResponse> RecordSetupInfoResponse::fromJson(const nlohmann::ordered_json &json)
{
    RecordSetupInfoResponse response;
    JsonFields fields;
    fields.take(readList(json, "setups"), response.setups);
    return fields.result(std::move(response));
}

nlohmann::ordered_json RecordSetupInfoResponse::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    // The array is written back exactly as held, still positional.
    json["setups"] = setups;
    return json;
}

Result<QList<RecordSetup>> RecordSetupInfoResponse::getRecordSetups() const
{
    // Each setup is read by position: id, description, time in seconds, active flag and channel
    // list at 0 to 4.
    return readPositional(setups, 5, [](const Json &element) -> Result<RecordSetup> {
        RecordSetup setup;
        JsonFields fields;
        Json channels;
        fields.take(readStringAt(element, 0), setup.setupId)
            .take(readStringAt(element, 1), setup.setupDescription)
            .take(readSecondsTimeAt(element, 2), setup.timestamp)
            .take(readBoolAt(element, 3), setup.isActive)
            .take(readListAt(element, 4), channels);
        // Channels are decoded only when the first five places read well; otherwise channels may
        // not hold a list.
        if (fields.ok()) {
            fields.take(getRecordChannel(channels), setup.recordChannels);
        }
        return fields.result(std::move(setup));
    });
}

Result<QList<RecordChannel>> RecordSetupInfoResponse::getRecordChannel(const nlohmann::ordered_json &channels)
{
    // Each channel element is read with ten positions through readRecordChannel.
    return readPositional(channels, 10, readRecordChannel);
}
