#include "models/sensor_info.h"

#include <nlohmann/json.hpp>

#include <algorithm>

QList<MeasurementCode> SensorInfo::channelCodes(int channelCount) const
{
    if (!hasDynamicChannelCount) {
        return measurementCodes;
    }
    // The count comes from the logger or from a settings text: it must not size a list beyond the
    // parameters a Modbus sensor can hold, nor go negative.
    const int count = std::clamp(channelCount, 0, maxDynamicChannelCount);
    return QList<MeasurementCode>(count, MeasurementCode::MeasurementCode_Unknown);
}

int SensorInfo::channelCountFromSettings(const QString &sensorSettingsAsJsonStr)
{
    const QByteArray text = sensorSettingsAsJsonStr.toUtf8();
    const nlohmann::json settings = nlohmann::json::parse(text.constBegin(), text.constEnd(), nullptr, false);
    if (!settings.is_object()) {
        return 0;
    }
    const auto found = settings.find("channel_count");
    if (found == settings.end() || !found->is_number_integer()) {
        return 0;
    }
    if (found->is_number_unsigned()) {
        return static_cast<int>(std::min<std::uint64_t>(found->get<std::uint64_t>(), maxDynamicChannelCount));
    }
    return static_cast<int>(std::clamp<std::int64_t>(found->get<std::int64_t>(), 0, maxDynamicChannelCount));
}
