#pragma once

#include "apimodels/active_alarms.h"
#include "apimodels/device_status.h"
#include "apimodels/instant_value.h"
#include "apimodels/station_settings.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// The connected-device holder: which logger the user works with (address, token, user) and what
// was last read from it. One per process; every setter replaces a whole value and notifies once.
class DeviceManagerNotifier : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    const std::optional<QString> &token() const { return m_token; }
    const std::optional<QString> &username() const { return m_username; }
    std::optional<int> userType() const { return m_userType; }
    // The address without a scheme, optionally with ":" and a port.
    const std::optional<QString> &ip() const { return m_ip; }
    const std::optional<StationSettings> &stationSettings() const { return m_stationSettings; }
    const QList<InstantValue> &instantValues() const { return m_instantValues; }
    const QList<ActiveAlarms> &activeAlarms() const { return m_activeAlarms; }
    const std::optional<DeviceStatus> &deviceStatus() const { return m_deviceStatus; }

    // A new login. It also forgets everything read from the previous logger, so nothing of one
    // logger can be taken for another's before the next refresh.
    void makeAuthentication(const QString &ip, const QString &token, const QString &username, int userType);
    // Leaving the logger: forgets the login and everything read from the logger, so nothing of
    // that session stays usable or visible afterwards. Notifies once.
    void logOut();
    void setStationSettings(const StationSettings &stationSettings);
    void setDeviceStatus(const std::optional<DeviceStatus> &deviceStatus);
    void setActiveAlarms(const QList<ActiveAlarms> &activeAlarms);
    void setInstantValues(const QList<InstantValue> &instantValues);

Q_SIGNALS:
    void changed();

private:
    std::optional<QString> m_token;
    std::optional<QString> m_username;
    std::optional<int> m_userType;
    std::optional<QString> m_ip;
    std::optional<StationSettings> m_stationSettings;
    QList<InstantValue> m_instantValues;
    QList<ActiveAlarms> m_activeAlarms;
    std::optional<DeviceStatus> m_deviceStatus;
};
