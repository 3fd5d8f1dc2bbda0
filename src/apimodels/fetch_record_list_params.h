#pragma once

#include <QtGlobal>

#include <optional>

// The position and size of one records page: the page continues after the record at
// (startDate, chId, vtId) in the logger's order.
struct FetchRecordListParams
{
    qint64 startDate = 0;
    std::optional<qint64> endDate;
    int chId = 0;
    int vtId = 0;
    int limit = 0;
};
