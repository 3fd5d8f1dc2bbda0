#pragma once

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

// The instant value of one channel. The coded integers are positions in the measurement
// vocabulary; sensorTypeId is a virtual sensor type when isVirtualSensor is set.
struct InstantValue
{
    int id = 0;
    QString name;
    int sensorId = 0;
    int sensorChannelId = 0;
    int sensorTypeId = 0;
    bool isVirtualSensor = false;
    int measurementCodeId = 0;
    int recordMethodId = 0;
    int measurementUnitId = 0;
    int errorId = 0;
    QString errorMessage;
    double rawValue = 0.0;
    double value = 0.0;
    QDateTime timestamp;
    int interval = 0;
    double minValue = 0.0;
    QDateTime minTimestamp;
    double maxValue = 0.0;
    QDateTime maxTimestamp;

    // The row the instant-values panel shows, column by key.
    nlohmann::ordered_json toJson() const;

    bool operator==(const InstantValue &) const = default;
};
