#pragma once

#include <QString>

// The network name and password of a logger's own access point, as the WiFi screen tells the user
// to join it. Kept in the preferences store, so that a logger set up with others can be described
// without a new build; the defaults are those a logger leaves the factory with.
namespace LoggerAccessPoint {

inline constexpr QLatin1StringView networkNameKey { "wifi_access_point_name" };
inline constexpr QLatin1StringView passwordKey { "wifi_access_point_password" };

QString networkName();
QString password();

} // namespace LoggerAccessPoint
