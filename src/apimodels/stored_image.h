#pragma once

#include "common/result.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

// One photo or video stored on the logger.
struct StoredImage
{
    // The id by which the file is downloaded.
    qint64 id = 0;
    // Read as UTC from milliseconds since 1970; written back in whole milliseconds.
    QDateTime createdAt;
    // 1 photo, 2 video.
    int fileType = 1;
    QString fileName;

    static Result<StoredImage> fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};
