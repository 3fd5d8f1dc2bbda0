/*
 * Writes one changed reading as an object of just its channel and new value.
 */
#include "apimodels/totalizer_endex_data_edit.h"

#include "apimodels/json_write.h"

nlohmann::ordered_json TotalizerEndexDataEdit::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["channel_id"] = JsonWrite::integer(channelId);
    json["totalizer_endex"] = JsonWrite::real(totalizerEndex);
    return json;
}
