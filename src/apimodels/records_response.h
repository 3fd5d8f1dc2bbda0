#pragma once

#include "apimodels/records.h"
#include "common/result.h"

#include <QList>

#include <nlohmann/json.hpp>

// One page of records. maxCount is the number of records still to come from the requested
// position on; the positional "records" array is kept as it came.
struct RecordsResponse
{
    qint64 maxCount = 0;
    nlohmann::ordered_json records = nlohmann::ordered_json::array();

    // Takes the document by value: a page's records are moved out of a document handed over
    // (the request routine's), not copied.
    static Result<RecordsResponse> fromJson(nlohmann::ordered_json json);
    nlohmann::ordered_json toJson() const;

    Result<QList<Records>> getRecords() const;
};
