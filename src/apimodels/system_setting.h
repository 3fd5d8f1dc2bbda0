#pragma once

#include <QString>

#include <nlohmann/json.hpp>

// One key/value pair of the logger's system settings document.
struct SystemSetting
{
    QString key;
    QString value;

    // {"key", "value"}: the form the settings screen uses; the logger is sent pairs instead.
    nlohmann::ordered_json toJson() const;
};
