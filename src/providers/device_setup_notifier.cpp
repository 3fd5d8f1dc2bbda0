/*
 * Holds the setup document being created or edited. The two mode setters switch between a default
 * document and one read from the logger, and only edit mode records a JSON snapshot.
 * rowExistedWhenEditingBegan checks ids against that snapshot.
 */
#include "providers/device_setup_notifier.h"

#include <QDateTime>

#include <algorithm>

DeviceSetupNotifier::DeviceSetupNotifier(QObject *parent)
    : QObject(parent)
    , m_setupDetail(getDefaultDeviceSetupDetail())
{ }

// Each call stamps the present moment, so two default documents made at different times differ in
// their timestamp.
DeviceSetupDetail DeviceSetupNotifier::getDefaultDeviceSetupDetail()
{
    DeviceSetupDetail detail;
    detail.setup.description = QString();
    detail.setup.endOfDayTime = QStringLiteral("20:59:00Z");
    detail.setup.isActive = false;
    detail.setup.saveSensorErrorAsRecord = false;
    detail.setup.setupId = QString();
    detail.setup.timestamp = QDateTime::currentDateTime();
    detail.setup.waitForExactTime = true;
    return detail;
}

bool DeviceSetupNotifier::rowExistedWhenEditingBegan(SetupRows rows, qint64 id) const
{
    if (!m_isEditMode) {
        return false;
    }
    // Channels are the default, using the "channels" list keyed by "id". Both sensor kinds use
    // "sensor_id" as the key.
    const char *listKey = "channels";
    const char *idKey = "id";
    if (rows == SetupRows::Sensors) {
        listKey = "sensors";
        idKey = "sensor_id";
    } else if (rows == SetupRows::VirtualSensors) {
        listKey = "virtual_sensors";
        idKey = "sensor_id";
    }
    const auto list = m_setupSnapshot.find(listKey);
    // A snapshot without the list, or with a non-array under that key, reports that no row
    // existed.
    if (list == m_setupSnapshot.end() || !list->is_array()) {
        return false;
    }
    // For example, Sensors with id 7 is true only if some element of snapshot["sensors"] has an
    // integer "sensor_id" equal to 7.
    return std::any_of(list->begin(), list->end(), [idKey, id](const nlohmann::ordered_json &row) {
        const auto rowId = row.find(idKey);
        // An id stored as text or as a floating-point number never matches, even when its value
        // equals id.
        return rowId != row.end() && rowId->is_number_integer() && rowId->get<std::int64_t>() == id;
    });
}

void DeviceSetupNotifier::setSetup(const DeviceSetup &setup)
{
    m_setupDetail.setup = setup;
    Q_EMIT changed();
}

void DeviceSetupNotifier::setSensors(const QList<DeviceSensor> &sensors)
{
    m_setupDetail.sensors = sensors;
    Q_EMIT changed();
}

void DeviceSetupNotifier::setVirtualSensors(const QList<DeviceVirtualSensor> &virtualSensors)
{
    m_setupDetail.virtualSensors = virtualSensors;
    Q_EMIT changed();
}

void DeviceSetupNotifier::setChannels(const QList<DeviceChannel> &channels)
{
    m_setupDetail.channels = channels;
    Q_EMIT changed();
}

void DeviceSetupNotifier::setKeyValueTableFiles(const QList<DeviceKeyValueTableFile> &files)
{
    m_keyValueTableFiles = files;
    Q_EMIT changed();
}

void DeviceSetupNotifier::setDetailAsEditMode(const DeviceSetupDetail &detail)
{
    m_isEditMode = true;
    m_setupDetail = detail;
    // The snapshot is built from the stored copy after assignment, so it reflects exactly the
    // document now held.
    m_setupSnapshot = m_setupDetail.toJson();
    Q_EMIT changed();
}

void DeviceSetupNotifier::setDetailAsCreateMode()
{
    // The snapshot is left untouched here. rowExistedWhenEditingBegan ignores it because it checks
    // m_isEditMode first.
    m_isEditMode = false;
    m_setupDetail = getDefaultDeviceSetupDetail();
    Q_EMIT changed();
}
