#pragma once

#include <QString>

#include <nlohmann/json.hpp>

// One recorded channel of a setup, as the record download sees it.
struct RecordChannel
{
    int channelId = 0;
    QString channelName;
    int channelType = 0;
    int measurementCode = 0;
    int categoryId = 0;
    int subCategoryId = 0;
    int unitId = 0;
    int recordMethod = 0;
    int minMaxEndOfDayMethod = 0;
    int interval = 0;

    nlohmann::ordered_json toJson() const;

    bool operator==(const RecordChannel &) const = default;
};
