#pragma once

#include "enums/measurement_code.h"
#include "enums/sensor_identifier.h"

#include <QList>
#include <QString>

// One physical sensor type of the catalogue, with the measured quantity of each of its channels.
struct SensorInfo
{
    // The Modbus types read at most this many parameters, one channel each.
    static constexpr int maxDynamicChannelCount = 255;

    SensorIdentifier identifier = SensorIdentifier::Sensor_None;
    QString name;
    // One code per channel, channel 1 first.
    QList<MeasurementCode> measurementCodes;
    // True when the number of channels comes from the sensor's settings (the Modbus types).
    bool hasDynamicChannelCount = false;

    // The codes of a sensor's channels, channel 1 first: the catalogue's own list, or for a type with a
    // dynamic count as many Unknown codes as channelCount says, held to 0..maxDynamicChannelCount.
    QList<MeasurementCode> channelCodes(int channelCount) const;

    // The integer under "channel_count" in a sensor's "sensor_settings_as_jsonstr", held to
    // 0..maxDynamicChannelCount; 0 when the text is not a JSON object with an integer there.
    static int channelCountFromSettings(const QString &sensorSettingsAsJsonStr);
};
