/*
 * Builds the names the setup wizard shows for sensors, their types, their measured quantities and
 * a channel's source, each in Turkish or English through trEn(). Type names and quantity lists
 * come from the SearchHelper catalogue lookups, and a quantity's name comes from
 * MeasurementManager's code names. channelDataSource() ties these together for one channel of a
 * document.
 */
#include "helpers/setup_texts.h"

#include "apimodels/device_setup_detail.h"
#include "constants/measurement_manager.h"
#include "helpers/search_helper.h"
#include "l10n/app_localizations.h"

#include <QStringList>

#include <optional>

#include <algorithm>
#include <utility>

namespace {

QString text(const char *turkish, const char *english)
{
    return trEn(QString::fromUtf8(turkish), QString::fromUtf8(english));
}

QString unknownText()
{
    return text("Bilinmeyen", "Unknown");
}

QString notAvailable()
{
    return QStringLiteral("N/A");
}

QString codeNames(const QList<MeasurementCode> &codes)
{
    // A code with no name in the table shows as "N/A" in its place, so the joined text keeps one
    // entry per code.
    const QMap<int, QString> names = MeasurementManager::measurementCodeNames();
    QStringList joined;
    for (const MeasurementCode code : codes) {
        joined.append(names.value(std::to_underlying(code), notAvailable()));
    }
    return joined.join(QStringLiteral(", "));
}

// The name of the code at a channel's place, counted from 1; "N/A" for a place the list does not have.
QString channelCodeName(const QList<MeasurementCode> &codes, int sensorChannelId)
{
    // With codes [A, B], channel 2 gives B's name, while channels 0 and 3 give "N/A".
    if (sensorChannelId < 1 || sensorChannelId > codes.size()) {
        return notAvailable();
    }
    return MeasurementManager::measurementCodeNames().value(
        std::to_underlying(codes.at(sensorChannelId - 1)), notAvailable());
}

} // namespace

QString SetupTexts::sensorLabel(int sensorId)
{
    return text("Sensör", "Sensor") + QStringLiteral(" - ") + QString::number(sensorId);
}

QString SetupTexts::virtualSensorLabel(int sensorId)
{
    return text("Sanal Sensör", "Virtual Sensor") + QStringLiteral(" - ") + QString::number(sensorId);
}

QString SetupTexts::sensorTypeName(int sensorType)
{
    const std::optional<SensorInfo> info = SearchHelper::getDeviceSensorInfo(sensorType);
    return info ? info->name : unknownText();
}

QString SetupTexts::virtualSensorTypeName(int sensorType)
{
    const std::optional<VirtualSensorInfo> info = SearchHelper::getDeviceVirtualSensorInfo(sensorType);
    return info ? info->name : unknownText();
}

QString SetupTexts::sensorMeasurementTypes(int sensorType)
{
    const std::optional<SensorInfo> info = SearchHelper::getDeviceSensorInfo(sensorType);
    if (!info) {
        return notAvailable();
    }
    // Types whose channels the user defines get this fixed text, and their catalogue codes are not
    // listed.
    if (info->hasDynamicChannelCount) {
        return text("Kullanıcı tanımlı sensör parametreleri", "User-defined sensor parameters");
    }
    return codeNames(info->measurementCodes);
}

QString SetupTexts::virtualSensorMeasurementTypes(int sensorType)
{
    const std::optional<VirtualSensorInfo> info = SearchHelper::getDeviceVirtualSensorInfo(sensorType);
    return info ? codeNames(info->measurementCodes) : notAvailable();
}

SetupTexts::DataSource SetupTexts::channelDataSource(const DeviceSetupDetail &setup, int sensorId, int sensorChannelId)
{
    // Built once up front because both the physical and the virtual branch can end with it.
    const QString typeNotDetermined = text("Sensör tipi belirlenemedi!", "Sensor type not determined!");
    const auto sensor = std::find_if(setup.sensors.cbegin(), setup.sensors.cend(),
        [sensorId](const DeviceSensor &candidate) { return candidate.sensorId == sensorId; });
    // A physical sensor is searched first, so an id held by both a physical and a virtual sensor
    // names the physical one.
    if (sensor != setup.sensors.cend()) {
        const std::optional<SensorInfo> info = SearchHelper::getDeviceSensorInfo(sensor->sensorType);
        if (!info) {
            return { typeNotDetermined, false };
        }
        return { sensorLabel(sensorId) + QStringLiteral(" / ")
                + channelCodeName(info->measurementCodes, sensorChannelId),
            true };
    }
    const auto virtualSensor = std::find_if(setup.virtualSensors.cbegin(), setup.virtualSensors.cend(),
        [sensorId](const DeviceVirtualSensor &candidate) { return candidate.sensorId == sensorId; });
    // Only an id that neither list holds reports a missing source; a sensor that is found but has
    // an unknown type reports an undetermined type instead.
    if (virtualSensor == setup.virtualSensors.cend()) {
        return { text("Kaynak sensör bulunamadı!", "Source sensor not found!"), false };
    }
    const std::optional<VirtualSensorInfo> info = SearchHelper::getDeviceVirtualSensorInfo(virtualSensor->sensorType);
    if (!info) {
        return { typeNotDetermined, false };
    }
    // Channel 2 of virtual sensor 1001, whose type lists codes [A, B], reads "Virtual Sensor -
    // 1001 / " followed by B's name.
    return { virtualSensorLabel(sensorId) + QStringLiteral(" / ")
            + channelCodeName(info->measurementCodes, sensorChannelId),
        true };
}
