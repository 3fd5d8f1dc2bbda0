#pragma once

#include "apimodels/record_channel.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

// One setup with its recorded channels, as the record download sees it.
struct RecordSetup
{
    QString setupId;
    QString setupDescription;
    QDateTime timestamp;
    bool isActive = false;
    QList<RecordChannel> recordChannels;

    // "timestamp" is written as ISO-8601 text, not as seconds.
    nlohmann::ordered_json toJson() const;

    bool operator==(const RecordSetup &) const = default;
};
