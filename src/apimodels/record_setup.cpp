/*
 * Writes a setup and its channel list as one JSON object, with the channels going through
 * writeModelList.
 */
#include "apimodels/record_setup.h"

#include "apimodels/json_lists.h"
#include "apimodels/json_write.h"
#include "extension/iso_date_time_text.h"

nlohmann::ordered_json RecordSetup::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["setup_id"] = JsonWrite::text(setupId);
    json["setup_description"] = JsonWrite::text(setupDescription);
    // The reply holds this time as seconds, but here it is written as ISO-8601 text.
    json["timestamp"] = JsonWrite::text(isoDateTimeText(timestamp));
    json["is_active"] = isActive;
    json["record_channels"] = writeModelList(recordChannels);
    return json;
}
