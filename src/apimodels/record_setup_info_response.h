#pragma once

#include "apimodels/record_setup.h"
#include "common/result.h"

#include <QList>

#include <nlohmann/json.hpp>

// The reply of the record setup list; the positional "setups" array is kept as it came.
struct RecordSetupInfoResponse
{
    nlohmann::ordered_json setups = nlohmann::ordered_json::array();

    static Result<RecordSetupInfoResponse> fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;

    Result<QList<RecordSetup>> getRecordSetups() const;

private:
    static Result<QList<RecordChannel>> getRecordChannel(const nlohmann::ordered_json &channels);
};
