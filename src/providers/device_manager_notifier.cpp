/*
 * Keeps the current logger's login and the last values read from it. Every mutator replaces whole
 * fields and then emits changed() exactly once. Login fields change only through
 * makeAuthentication and logOut.
 */
#include "providers/device_manager_notifier.h"

void DeviceManagerNotifier::makeAuthentication(
    const QString &ip, const QString &token, const QString &username, int userType)
{
    m_ip = ip;
    m_token = token;
    m_username = username;
    m_userType = userType;
    // These four clears must match the ones in logOut. A new field read from the logger has to be
    // cleared in both places.
    m_stationSettings.reset();
    m_instantValues.clear();
    m_activeAlarms.clear();
    m_deviceStatus.reset();
    Q_EMIT changed();
}

void DeviceManagerNotifier::logOut()
{
    m_ip.reset();
    m_token.reset();
    m_username.reset();
    m_userType.reset();
    m_stationSettings.reset();
    m_instantValues.clear();
    m_activeAlarms.clear();
    m_deviceStatus.reset();
    Q_EMIT changed();
}

void DeviceManagerNotifier::setStationSettings(const StationSettings &stationSettings)
{
    m_stationSettings = stationSettings;
    Q_EMIT changed();
}

// Unlike the other data setters, a nullopt here empties the stored status.
void DeviceManagerNotifier::setDeviceStatus(const std::optional<DeviceStatus> &deviceStatus)
{
    m_deviceStatus = deviceStatus;
    Q_EMIT changed();
}

void DeviceManagerNotifier::setActiveAlarms(const QList<ActiveAlarms> &activeAlarms)
{
    m_activeAlarms = activeAlarms;
    Q_EMIT changed();
}

void DeviceManagerNotifier::setInstantValues(const QList<InstantValue> &instantValues)
{
    m_instantValues = instantValues;
    Q_EMIT changed();
}
