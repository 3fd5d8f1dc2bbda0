#pragma once

#include "apimodels/system_setting.h"
#include "common/result.h"

#include <QList>

#include <nlohmann/json.hpp>

// The logger's system settings document: the reply of the read and the body of the write. The
// pairs are kept as they came; getSystemSettings() turns them into SystemSetting values.
struct SystemSettingsResponse
{
    // An array of [key, value] arrays.
    nlohmann::ordered_json settings = nlohmann::ordered_json::array();

    // A document holding the pairs in order, each as a two-text array.
    static SystemSettingsResponse fromSystemSettings(const QList<SystemSetting> &pairs);

    // Elements that are not arrays or hold fewer than two items are skipped; items after the
    // second are ignored; a key or value that is not a text fails.
    Result<QList<SystemSetting>> getSystemSettings() const;

    static Result<SystemSettingsResponse> fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
