#pragma once

#include <QString>

#include <nlohmann/json.hpp>

// One analog input's calibration row of the system settings screen. Its values travel inside
// system settings values (one integer per input, joined by ","), never as this object.
struct AdcSetting
{
    // Input number, 0 to 5.
    int index = 0;
    QString nameAdcValue;
    int minAdcRawValue = 0;
    int maxAdcRawValue = 0;
    int rippleFilterSampleCount = 0;
    int rippleFilterOffset = 0;

    nlohmann::ordered_json toJson() const;
};
