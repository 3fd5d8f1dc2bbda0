#pragma once

#include <nlohmann/json.hpp>

// One changed totalizer reading; only ever sent.
struct TotalizerEndexDataEdit
{
    int channelId = 0;
    double totalizerEndex = 0.0;

    nlohmann::ordered_json toJson() const;
};
