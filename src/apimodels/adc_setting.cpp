/*
 * Writes one analog input's calibration row as a JSON object, with keys in insertion order;
 * nothing here reads the object back, so it goes only outward.
 */
#include "apimodels/adc_setting.h"

#include "apimodels/json_write.h"

nlohmann::ordered_json AdcSetting::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["index"] = JsonWrite::integer(index);
    json["name_adc_value"] = JsonWrite::text(nameAdcValue);
    json["min_adc_raw_value"] = JsonWrite::integer(minAdcRawValue);
    json["max_adc_raw_value"] = JsonWrite::integer(maxAdcRawValue);
    json["ripple_filter_sample_count"] = JsonWrite::integer(rippleFilterSampleCount);
    json["ripple_filter_offset"] = JsonWrite::integer(rippleFilterOffset);
    return json;
}
