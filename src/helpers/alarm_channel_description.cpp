/*
 * Builds an alarm channel's label in three steps: it finds the channel by id, then the physical
 * and virtual sensors with the channel's sensor id, and names the type from the search catalogue.
 * The two public forms differ only in their fallbacks.
 */
#include "helpers/alarm_channel_description.h"

#include "apimodels/device_setup_detail.h"
#include "helpers/search_helper.h"
#include "l10n/app_localizations.h"

#include <algorithm>
#include <optional>

namespace {

// The channel's description with the given type name when the catalogue does not know the type;
// none when the setup has no such channel.
std::optional<QString> describe(const DeviceSetupDetail &setup, int channelId, const QString &unknownType)
{
    // The first channel with the id is used.
    const auto channel = std::find_if(setup.channels.cbegin(), setup.channels.cend(),
        [channelId](const DeviceChannel &candidate) { return candidate.id == channelId; });
    if (channel == setup.channels.cend()) {
        return std::nullopt;
    }
    const int sensorId = channel->sensorId;
    QString typeName = unknownType;
    const auto sensor = std::find_if(setup.sensors.cbegin(), setup.sensors.cend(),
        [sensorId](const DeviceSensor &candidate) { return candidate.sensorId == sensorId; });
    // A sensor type the catalogue does not know keeps the fallback name.
    if (sensor != setup.sensors.cend()) {
        if (const auto info = SearchHelper::getDeviceSensorInfo(sensor->sensorType)) {
            typeName = info->name;
        }
    }
    // Looked up after the physical sensor, so a known virtual type replaces its name.
    const auto virtualSensor = std::find_if(setup.virtualSensors.cbegin(), setup.virtualSensors.cend(),
        [sensorId](const DeviceVirtualSensor &candidate) { return candidate.sensorId == sensorId; });
    if (virtualSensor != setup.virtualSensors.cend()) {
        if (const auto info = SearchHelper::getDeviceVirtualSensorInfo(virtualSensor->sensorType)) {
            typeName = info->name;
        }
    }
    return channel->name + QStringLiteral(" [") + typeName + QLatin1Char(']');
}

} // namespace

QString AlarmChannelDescription::noChoiceText()
{
    return trEn(QStringLiteral("Lütfen Seçim Yapınız!"), QStringLiteral("Please Make a Choice!"));
}

QString AlarmChannelDescription::tableCell(const DeviceSetupDetail &setup, int channelId)
{
    // Example: a channel "Level" on a sensor type the catalogue lacks gives "Level []" here and
    // "Level [N/A]" as a list entry.
    return describe(setup, channelId, QString()).value_or(noChoiceText());
}

QString AlarmChannelDescription::listEntry(const DeviceSetupDetail &setup, int channelId)
{
    return describe(setup, channelId, QStringLiteral("N/A")).value_or(QString());
}
